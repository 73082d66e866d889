// The two joystick data formats. Nothing reads joystick input through them;
// what tells them apart is the size of the state record they describe.
#include "platform/posix/dinput.h"

namespace {
constexpr DWORD kJoyStateSize = 80;                   // DIJOYSTATE
constexpr DWORD kJoyState2Size = 272;                 // DIJOYSTATE2
constexpr DWORD kDataFormatAbsoluteAxes = 0x00000001; // DIDF_ABSAXIS
} // namespace

const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT),
                                     sizeof(DIOBJECTDATAFORMAT),
                                     kDataFormatAbsoluteAxes,
                                     kJoyStateSize,
                                     0,
                                     nullptr};
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT),
                                      sizeof(DIOBJECTDATAFORMAT),
                                      kDataFormatAbsoluteAxes,
                                      kJoyState2Size,
                                      0,
                                      nullptr};
