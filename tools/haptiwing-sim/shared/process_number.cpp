/*
 * Turns the operating system's process id into decimal text, on Windows or POSIX.
 */
#include "shared/process_number.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace hsim {

std::string ProcessNumber() {
#ifdef _WIN32
    return std::to_string(_getpid());
#else
    return std::to_string(getpid());
#endif
}

} // namespace hsim
