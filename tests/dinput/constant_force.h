// A constant force on X, as a description to create or change an effect with;
// its arrays and parameters live with it, so its pointers stay valid.
#pragma once

#include "platform/win32.h"

struct ConstantForce {
    explicit ConstantForce(LONG magnitude) : force{magnitude} {
        params.dwSize = sizeof params;
        params.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
        params.dwDuration = INFINITE;
        params.dwGain = DI_FFNOMINALMAX;
        params.dwTriggerButton = DIEB_NOTRIGGER;
        params.cAxes = 1;
        params.rgdwAxes = axes;
        params.rglDirection = directions;
        params.cbTypeSpecificParams = sizeof force;
        params.lpvTypeSpecificParams = &force;
    }
    ConstantForce(const ConstantForce&) = delete;
    ConstantForce& operator=(const ConstantForce&) = delete;

    DWORD axes[1] = {DIJOFS_X};
    LONG directions[1] = {0};
    DICONSTANTFORCE force;
    DIEFFECT params{};
};
