// The Windows CRT's pseudo-random generator, replacing the C library's rand
// and srand for every module that links the stand-ins (as msvcrt's pair serves
// every module on Windows): the same linear congruential sequence and the same
// range, 0 to 32767.
#include "platform/posix/crt.h"

#include <cstdint>

namespace {
std::uint32_t g_crtSeed = 1;
}

extern "C" void srand(unsigned int seed) noexcept {
    g_crtSeed = seed;
}

extern "C" int rand(void) noexcept {
    g_crtSeed = g_crtSeed * 214013u + 2531011u;
    return static_cast<int>((g_crtSeed >> 16) & 0x7FFFu);
}
