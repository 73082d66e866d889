// The line the device layer writes when a DirectInput call fails, one row per
// call it makes: the device sweep, the plug-in's sweep, the connection's
// failures and the device-wide operations all read their lines here.
#pragma once

#include "sim/dinput/simdi.h"

#include <cstddef>
#include <cstring>

namespace device_testing {

struct FailureLine {
    const char* name; // the failing call
    simdi::Method method;
    std::size_t nth;  // which call of the method, in the joystick's life
    const char* line; // null: the failure writes none
};

inline constexpr FailureLine kFailureLines[] = {
    {"DirectInput8Create", simdi::Method::DirectInput8Create, 0,
     "***** CForceJoy::InitDXInput(); FAILED"},
    {"EnumDevices", simdi::Method::EnumDevices, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->EnumDevices() FAILED"},
    // A device that cannot be created is no device: the search goes on.
    {"CreateDevice", simdi::Method::CreateDevice, 0, "***** NO FF Device found !"},
    {"SetDataFormat", simdi::Method::SetDataFormat, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->SetDataFormat() FAILED"},
    {"SetCooperativeLevel", simdi::Method::SetCooperativeLevel, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->SetCooperativeLevel() FAILED"},
    {"SetPropertyAutoCenter", simdi::Method::SetProperty, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->SetProperty() FAILED"},
    {"SetPropertyGain", simdi::Method::SetProperty, 1, "***** CForceJoy::SetUserGain() FAILED"},
    {"EnumObjects", simdi::Method::EnumObjects, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->EnumObjects() FAILED"},
    // Its result is not looked at: the connection goes on with no name.
    {"GetDeviceInfo", simdi::Method::GetDeviceInfo, 0, nullptr},
    {"Acquire", simdi::Method::Acquire, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->Acquire() FAILED"},
    {"CreateEffect", simdi::Method::CreateEffect, 0, "***** CJoyEffect::CreateEffect(); FAILED"},
    {"SetParameters", simdi::Method::SetParameters, 0,
     "***** CJoyEffect::ChangeMagnitude(); FAILED"},
    {"Start", simdi::Method::Start, 0, "***** CJoyEffect::Start(); FAILED"},
    {"Stop", simdi::Method::Stop, 0, "***** CJoyEffect::Stop(); FAILED"},
    {"GetForceFeedbackState", simdi::Method::GetForceFeedbackState, 0,
     "***** CForceJoy::State( ); FAILED"},
    {"CommandPause", simdi::Method::SendForceFeedbackCommand, 0,
     "***** CForceJoy::PauseAll( ); FAILED"},
    {"CommandContinue", simdi::Method::SendForceFeedbackCommand, 1,
     "***** CForceJoy::ResumeAll( ); FAILED"},
    {"CommandReset", simdi::Method::SendForceFeedbackCommand, 2,
     "***** CForceJoy::Reset( ); FAILED"},
    {"Unacquire", simdi::Method::Unacquire, 0, "***** CForceJoy::DisconnectJoy( ) FAILED"},
};

// The row of that name; a name not in the table is a mistake in the test.
inline const FailureLine& FailureLineNamed(const char* name) {
    for (const FailureLine& row : kFailureLines) {
        if (std::strcmp(row.name, name) == 0) {
            return row;
        }
    }
    static const FailureLine kUnknown{"(unknown)", simdi::Method::Count, 0, "(no such row)"};
    return kUnknown;
}

} // namespace device_testing
