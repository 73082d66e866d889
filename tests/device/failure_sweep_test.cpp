// Every DirectInput method the device layer calls, made to fail in turn: the
// operation that made the call writes its line and passes the result back
// unchanged, nothing crashes, and at the end every object handed out is
// released again, effects before the device, the device before DirectInput.
#include "device/joy_effect.h"
#include "device_fixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <ostream>
#include <utility>

using device_testing::DeviceFixture;
using device_testing::kDeviceError;
using device_testing::TestWindow;
using simdi::Method;
using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

using StepResults = std::vector<std::pair<std::string, HRESULT>>;

// The whole life of the joystick as the plug-in leads it, each operation's
// result kept under its name (the first result for repeated ones).
StepResults RunLife() {
    StepResults results;
    auto keep = [&results](const char* step, HRESULT result) {
        for (const auto& entry : results) {
            if (entry.first == step) {
                return;
            }
        }
        results.emplace_back(step, result);
    };
    auto joy = std::make_unique<CForceJoy>();
    keep("InitDXInput", joy->InitDXInput());
    if (g_pDI != nullptr) {
        keep("ConnectJoy", joy->ConnectJoy(TestWindow(), 0));
        keep("SetUserGain", joy->SetUserGain(8000));
    }
    std::vector<std::unique_ptr<CJoyEffect>> effects;
    if (joy->GetDevice() != nullptr) {
        const std::pair<LONG, DWORD> shapes[] = {{JOYEFF_SPRING, JOYEFF_AXES_XY},
                                                 {JOYEFF_CONSTANTFORCE, DIJOFS_X},
                                                 {JOYEFF_RAMPFORCE, DIJOFS_Y},
                                                 {JOYEFF_SINE, JOYEFF_AXES_XY}};
        for (const auto& shape : shapes) {
            effects.push_back(
                std::make_unique<CJoyEffect>(joy->GetDevice(), shape.first, shape.second, 45));
            keep("CreateEffect", effects.back()->CreateEffect(10000));
            keep("ChangeMagnitude", effects.back()->ChangeMagnitude(3000));
            keep("Start", effects.back()->Start(INFINITE));
        }
        for (const auto& effect : effects) {
            if (effect->m_bPlaying) {
                keep("Stop", effect->Stop());
            }
        }
        effects[0]->Start(1);
    }
    DWORD state = 0;
    keep("State", joy->State(&state));
    keep("PauseAll", joy->PauseAll());
    keep("ResumeAll", joy->ResumeAll());
    effects.clear();
    keep("Reset", joy->Reset());
    joy.reset();
    return results;
}

HRESULT ResultOf(const StepResults& results, const std::string& step) {
    for (const auto& entry : results) {
        if (entry.first == step) {
            return entry.second;
        }
    }
    ADD_FAILURE() << "step " << step << " did not run";
    return S_OK;
}

struct SweepCase {
    const char* name;
    Method method;
    std::size_t nth;  // which call of the method fails
    const char* line; // the line the failure writes; null: none
    const char* step; // the operation that makes the call; null: the destructor
    HRESULT expected; // what that operation returns
};

std::ostream& operator<<(std::ostream& out, const SweepCase& c) {
    return out << c.name;
}

constexpr HRESULT kPassedOn = kDeviceError;

