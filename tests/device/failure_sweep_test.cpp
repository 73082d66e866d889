// Every DirectInput method the device layer calls, made to fail in turn: the
// operation that made the call writes its line and passes the result back
// unchanged, nothing crashes, and at the end every object handed out is
// released again, effects before the device, the device before DirectInput.
#include "device/joy_effect.h"
#include "tests/common/case_name.h"
#include "tests/device/device_fixture.h"
#include "tests/device/failure_lines.h"

#include <gmock/gmock.h>

#include <memory>
#include <ostream>
#include <utility>

using device_testing::DeviceFixture;
using device_testing::FailureLine;
using device_testing::FailureLineNamed;
using device_testing::kDeviceError;
using device_testing::TestWindow;
using simdi::Method;
using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

using testing_support::operator<<;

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

constexpr HRESULT kPassedOn = kDeviceError;

struct SweepStep {
    const char* failure; // the row of kFailureLines
    const char* step;
    HRESULT expected;
};

const SweepStep kSteps[] = {
    {"DirectInput8Create", "InitDXInput", kPassedOn},
    {"EnumDevices", "ConnectJoy", kPassedOn},
    {"CreateDevice", "ConnectJoy", E_FAIL},
    {"SetDataFormat", "ConnectJoy", kPassedOn},
    {"SetCooperativeLevel", "ConnectJoy", kPassedOn},
    {"SetPropertyAutoCenter", "ConnectJoy", kPassedOn},
    {"SetPropertyGain", "SetUserGain", kPassedOn},
    {"EnumObjects", "ConnectJoy", kPassedOn},
    {"GetDeviceInfo", "ConnectJoy", DI_OK},
    {"Acquire", "ConnectJoy", kPassedOn},
    {"CreateEffect", "CreateEffect", kPassedOn},
    {"SetParameters", "ChangeMagnitude", kPassedOn},
    {"Start", "Start", kPassedOn},
    {"Stop", "Stop", kPassedOn},
    {"GetForceFeedbackState", "State", kPassedOn},
    {"CommandPause", "PauseAll", kPassedOn},
    {"CommandContinue", "ResumeAll", kPassedOn},
    {"CommandReset", "Reset", kPassedOn},
    {"Unacquire", nullptr, kPassedOn},
};

std::vector<SweepCase> SweepCases() {
    std::vector<SweepCase> cases;
    for (const SweepStep& step : kSteps) {
        const FailureLine& row = FailureLineNamed(step.failure);
        cases.push_back({row.name, row.method, row.nth, row.line, step.step, step.expected});
    }
    return cases;
}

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

INSTANTIATE_TEST_SUITE_P(Methods, FailureSweep, ::testing::ValuesIn(SweepCases()),
                         testing_support::CaseName());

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
