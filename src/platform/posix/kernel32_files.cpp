// The file calls of KERNEL32 on POSIX file descriptors: enough of CreateFileA,
// SetFilePointer, WriteFile and CloseHandle for a program that creates or
// opens a file for writing and appends to it.
#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32_errors.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Win32 file handles are POSIX descriptors cast to pointer width, so no table or allocation stands
// behind them. CreateFileA turns access and disposition into open flags and wraps the descriptor;
// the other calls unwrap it for lseek, write or close. Failure is reported through the Win32
// sentinel or FALSE, without a Win32 error code. The file offset is kept by the kernel, so
// SetFilePointer decides where the next WriteFile lands.
int ToDescriptor(HANDLE handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

// Descriptor 0 becomes a null handle, so failure has to be tested against INVALID_HANDLE_VALUE,
// which is descriptor -1, and not against null.
HANDLE ToHandle(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

int OpenFlags(DWORD access, DWORD disposition) {
    int flags = O_CLOEXEC;
    const bool read = (access & GENERIC_READ) != 0;
    const bool write = (access & GENERIC_WRITE) != 0;
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
        return flags | O_CREAT;
    case OPEN_EXISTING:
        return flags;
    default:
        // An unknown disposition gives -1, which CreateFileA rejects before it reaches open.
        return -1;
    }
}

} // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                   LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD /*dwFlagsAndAttributes*/, HANDLE /*hTemplateFile*/) {
    const int flags = OpenFlags(dwDesiredAccess, dwCreationDisposition);
    if (lpFileName == nullptr || lpFileName[0] == '\0' || flags < 0) {
        SetLastError(lpFileName == nullptr || flags < 0 ? ERROR_INVALID_PARAMETER
                                                        : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const int fd = ::open(lpFileName, flags, 0666);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    return ToHandle(fd);
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                     DWORD dwMoveMethod) {
    const int whence = dwMoveMethod == FILE_BEGIN     ? SEEK_SET
                       : dwMoveMethod == FILE_CURRENT ? SEEK_CUR
                       : dwMoveMethod == FILE_END     ? SEEK_END
                                                      : -1;
    if (whence < 0 || hFile == INVALID_HANDLE_VALUE) {
        return INVALID_SET_FILE_POINTER;
    }
    off_t distance = lDistanceToMove;
    if (lpDistanceToMoveHigh != nullptr) {
        // The low half goes in unsigned, or its sign bit would spread over the high half: high 0
        // with low -1 is 4294967295, while high -1 with low -1 is -1. Without a high part the
        // distance is the signed 32-bit value.
        distance = static_cast<off_t>((static_cast<std::uint64_t>(*lpDistanceToMoveHigh) << 32) |
                                      static_cast<std::uint32_t>(lDistanceToMove));
    }
    const off_t position = ::lseek(ToDescriptor(hFile), distance, whence);
    if (position < 0) {
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh != nullptr) {
        *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    }
    // Only the low 32 bits fit the result: position 0x100000005 returns 5, with 1 stored through
    // the high pointer if there is one.
    return static_cast<DWORD>(position);
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED /*lpOverlapped*/) {
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = 0;
    }
    if (hFile == INVALID_HANDLE_VALUE || (lpBuffer == nullptr && nNumberOfBytesToWrite != 0)) {
        return FALSE;
    }
    const char* bytes = static_cast<const char*>(lpBuffer);
    DWORD written = 0;
    while (written < nNumberOfBytesToWrite) {
        const ssize_t n =
            ::write(ToDescriptor(hFile), bytes + written, nNumberOfBytesToWrite - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            SetLastErrorFromErrno();
            break;
        }
        written += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = written;
    }
    return written == nNumberOfBytesToWrite ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE hObject) {
    if (hObject == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    return ::close(ToDescriptor(hObject)) == 0 ? TRUE : FALSE;
}
