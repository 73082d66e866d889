// Whether the joystick's actuators can play forces now, from the DIGFFS_
// flags that GetForceFeedbackState reports.
#pragma once

#include "platform/win32.h"

// Yes only when the device says its actuators are on and nothing it reports
// keeps them from playing: the actuators said off, the power off, the safety
// switch or the user's force-feedback switch off, or the device lost. A device
// that sets neither ACTUATORSON nor ACTUATORSOFF counts as off: forces are
// applied only on the device's positive word. The flags of the effect player
// (EMPTY, STOPPED, PAUSED) and the "on" halves of the switch pairs decide
// nothing: a paused or idle device can still play forces once told to.
inline bool ActuatorsCanPlay(DWORD state) {
    const DWORD blocking = DIGFFS_ACTUATORSOFF | DIGFFS_POWEROFF | DIGFFS_SAFETYSWITCHOFF |
                           DIGFFS_USERFFSWITCHOFF | DIGFFS_DEVICELOST;
    return (state & DIGFFS_ACTUATORSON) != 0 && (state & blocking) == 0;
}
