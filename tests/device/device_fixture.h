// A log and a fresh simulated DirectInput for the device classes.
#pragma once

#include "device/force_joy.h"
#include "sim/dinput/simdi.h"
#include "support/log_file.h"
#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace device_testing {

inline HWND TestWindow() {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5150));
}

// A distinctive failure, so that a result passed back unchanged shows.
constexpr HRESULT kDeviceError = DIERR_INPUTLOST;

class DeviceFixture : public ::testing::Test {
protected:
    testing_support::WorkDir dir;

    void SetUp() override {
        simdi::Reset();
        g_dwNumForceFeedbackAxis = 0;
        g_pLog = new CLogFile(dir.logPath().c_str(), "test");
    }
    void TearDown() override {
        delete g_pLog;
        g_pLog = nullptr;
        simdi::Reset();
    }

    // The log's lines after its header.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines = testing_support::LogLines(dir.ReadLog());
        const std::size_t header = 3;
        return lines.size() > header ? std::vector<std::string>(lines.begin() + header, lines.end())
                                     : std::vector<std::string>{};
    }
};

// Opens DirectInput and connects the joystick; true when both succeeded.
inline bool Connect(CForceJoy& joy, DWORD useJoystickState = 0) {
    return SUCCEEDED(joy.InitDXInput()) &&
           SUCCEEDED(joy.ConnectJoy(TestWindow(), useJoystickState));
}

} // namespace device_testing
