// Process-wide state of the plug-in's lifecycle that the layers below the host
// boundary read: the host's working directory, the INI and log paths built
// from it, and the flag that a situation is ready for the start-up.
#pragma once

#include "platform/win32.h"

constexpr int kPluginPathSize = 260;

extern char g_szWorkingDirectory[kPluginPathSize];
extern char g_szIniPath[kPluginPathSize];
extern char g_szLogPath[kPluginPathSize];

// 1 at load and after DLLStartSituation; cleared once the profile load found
// the user aircraft.
extern BOOL g_bSituationReady;

// Reads the current directory and builds the two paths: the directory
// followed directly by "/Modules/Pc/Haptiwing.ini" (or ".log"). A path that
// would not fit is left empty rather than cut, so that nothing is read from
// or written to a file of another name.
void BuildPluginPaths();
