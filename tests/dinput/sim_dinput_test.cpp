// The simulated DirectInput itself: what the device tests rely on when they
// configure it, inject failures and read its record back.
#include "sim/dinput/simdi.h"
#include "tests/dinput/constant_force.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using simdi::Method;

namespace {

// A made-up handle: no window is opened, and the tests only look for this value in the record.
HWND const kWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234));

// Joysticks, injected failures and the record are shared by the whole simulation, so each test
// resets them before and after itself. The helpers return raw interface pointers, which the test
// has to release.
class SimulatedDirectInput : public ::testing::Test {
protected:
    void SetUp() override { simdi::Reset(); }
    void TearDown() override { simdi::Reset(); }

    IDirectInput8A* Create() {
        void* out = nullptr;
        // An EXPECT, because the fatal assertions cannot be used in a function that returns a
        // value. The pointer is null if the creation failed without writing one.
        EXPECT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), 0x0800, IID_IDirectInput8A, &out,
                                     nullptr),
                  DI_OK);
        return static_cast<IDirectInput8A*>(out);
    }

    // A device of joystick `index`, set up and acquired as the plug-in does.
    IDirectInputDevice8A* OpenDevice(IDirectInput8A* di, std::size_t index = 0) {
        IDirectInputDevice8A* device = nullptr;
        EXPECT_EQ(di->CreateDevice(simdi::JoystickInstanceGuid(index), &device, nullptr), DI_OK);
        // The order matters: Acquire needs a data format, and the cooperative level has to be set
        // while the device is not acquired.
        EXPECT_EQ(device->SetDataFormat(&c_dfDIJoystick), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(kWindow, DISCL_EXCLUSIVE | DISCL_BACKGROUND), DI_OK);
        EXPECT_EQ(device->Acquire(), DI_OK);
        return device;
    }
};

// Appends to the vector given as context and never stops early, so the caller sees all devices
// that passed the flags, in their order.
BOOL CALLBACK CollectNames(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
    static_cast<std::vector<std::string>*>(context)->push_back(instance->tszInstanceName);
    return DIENUM_CONTINUE;
}

TEST_F(SimulatedDirectInput, EnumerationHonoursAttachedAndForceFeedbackFlags) {
    simdi::Joystick plain;
    plain.instanceName = "plain";
    plain.forceFeedback = false;
    simdi::Joystick unplugged;
    unplugged.instanceName = "unplugged";
    unplugged.attached = false;
    simdi::Joystick force;
    force.instanceName = "force";
    simdi::AddJoystick(plain);
    simdi::AddJoystick(unplugged);
    simdi::AddJoystick(force);
    IDirectInput8A* di = Create();

    std::vector<std::string> names;
    // Two joysticks are each kept out by one flag: "plain" has no force feedback and "unplugged"
    // is not attached. Only "force" passes both.
    EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_GAMECTRL, CollectNames, &names,
                              DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK),
              DI_OK);
    EXPECT_THAT(names, ::testing::ElementsAre("force"));
    // The callback appends, so the names of the first enumeration have to go before the second.
    names.clear();
    di->EnumDevices(DI8DEVCLASS_ALL, CollectNames, &names, DIEDFL_ALLDEVICES);
    EXPECT_THAT(names, ::testing::ElementsAre("plain", "unplugged", "force"));
    di->Release();
}

