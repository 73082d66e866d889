/*
 * Builds log lines in fixed buffers and puts them in the file. Write assembles the line in
 * m_szLine, opens the path, adds the header while m_bFirstWrite is set, then writes the line and
 * closes the handle. LogWrite and LogFormat go through g_pLog to the same Write. The line buffer
 * and the flag are shared by all calls on an object and have no lock, so its calls must not
 * overlap.
 */
#include "support/log_file.h"

#include <cstdarg>
#include <cstring>

CLogFile* g_pLog = nullptr;

namespace {

// Copies at most size - 1 characters and always terminates.
void CopyBounded(char* destination, std::size_t size, const char* source) {
    std::size_t length = 0;
    while (length + 1 < size && source[length] != '\0') {
        ++length;
    }
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

} // namespace

CLogFile::CLogFile(const char* path, const char* version) : m_szLine{}, m_szVersion{} {
    std::memset(m_szPath, 0, sizeof m_szPath);
    if (path != nullptr && std::strlen(path) < sizeof m_szPath) {
        std::memcpy(m_szPath, path, std::strlen(path) + 1);
    }
    if (version != nullptr) {
        CopyBounded(m_szVersion, sizeof m_szVersion, version);
    }
    m_bFirstWrite = TRUE;
}

CLogFile::~CLogFile() = default;

BOOL CLogFile::Write(const char* message) {
    // OPEN_EXISTING does not bring back a log deleted after its first line: Write then returns
    // FALSE.
    const DWORD disposition = m_bFirstWrite ? CREATE_ALWAYS : OPEN_EXISTING;

    // At most 257 characters are kept, so CR LF and the NUL bring the line to exactly 260 bytes.
    CopyBounded(m_szLine, kLogMaxMessage + 1, message != nullptr ? message : "");
    std::strcat(m_szLine, "\r\n");

    if (m_szPath[0] == '\0') {
        return FALSE;
    }
    HANDLE file = CreateFileA(m_szPath, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    SetFilePointer(file, 0, nullptr, FILE_END);
    if (m_bFirstWrite) {
        WriteHeader(file);
    }
    DWORD written = 0;
    const BOOL result =
        WriteFile(file, m_szLine, static_cast<DWORD>(std::strlen(m_szLine)), &written, nullptr);
    CloseHandle(file);
    // Reached only after a successful open, so a failed first open leaves the next call to create
    // the file and its header.
    m_bFirstWrite = FALSE;
    return result;
}

void CLogFile::WriteHeader(HANDLE file) {
    char name[260] = {};
    DWORD size = sizeof name;
    GetComputerNameA(name, &size);

    // The name is bounded so that the header keeps all three line ends
    // within its buffer whatever the platform reports.
    char header[260] = {};
    // The longest header is 32 + 140 + 4 + 25 + 47 + 2 = 250 characters, within the 260 bytes.
    std::snprintf(header, sizeof header,
                  "-------- Haptiwing log -------\r\n%.140s, \r\nVyro_Haptiwing version : %s\r\n",
                  name, m_szVersion);
    DWORD written = 0;
    WriteFile(file, header, static_cast<DWORD>(std::strlen(header)), &written, nullptr);
}

void LogWrite(const char* message) {
    if (g_pLog != nullptr) {
        g_pLog->Write(message);
    }
}

void LogFormat(const char* format, ...) {
    if (g_pLog == nullptr) {
        return;
    }
    char line[kLogLineSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    g_pLog->Write(line);
}
