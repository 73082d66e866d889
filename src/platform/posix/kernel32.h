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

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