TEST_F(SimulatedDirectInput, ProductNamesStayWithinTheirField) {
    simdi::Joystick longName;
    longName.productName = std::string(300, 'L');
    simdi::Joystick unterminated;
    unterminated.productName = "Stick";
    unterminated.terminatedProductName = false;
    simdi::AddJoystick(longName);
    simdi::AddJoystick(unterminated);
    IDirectInput8A* di = Create();
    for (std::size_t index = 0; index < 2; ++index) {
        IDirectInputDevice8A* device = OpenDevice(di, index);
        DIDEVICEINSTANCEA info;
        // Filled with a non-zero byte, so that a terminator found later was written by
        // GetDeviceInfo and was not there by chance. The size is set afterwards, since the fill
        // overwrites it too.
        std::memset(&info, 0xCD, sizeof info);
        info.dwSize = sizeof info;
        ASSERT_EQ(device->GetDeviceInfo(&info), DI_OK);
        // Searches no further than the field, which may hold no terminator at all.
        const void* end = std::memchr(info.tszProductName, '\0', sizeof info.tszProductName);
        if (index == 0) {
            // The field holds MAX_PATH characters, 260, so of the 300 letters 259 remain and the
            // last place takes the terminator.
            EXPECT_EQ(std::string(info.tszProductName), std::string(MAX_PATH - 1, 'L'));
        } else {
            EXPECT_EQ(end, nullptr) << "no terminator within the field";
            // Without a terminator the name is repeated through the field. The string is built
            // with a length of 10, two copies of the five letters, because reading up to a null
            // would run past the field.
            EXPECT_EQ(std::string(info.tszProductName, 10), "StickStick");
        }
        device->Release();
    }
    di->Release();
}

TEST_F(SimulatedDirectInput, FailuresFireOnceFromTheNthCallOrAlways) {
    simdi::AddJoystick();
    IDirectInput8A* di = Create();
    IDirectInputDevice8A* device = OpenDevice(di);

    // Applies to the next call of the method and is then used up, so the second command succeeds.
    simdi::FailOnce(Method::SendForceFeedbackCommand, DIERR_INPUTLOST);
    EXPECT_EQ(device->SendForceFeedbackCommand(DISFFC_PAUSE), DIERR_INPUTLOST);
    EXPECT_EQ(device->SendForceFeedbackCommand(DISFFC_PAUSE), DI_OK);

    // The number is how many calls still succeed, counted from here: two pass, and the third and
    // later ones fail. The two commands sent above do not count, or the first one here would
    // already fail.
    simdi::FailFrom(Method::SendForceFeedbackCommand, 2, E_FAIL);
    EXPECT_EQ(device->SendForceFeedbackCommand(DISFFC_CONTINUE), DI_OK);
    EXPECT_EQ(device->SendForceFeedbackCommand(DISFFC_CONTINUE), DI_OK);
    EXPECT_EQ(device->SendForceFeedbackCommand(DISFFC_CONTINUE), E_FAIL);
    EXPECT_EQ(device->SendForceFeedbackCommand(DISFFC_CONTINUE), E_FAIL);
    // A failure set with FailFrom does not run out by itself and has to be taken away.
    simdi::ClearFailures();

    // A success answer lets the work happen and replaces only the code.
    simdi::FailOnce(Method::Unacquire, S_FALSE);
    EXPECT_EQ(device->Unacquire(), S_FALSE);
    simdi::DeviceState state{};
    // The device's number is taken from the record of its creation, as the interface pointer does
    // not give it. The state shows that Unacquire did its work although its answer was replaced.
    ASSERT_TRUE(simdi::ReadDeviceState(simdi::CallsOf(Method::CreateDevice)[0].created, state));
    EXPECT_FALSE(state.acquired);

    device->Release();
    di->Release();
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_THAT(simdi::Violations(), ::testing::IsEmpty());
}

