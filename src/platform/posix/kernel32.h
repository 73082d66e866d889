// KERNEL32 functions of the plug-in, implemented on POSIX.
#pragma once

#include "platform/posix/windows_types.h"

// Declares a small set of Win32 calls with their Windows signatures over POSIX. A handle from
// CreateFileA carries a file descriptor that SetFilePointer, WriteFile and CloseHandle unpack
// again, so a caller closes it once, through CloseHandle, and does not use it afterwards.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize);
HMODULE GetModuleHandleA(LPCSTR lpModuleName);

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                     DWORD dwMoveMethod);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
BOOL CloseHandle(HANDLE hObject);

// The calling thread's last error: set by the file and folder calls here when
// they fail, with Windows' codes.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
DWORD GetFileAttributesA(LPCSTR lpFileName);
BOOL DeleteFileA(LPCSTR lpFileName);
// Patterns of "*" and "?" in the last part of the path; "." and ".." are found
// as on Windows. Names come in no particular order.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

void GetLocalTime(LPSYSTEMTIME lpSystemTime);
DWORD GetTickCount();

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
