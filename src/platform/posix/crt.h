// The C runtime's srand and rand. The stand-in library replaces the C
// library's pair with the Windows CRT's generator (same sequence, values 0 to
// 32767), so that a flight gives the same forces in both builds. Both
// functions keep their standard declarations from <cstdlib>.
#pragma once

#include <cstdlib>

#define WINDOWS_CRT_RAND_MAX 32767