TEST_F(SimulatedDirectInput, RecordsPropertiesFormatsAndCooperativeLevel) {
    simdi::AddJoystick();
    IDirectInput8A* di = Create();
    IDirectInputDevice8A* device = nullptr;
    di->CreateDevice(simdi::JoystickInstanceGuid(0), &device, nullptr);
    device->SetDataFormat(&c_dfDIJoystick2);
    device->SetCooperativeLevel(kWindow, DISCL_EXCLUSIVE | DISCL_BACKGROUND);
    // The header gives the size of the whole structure, then its own size. Object 0 with
    // DIPH_DEVICE addresses the device as a whole, not one of its axes.
    DIPROPDWORD gain{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 6000};
    EXPECT_EQ(device->SetProperty(DIPROP_FFGAIN, &gain.diph), DI_OK);

    // The data size of c_dfDIJoystick2, which is the size of a DIJOYSTATE2.
    EXPECT_EQ(simdi::CallsOf(Method::SetDataFormat)[0].dataSize, 272u);
    const simdi::Call level = simdi::CallsOf(Method::SetCooperativeLevel)[0];
    EXPECT_EQ(level.window, kWindow);
    EXPECT_EQ(level.flags, static_cast<DWORD>(DISCL_EXCLUSIVE | DISCL_BACKGROUND));
    const simdi::Call property = simdi::CallsOf(Method::SetProperty)[0];
    // The predefined properties are small integers passed in the place of a GUID reference, and
    // DIPROP_FFGAIN is number 7. The record keeps that integer.
    EXPECT_EQ(property.property, 7u);
    EXPECT_EQ(property.propertyData, 6000u);
    EXPECT_EQ(property.propertyHeader.dwSize, sizeof(DIPROPDWORD));
    device->Release();
    di->Release();
}

TEST_F(SimulatedDirectInput, EffectsOutlivingTheirDeviceAreReported) {
    simdi::AddJoystick();
    IDirectInput8A* di = Create();
    IDirectInputDevice8A* device = OpenDevice(di);
    const ConstantForce push(2500);
    IDirectInputEffect* effect = nullptr;
    ASSERT_EQ(device->CreateEffect(GUID_ConstantForce, &push.params, &effect, nullptr), DI_OK);

    // Releases in the wrong order on purpose, the device before its effect.
    device->Release();
    // Objects are numbered from 1 in the order of their creation: the DirectInput is 1, the device
    // 2 and the effect 3.
    EXPECT_THAT(simdi::Violations(),
                ::testing::ElementsAre("device 2 released while effect 3 is alive"));
    effect->Release();
    di->Release();
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    // A call through a pointer kept after the last Release is caught, not run.
    EXPECT_EQ(effect->Start(1, 0), DIERR_NOTINITIALIZED);
    // The early release of the device was the first violation, and the call on the released effect
    // is the second.
    EXPECT_EQ(simdi::Violations().size(), 2u);
}

TEST_F(SimulatedDirectInput, LevelsFollowParametersCommandsAndTime) {
    simdi::AddJoystick();
    IDirectInput8A* di = Create();
    IDirectInputDevice8A* device = OpenDevice(di);
    ConstantForce push(2500);
    // In microseconds, so one iteration lasts 1 ms.
    push.params.dwDuration = 1000;
    IDirectInputEffect* effect = nullptr;
    ASSERT_EQ(device->CreateEffect(GUID_ConstantForce, &push.params, &effect, nullptr), DI_OK);
    push.force.lMagnitude = -4000;
    // Passes on the magnitude alone. Without DIEP_START the effect is changed but not started, so
    // it still needs the Start below.
    EXPECT_EQ(effect->SetParameters(&push.params, DIEP_TYPESPECIFICPARAMS), DI_OK);
    EXPECT_EQ(effect->Start(2, 0), DI_OK);

    std::vector<simdi::EffectLevel> levels;
    simdi::ReadLevels(levels);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].magnitude, -4000);
    EXPECT_TRUE(levels[0].playing);
    device->SendForceFeedbackCommand(DISFFC_PAUSE);
    EXPECT_TRUE(simdi::Levels()[0].paused);
    // Two iterations of 1000 microseconds end at 2000: at 1999 the effect still plays, and one
    // more microsecond ends it. The pause sent before does not hold up this clock.
    simdi::AdvanceTime(1999);
    EXPECT_TRUE(simdi::Levels()[0].playing);
    simdi::AdvanceTime(1);
    EXPECT_FALSE(simdi::Levels()[0].playing) << "two iterations of 1 ms have run out";

    effect->Release();
    device->Release();
    di->Release();
}

