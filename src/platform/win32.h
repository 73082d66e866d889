// The one header through which the plug-in reaches its platform: every Win32
// and DirectInput 8 name it uses. On Windows these are the system's own; in
// the native build they are our stand-ins under posix/, which declare only
// what the plug-in needs, with the Windows names, sizes and signatures.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <dinput.h>
// The exports are named by the module definition file. Link-time
// optimisation does not read that file: without being kept visible here the
// five functions are merged away and the export table points at nothing.
#define PLUGIN_EXPORT __attribute__((used, externally_visible))
#else
#include "platform/posix/windows_types.h"
// The declarations below build on the base types.
#include "platform/posix/crt.h"
#include "platform/posix/dinput.h"
#include "platform/posix/kernel32.h"
#include "platform/posix/user32.h"
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
