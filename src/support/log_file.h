// The plug-in's diagnostic log: plain lines ending in CR LF, no time stamps or
// levels. The file is re-created by the first line a log object writes and
// begins with a three-line header; each line opens the file, appends and
// closes it again, so nothing is held open between lines.
#pragma once

#include "platform/win32.h"

constexpr int kLogPathSize = 260;
constexpr int kLogLineSize = 260;
constexpr int kLogVersionSize = 48;
// The longest message a line keeps: what fits before CR LF and the NUL.
constexpr int kLogMaxMessage = kLogLineSize - 3;

class CLogFile {
public:
    // Either text may be null. A path that does not fit is not cut short
    // (that could name another file): the log then writes nothing. A version
    // text that does not fit is cut.
    CLogFile(const char* path, const char* version);
    virtual ~CLogFile();

    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Appends one line; a message longer than kLogMaxMessage is cut. Nonzero
    // when the line was written.
    BOOL Write(const char* message);

private:
    void WriteHeader(HANDLE file);

    char m_szPath[kLogPathSize];
    char m_szLine[kLogLineSize];
    char m_szVersion[kLogVersionSize];
    BOOL m_bFirstWrite;
};

// The log of the loaded plug-in, from DLLInit to DLLKill; null outside.
extern CLogFile* g_pLog;

// Writes one line on g_pLog; does nothing while there is no log.
void LogWrite(const char* message);

// Formats one line as sprintf would, bounded to the log's line, and writes it
// on g_pLog.
void LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs `line` when `result` is a failure and passes the result on.
inline HRESULT LogIfFailed(HRESULT result, const char* line) {
    if (FAILED(result)) {
        LogWrite(line);
    }
    return result;
}