TEST_F(SimulatedDirectInput, EffectMemoryLimitRefusesFurtherEffects) {
    simdi::Joystick small;
    // Room for a single effect, so the second creation is the one refused.
    small.effectMemory = 1;
    simdi::AddJoystick(small);
    IDirectInput8A* di = Create();
    IDirectInputDevice8A* device = OpenDevice(di);
    const ConstantForce still(0);
    IDirectInputEffect* first = nullptr;
    IDirectInputEffect* second = nullptr;
    EXPECT_EQ(device->CreateEffect(GUID_ConstantForce, &still.params, &first, nullptr), DI_OK);
    EXPECT_EQ(device->CreateEffect(GUID_ConstantForce, &still.params, &second, nullptr),
              DIERR_DEVICEFULL);
    // A refused creation leaves the pointer null, so there is no second effect to release below.
    EXPECT_EQ(second, nullptr);
    first->Release();
    device->Release();
    di->Release();
    EXPECT_EQ(simdi::LiveObjects(), 0u);
}

TEST_F(SimulatedDirectInput, AJoystickLostFromAFrameOnAnswersNothingButItsLoss) {
    simdi::Joystick lost;
    lost.lostFromFrame = 10;
    simdi::AddJoystick(lost);
    // The last frame before the loss. The device is opened and the effect started while the
    // joystick still answers.
    simdi::SetFrame(9);
    IDirectInput8A* di = Create();
    IDirectInputDevice8A* device = OpenDevice(di);
    ConstantForce push(2500);
    IDirectInputEffect* effect = nullptr;
    ASSERT_EQ(device->CreateEffect(GUID_ConstantForce, &push.params, &effect, nullptr), DI_OK);
    ASSERT_EQ(effect->Start(1, 0), DI_OK);

    simdi::SetFrame(10);
    push.force.lMagnitude = 9000;
    // The loss begins with frame 10 itself. The new magnitude of 9000 is refused and must not
    // appear in the levels below.
    EXPECT_EQ(effect->SetParameters(&push.params, DIEP_TYPESPECIFICPARAMS), DIERR_INPUTLOST);
    EXPECT_EQ(effect->Stop(), DIERR_INPUTLOST);
    EXPECT_EQ(device->SendForceFeedbackCommand(DISFFC_PAUSE), DIERR_INPUTLOST);
    IDirectInputEffect* another = nullptr;
    EXPECT_EQ(device->CreateEffect(GUID_ConstantForce, &push.params, &another, nullptr),
              DIERR_INPUTLOST);
    EXPECT_EQ(another, nullptr);
    // Nothing reached the device: it holds what it was last given, and plays.
    const std::vector<simdi::EffectLevel> levels = simdi::Levels();
    ASSERT_EQ(levels.size(), 1u);
    // Still the 2500 from the creation: the refused change, stop and pause have left no trace.
    EXPECT_EQ(levels[0].magnitude, 2500);
    EXPECT_TRUE(levels[0].playing);
    EXPECT_FALSE(levels[0].paused);
    // The DirectInput itself and the reference counts still answer.
    IDirectInputDevice8A* again = nullptr;
    // A device can be created even for the lost joystick, because this call is answered by the
    // DirectInput and not by the device.
    EXPECT_EQ(di->CreateDevice(simdi::JoystickInstanceGuid(0), &again, nullptr), DI_OK);
    again->Release();
    effect->Release();
    device->Release();
    di->Release();
    EXPECT_EQ(simdi::LiveObjects(), 0u);
}

