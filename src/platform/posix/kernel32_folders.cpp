// KERNEL32's folder calls on POSIX: creating a folder, a path's attributes,
// removing a file and listing a folder, answering and failing as Windows does
// for the cases a program meets.
#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32_errors.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One listing: the folder open for reading and the pattern its names match.
struct FindState {
    DIR* folder;
    std::string path;
    std::string pattern;
};

bool Matches(const char* pattern, const char* name) {
    if (*pattern == '\0') {
        return *name == '\0';
    }
    if (*pattern == '*') {
        for (const char* rest = name;; ++rest) {
            if (Matches(pattern + 1, rest)) {
                return true;
            }
            if (*rest == '\0') {
                return false;
            }
        }
    }
    if (*name == '\0') {
        return false;
    }
    return (*pattern == '?' || *pattern == *name) && Matches(pattern + 1, name + 1);
}

// The next entry that matches, described as Windows does; false at the end.
bool NextMatch(FindState& state, WIN32_FIND_DATAA& data) {
    while (const dirent* entry = ::readdir(state.folder)) {
        if (!Matches(state.pattern.c_str(), entry->d_name) ||
            std::strlen(entry->d_name) >= sizeof data.cFileName) {
            continue;
        }
        struct stat info {};
        if (::stat((state.path + entry->d_name).c_str(), &info) != 0) {
            continue;
        }
        std::memset(&data, 0, sizeof data);
        data.dwFileAttributes =
            S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        const auto size = static_cast<unsigned long long>(S_ISDIR(info.st_mode) ? 0 : info.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
        std::memcpy(data.cFileName, entry->d_name, std::strlen(entry->d_name) + 1);
        return true;
    }
    return false;
}

} // namespace

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/) {
    if (lpPathName == nullptr || lpPathName[0] == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (::mkdir(lpPathName, 0777) == 0) {
        return TRUE;
    }
    // Windows says "already exists" for a file or a folder of that name, and
    // "path not found" when a folder above is missing.
    SetLastError(errno == EEXIST   ? ERROR_ALREADY_EXISTS
                 : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                   : Win32ErrorFromErrno(errno));
    return FALSE;
}

DWORD GetFileAttributesA(LPCSTR lpFileName) {
    struct stat info {};
    if (lpFileName == nullptr || ::stat(lpFileName, &info) != 0) {
        SetLastErrorFromErrno();
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

// Windows refuses to delete a folder or a read-only file (one that no one
// may write, here).
BOOL DeleteFileA(LPCSTR lpFileName) {
    struct stat info {};
    if (lpFileName != nullptr && ::stat(lpFileName, &info) == 0 &&
        (S_ISDIR(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (lpFileName == nullptr || ::unlink(lpFileName) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string whole = lpFileName;
    const std::size_t slash = whole.find_last_of("/\\");
    const std::string path = slash == std::string::npos ? "./" : whole.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? whole : whole.substr(slash + 1);
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                         : Win32ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto* state = new FindState{folder, path, pattern};
    if (!NextMatch(*state, *lpFindFileData)) {
        ::closedir(folder);
        delete state;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return state;
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    if (hFindFile == INVALID_HANDLE_VALUE || hFindFile == nullptr || lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!NextMatch(*static_cast<FindState*>(hFindFile), *lpFindFileData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    if (hFindFile == INVALID_HANDLE_VALUE || hFindFile == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto* state = static_cast<FindState*>(hFindFile);
    ::closedir(state->folder);
    delete state;
    return TRUE;
}