const SweepCase kSweep[] = {
    {"DirectInput8Create", Method::DirectInput8Create, 0, "***** CForceJoy::InitDXInput(); FAILED",
     "InitDXInput", kPassedOn},
    {"EnumDevices", Method::EnumDevices, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->EnumDevices() FAILED", "ConnectJoy", kPassedOn},
    // A device that cannot be created is no device: the search goes on.
    {"CreateDevice", Method::CreateDevice, 0, "***** NO FF Device found !", "ConnectJoy", E_FAIL},
    {"SetDataFormat", Method::SetDataFormat, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->SetDataFormat() FAILED", "ConnectJoy", kPassedOn},
    {"SetCooperativeLevel", Method::SetCooperativeLevel, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->SetCooperativeLevel() FAILED", "ConnectJoy",
     kPassedOn},
    {"SetPropertyAutoCenter", Method::SetProperty, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->SetProperty() FAILED", "ConnectJoy", kPassedOn},
    {"SetPropertyGain", Method::SetProperty, 1, "***** CForceJoy::SetUserGain() FAILED",
     "SetUserGain", kPassedOn},
    {"EnumObjects", Method::EnumObjects, 0,
     "***** CForceJoy::ConnectJoy(), g_pDevice->EnumObjects() FAILED", "ConnectJoy", kPassedOn},
    // Its result is not looked at: the connection goes on with no name.
    {"GetDeviceInfo", Method::GetDeviceInfo, 0, nullptr, "ConnectJoy", DI_OK},
    {"Acquire", Method::Acquire, 0, "***** CForceJoy::ConnectJoy(), g_pDevice->Acquire() FAILED",
     "ConnectJoy", kPassedOn},
    {"CreateEffect", Method::CreateEffect, 0, "***** CJoyEffect::CreateEffect(); FAILED",
     "CreateEffect", kPassedOn},
    {"SetParameters", Method::SetParameters, 0, "***** CJoyEffect::ChangeMagnitude(); FAILED",
     "ChangeMagnitude", kPassedOn},
    {"Start", Method::Start, 0, "***** CJoyEffect::Start(); FAILED", "Start", kPassedOn},
    {"Stop", Method::Stop, 0, "***** CJoyEffect::Stop(); FAILED", "Stop", kPassedOn},
    {"GetForceFeedbackState", Method::GetForceFeedbackState, 0, "***** CForceJoy::State( ); FAILED",
     "State", kPassedOn},
    {"CommandPause", Method::SendForceFeedbackCommand, 0, "***** CForceJoy::PauseAll( ); FAILED",
     "PauseAll", kPassedOn},
    {"CommandContinue", Method::SendForceFeedbackCommand, 1,
     "***** CForceJoy::ResumeAll( ); FAILED", "ResumeAll", kPassedOn},
    {"CommandReset", Method::SendForceFeedbackCommand, 2, "***** CForceJoy::Reset( ); FAILED",
     "Reset", kPassedOn},
    {"Unacquire", Method::Unacquire, 0, "***** CForceJoy::DisconnectJoy( ) FAILED", nullptr,
     kPassedOn},
};

class FailureSweep : public DeviceFixture, public ::testing::WithParamInterface<SweepCase> {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        simdi::AddJoystick();
    }
    void ExpectEverythingReleased() {
        EXPECT_EQ(simdi::LiveObjects(), 0u);
        EXPECT_THAT(simdi::Violations(), IsEmpty());
        EXPECT_EQ(g_pDI, nullptr);
        EXPECT_EQ(g_pDevice, nullptr);
    }
};

TEST_P(FailureSweep, OneFailureIsLoggedPassedBackAndCleanedUp) {
    const SweepCase& c = GetParam();
    simdi::FailNth(c.method, c.nth, kDeviceError);
    const StepResults results = RunLife();
    if (c.step != nullptr) {
        EXPECT_EQ(ResultOf(results, c.step), c.expected);
    }
    if (c.line != nullptr) {
        EXPECT_THAT(Log(), Contains(c.line));
    } else {
        EXPECT_THAT(Log(), IsEmpty());
    }
    ExpectEverythingReleased();
}

TEST_P(FailureSweep, AFailureOnEveryCallIsSurvivedAndCleanedUp) {
    const SweepCase& c = GetParam();
    simdi::FailAlways(c.method, kDeviceError);
    RunLife();
    // A later call of the method is only reached when the earlier ones passed.
    if (c.line != nullptr && c.nth == 0) {
        EXPECT_THAT(Log(), Contains(c.line));
    }
    ExpectEverythingReleased();
}

INSTANTIATE_TEST_SUITE_P(Methods, FailureSweep, ::testing::ValuesIn(kSweep),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                             return info.param.name;
                         });

TEST_F(DeviceFixture, LifeWithoutFailuresLogsNothingAndReleasesEverything) {
    simdi::AddJoystick();
    const StepResults results = RunLife();
    for (const auto& entry : results) {
        EXPECT_TRUE(SUCCEEDED(entry.second)) << entry.first;
    }
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_THAT(simdi::Violations(), IsEmpty());
}

} // namespace