TEST_F(SimulatedDirectInput, RecordingCanBeSwitchedOffAndCarriesTheFrame) {
    simdi::AddJoystick();
    simdi::SetFrame(41);
    IDirectInput8A* di = Create();
    // Switches off the record and not the work: the AddRef still counts, which is why two Releases
    // are needed below.
    simdi::SetRecording(false);
    di->AddRef();
    simdi::SetRecording(true);
    simdi::SetFrame(42);
    di->Release();
    di->Release();
    EXPECT_THAT(simdi::Sequence(),
                ::testing::ElementsAre(Method::DirectInput8Create, Method::DirectInputRelease,
                                       Method::DirectInputRelease));
    // A call carries the frame that was set when it was made, 41 for the creation and 42 for the
    // releases.
    EXPECT_EQ(simdi::Calls()[0].frame, 41u);
    EXPECT_EQ(simdi::Calls()[1].frame, 42u);
    // The result of a Release is the count that remains. Creation and the unrecorded AddRef make
    // 2, the first Release leaves 1 and the second 0.
    EXPECT_EQ(simdi::Calls()[2].result, 0);
}

} // namespace

namespace {

TEST_F(SimulatedDirectInput, ScriptedAnswersAreGivenOnceToTheirCallAndEffect) {
    simdi::AddJoystick();
    IDirectInput8A* di = Create();
    IDirectInputDevice8A* device = OpenDevice(di);
    const ConstantForce push(2500);
    IDirectInputEffect* first = nullptr;
    IDirectInputEffect* second = nullptr;
    IDirectInputEffect* third = nullptr;
    ASSERT_EQ(device->CreateEffect(GUID_ConstantForce, &push.params, &first, nullptr), DI_OK);
    // The system headers give some results as unsigned constants.
    const auto result = [](auto code) { return static_cast<HRESULT>(code); };
    // An entry names the method, an index from zero, the answer and the state word to write.
    // Creations made before the script count too, so index 1 is the next one. For Start the index
    // picks the effect by its creation and not the how-manieth start it is.
    simdi::ScriptAnswers({
        {Method::CreateEffect, 1, result(DIERR_DEVICEFULL), 0}, // the second creation
        {Method::Start, 0, result(E_FAIL), 0},                  // the first creation's effect
        {Method::GetForceFeedbackState, 0, result(DIERR_INPUTLOST), 0x560},
    });
    EXPECT_EQ(device->CreateEffect(GUID_ConstantForce, &push.params, &second, nullptr),
              DIERR_DEVICEFULL);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(device->CreateEffect(GUID_ConstantForce, &push.params, &third, nullptr), DI_OK);
    // This effect came from the third creation, index 2, so the answer scripted for index 0 stays
    // unused until the first effect starts.
    EXPECT_EQ(third->Start(1, 0), DI_OK) << "another effect's start";
    EXPECT_EQ(first->Start(1, 0), E_FAIL);
    EXPECT_EQ(first->Start(1, 0), DI_OK) << "given once";
    // A failing state still leaves the recorded word, as the recorded caller
    // found it; the record notes only words a success wrote.
    DWORD state = 0xcdcdcdcd;
    EXPECT_EQ(device->GetForceFeedbackState(&state), DIERR_INPUTLOST);
    EXPECT_EQ(state, 0x560u);
    // The word 0x560 reached the caller, yet the record shows 0 because the call failed.
    EXPECT_EQ(simdi::CallsOf(Method::GetForceFeedbackState).back().stateWritten, 0u);
    // A new script replaces what was left of the old one.
    simdi::ScriptAnswers({{Method::Start, 2, result(E_FAIL), 0}});
    // An empty script drops the answer waiting for index 2. That index is the third effect, as the
    // refused creation counts as well, so its start below would otherwise fail.
    simdi::ScriptAnswers({});
    EXPECT_EQ(third->Start(1, 0), DI_OK);
    EXPECT_EQ(device->GetForceFeedbackState(&state), DI_OK);
    // The second creation was refused and left a null pointer, so just the first and third effects
    // are released.
    first->Release();
    third->Release();
    device->Release();
    di->Release();
}

} // namespace
