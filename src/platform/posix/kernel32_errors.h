// How a POSIX errno becomes the last error of Windows' file calls.
#pragma once

#include "platform/posix/windows_types.h"

// Windows' code for the errno of a failed call on a file or folder.
DWORD Win32ErrorFromErrno(int error);
// Sets the calling thread's last error from errno.
void SetLastErrorFromErrno();
