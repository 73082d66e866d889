// The log lines a reader of Haptiwing.log acts on: the plug-in writes them
// from here, and the replay tool finds them in the log by these same texts
// (the joystick with one force-feedback axis, whether the aircraft's INI
// section was found, with its name on the next line, and the host giving no
// window to open the joystick on).
#pragma once

inline constexpr char kLogFewerThanTwoAxes[] = "**** g_dwNumForceFeedbackAxis < 2 !";
inline constexpr char kLogPlaneFound[] = "===== GetCurrentPlane( ) SUCCEEDED";
inline constexpr char kLogPlaneNotFound[] = "***** GetCurrentPlane( ) FAILED with INI file";
inline constexpr char kLogNoHostWindow[] = "***** FullInitJoystick( ) hWnd == NULL";
