/*
 * Names the recordings, finds them again in their folder and deletes the oldest to make room for a
 * new one. The name RecordingFilePath builds and the shape IsRecordingName accepts must agree,
 * because only matching files are counted and deleted. MakeRecordingsFolder and
 * RemoveOldRecordings leave the reason for a failure in GetLastError, which SystemErrorText puts
 * into words for the log.
 */
#include "recorder/recording_folder.h"

#include <cstring>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '-' || c == '_';
}

// The oldest recording of the folder (the names begin with the date), how many
// there are and what they add up to.
struct FolderCensus {
    UINT count = 0;
    std::uint64_t bytes = 0;
    char oldest[MAX_PATH] = {};
};

FolderCensus TakeCensus(const RecordingPath& folder) {
    FolderCensus census;
    RecordingPath pattern;
    std::snprintf(pattern, sizeof pattern, "%s/*.csv", folder);
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA(pattern, &found);
    // A folder that cannot be searched looks like an empty one: the count stays 0 and nothing is
    // deleted.
    if (find == INVALID_HANDLE_VALUE) {
        return census;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            !IsRecordingName(found.cFileName)) {
            continue;
        }
        ++census.count;
        // Joins the two halves of the size: high 1 and low 5 give 4294967301 bytes.
        census.bytes += static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
        // Fixed-width digits from the year down to the milliseconds make byte order the order of
        // time: 20030116 sorts before 20030117.
        if (census.oldest[0] == '\0' || std::strcmp(found.cFileName, census.oldest) < 0) {
            std::memcpy(census.oldest, found.cFileName, std::strlen(found.cFileName) + 1);
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return census;
}

} // namespace

bool RecordingsFolderPath(const char* workingDirectory, RecordingPath& folder) {
    const std::size_t length = std::strlen(workingDirectory) + sizeof kRecordingsFolder - 1;
    // The folder, a separator, the longest name and the terminator.
    if (length + 1 + kRecordingNameSize + 1 > sizeof folder) {
        folder[0] = '\0';
        return false;
    }
    std::snprintf(folder, sizeof folder, "%s%s", workingDirectory, kRecordingsFolder);
    return true;
}

std::size_t RecordingFilePath(const RecordingPath& folder, const SYSTEMTIME& loaded,
                              const char* aircraft, std::size_t aircraftLength,
                              RecordingPath& file) {
    char safe[kSafeNameSize + 1];
    SafeFileName(aircraft, aircraftLength, safe);
    // One byte is held back for the terminator set at the end. A load on 16 January 2003 at
    // 09:05:07.042 with the safe name C172 gives 20030116-090507-042_C172.csv.
    RecordingText out(file, sizeof file - 1);
    out.Text(folder);
    out.Char('/');
    const std::size_t nameAt = out.Size();
    out.Padded(loaded.wYear, 4);
    out.Padded(loaded.wMonth, 2);
    out.Padded(loaded.wDay, 2);
    out.Char('-');
    out.Padded(loaded.wHour, 2);
    out.Padded(loaded.wMinute, 2);
    out.Padded(loaded.wSecond, 2);
    out.Char('-');
    out.Padded(loaded.wMilliseconds, 3);
    out.Char('_');
    out.Text(safe);
    out.Text(".csv");
    file[out.Size()] = '\0';
    return nameAt;
}

bool IsRecordingName(const char* name) {
    // YYYYMMDD-HHMMSS-mmm_
    constexpr char kShape[] = "dddddddd-dddddd-ddd_";
    // A shorter name fails at its terminator, which is neither a digit nor a separator, so nothing
    // behind it is read. Digits are checked only as digits, not as a real date.
    for (std::size_t i = 0; i < sizeof kShape - 1; ++i) {
        const bool fits = kShape[i] == 'd' ? IsDigit(name[i]) : name[i] == kShape[i];
        if (!fits) {
            return false;
        }
    }
    const char* const aircraft = name + sizeof kShape - 1;
    std::size_t length = 0;
    while (IsNameByte(aircraft[length])) {
        ++length;
    }
    return length >= 1 && length <= kSafeNameSize && std::strcmp(aircraft + length, ".csv") == 0;
}

bool MakeRecordingsFolder(const RecordingPath& folder) {
    if (CreateDirectoryA(folder, nullptr)) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        // The same error comes back for a file and for a folder of that name; the attributes tell
        // them apart.
        const DWORD attributes = GetFileAttributesA(folder);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return true;
        }
        // A file of the folder's name.
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    SetLastError(error);
    return false;
}

// Each round takes a new census and deletes one file until there is room for one more: with keep 3
// and five small recordings, the three oldest go and two stay. The total size must also be below
// kRecordingSizeLimit. On false, stuck holds the path that could not be removed, cut short if it
// was too long.
bool RemoveOldRecordings(const RecordingPath& folder, UINT keep, RecordingPath& stuck) {
    for (;;) {
        const FolderCensus census = TakeCensus(folder);
        if (census.count < keep && census.bytes < kRecordingSizeLimit) {
            return true;
        }
        // With keep 0 the test above can't pass, so the empty folder ends the loop.
        if (census.count == 0) {
            return true;
        }
        // snprintf returns the length the whole path needs. A cut path could name another file, so
        // it is not passed to DeleteFileA.
        if (std::snprintf(stuck, sizeof stuck, "%s/%s", folder, census.oldest) >=
            static_cast<int>(sizeof stuck)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        if (!DeleteFileA(stuck)) {
            return false;
        }
    }
}

// The texts are literals, so the caller frees nothing. Some codes share a text, and the number
// logged beside it tells them apart.
const char* SystemErrorText(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "a folder of the path is missing";
    case ERROR_ACCESS_DENIED:
        return "access denied";
    case ERROR_WRITE_PROTECT:
        return "the disk is write-protected";
    case ERROR_SHARING_VIOLATION:
        return "the file is in use by another program";
    case ERROR_LOCK_VIOLATION:
        return "the file is locked by another program";
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return "the disk is full";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "a file of that name exists";
    case ERROR_DIRECTORY:
        return "a file stands in the folder's place";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the path is too long";
    case ERROR_FILE_TOO_LARGE:
        return "the file is too large";
    default:
        return "the system refused";
    }
}
