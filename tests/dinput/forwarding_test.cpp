// Forwarding: the simulated DirectInput passing every call on to another one
// (here itself, standing in as the system's) records what it records when it
// simulates, and keeps the real objects out of the caller's hands.
#include "sim/dinput/simdi.h"
#include "tests/dinput/constant_force.h"
#include "tests/dinput/same_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using simdi::Method;

namespace {

// A made-up handle, since these tests open no window of their own.
HWND const kWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234));

// The context of the enumeration: directInput goes in and must be set beforehand, device comes out
// and stays null if no creation succeeds.
struct Opened {
    IDirectInput8A* directInput = nullptr;
    IDirectInputDevice8A* device = nullptr;
};

// Stops at the first joystick whose device could be created and goes on to the next after a
// failure, so the caller has to check the device for null.
BOOL CALLBACK OpenFirst(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
    auto* opened = static_cast<Opened*>(context);
    // A call from inside the enumeration, recorded after it.
    return SUCCEEDED(
               opened->directInput->CreateDevice(instance->guidInstance, &opened->device, nullptr))
               ? DIENUM_STOP
               : DIENUM_CONTINUE;
}

BOOL CALLBACK CountObject(LPCDIDEVICEOBJECTINSTANCEA, LPVOID context) {
    ++*static_cast<int*>(context);
    return DIENUM_CONTINUE;
}

// Every method the record describes, on one joystick, from creation to the
// last Release, including calls that fail and a call after the last Release.
void UseEveryMethod() {
    // The fatal assertions below leave only this function, not the test that called it. A run cut
    // short therefore also shows up as a shorter or different record.
    void* out = nullptr;
    ASSERT_EQ(
        DirectInput8Create(GetModuleHandleA(nullptr), 0x0800, IID_IDirectInput8A, &out, nullptr),
        DI_OK);
    Opened opened;
    opened.directInput = static_cast<IDirectInput8A*>(out);
    IDirectInput8A* di = opened.directInput;
    void* same = nullptr;
    // A successful QueryInterface adds a reference. The Release that follows gives it back, and
    // the DirectInput stays alive on the reference from its creation.
    EXPECT_EQ(di->QueryInterface(IID_IUnknown, &same), DI_OK);
    EXPECT_EQ(same, di);
    di->Release();
    EXPECT_EQ(di->EnumDevices(DI8DEVCLASS_GAMECTRL, OpenFirst, &opened,
                              DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK),
              DI_OK);
    IDirectInputDevice8A* device = opened.device;
    ASSERT_NE(device, nullptr);

    EXPECT_EQ(device->Acquire(), DIERR_INVALIDPARAM); // no data format yet
    // The data format and the cooperative level have to be set before the device is acquired, so
    // the second Acquire comes after both.
    device->SetDataFormat(&c_dfDIJoystick2);
    device->SetCooperativeLevel(kWindow, DISCL_EXCLUSIVE | DISCL_BACKGROUND);
    device->Acquire();
    DIPROPDWORD gain{};
    gain.diph.dwSize = sizeof gain;
    gain.diph.dwHeaderSize = sizeof gain.diph;
    gain.diph.dwHow = DIPH_DEVICE;
    gain.dwData = 6000;
    device->SetProperty(DIPROP_FFGAIN, &gain.diph);
    // Cleared first, so that the 6000 found afterwards must have been written by GetProperty and
    // is not left over from the call before.
    gain.dwData = 0;
    device->GetProperty(DIPROP_FFGAIN, &gain.diph);
    EXPECT_EQ(gain.dwData, 6000u);
    DIDEVICEINSTANCEA info{};
    info.dwSize = sizeof info;
    device->GetDeviceInfo(&info);
    int objects = 0;
    device->EnumObjects(CountObject, &objects, DIDFT_AXIS | DIDFT_FFACTUATOR);
    EXPECT_GT(objects, 0);
    DWORD state = 0;
    device->GetForceFeedbackState(&state);

    ConstantForce push(2500);
    IDirectInputEffect* effect = nullptr;
    ASSERT_EQ(device->CreateEffect(GUID_ConstantForce, &push.params, &effect, nullptr), DI_OK);
    // The description points at push.force, so changing the magnitude there is enough. The flags
    // pass on just the type-specific part and start the effect in the same call.
    push.force.lMagnitude = -4000;
    effect->SetParameters(&push.params, DIEP_TYPESPECIFICPARAMS | DIEP_START);
    effect->Start(INFINITE, 0);
    DWORD status = 0;
    effect->GetEffectStatus(&status);
    EXPECT_EQ(status, static_cast<DWORD>(DIEGES_PLAYING));
    // Zeroed so that -4000 can only come back from the effect itself.
    push.force.lMagnitude = 0;
    effect->GetParameters(&push.params, DIEP_TYPESPECIFICPARAMS);
    EXPECT_EQ(push.force.lMagnitude, -4000);
    GUID type{};
    effect->GetEffectGuid(&type);
    effect->Stop();
    effect->Unload();
    effect->Download();
    EXPECT_EQ(effect->Escape(nullptr), E_NOTIMPL);
    device->SendForceFeedbackCommand(DISFFC_PAUSE);
    device->SendForceFeedbackCommand(DISFFC_RESET);
    // Released from the inside out, effect, device, then DirectInput: a device released while its
    // effect is alive would be recorded as a violation.
    effect->Release();
    device->Unacquire();
    device->Release();
    di->Release();
    // After the last Release: a violation, not a call on a freed object.
    EXPECT_EQ(device->Acquire(), DIERR_NOTINITIALIZED);
}

class Forwarding : public ::testing::Test {
protected:
    void SetUp() override { simdi::Reset(); }
    void TearDown() override { simdi::Reset(); }
};

TEST_F(Forwarding, RecordsEveryCallAsTheSimulatedDirectInputDoes) {
    simdi::AddJoystick();
    UseEveryMethod();
    // Copied out, because the Reset before the second run empties the record.
    const std::vector<simdi::Call> simulated = simdi::Calls();
    const std::size_t simulatedViolations = simdi::Violations().size();

    simdi::Reset();
    simdi::AddJoystick();
    // The target is the simulation's own entry point, so the second run meets the same answers as
    // the first, one layer further down.
    simdi::ForwardTo(simdi::SimulatedDirectInput8Create());
    UseEveryMethod();
    EXPECT_TRUE(dinput_test::SameCalls(simulated, simdi::Calls()));
    // Only the number of violations is compared. Their texts name objects by number, and
    // forwarding numbers a real object besides its wrapper.
    EXPECT_EQ(simdi::Violations().size(), simulatedViolations);
    EXPECT_EQ(simdi::LiveObjects(), 0u);
}

TEST_F(Forwarding, HandsOutItsWrappersAndReportsWhatTheRealDeviceAccepted) {
    simdi::AddJoystick();
    simdi::ForwardTo(simdi::SimulatedDirectInput8Create());
    void* out = nullptr;
    ASSERT_EQ(
        DirectInput8Create(GetModuleHandleA(nullptr), 0x0800, IID_IDirectInput8A, &out, nullptr),
        DI_OK);
    auto* di = static_cast<IDirectInput8A*>(out);
    // Two objects, the real one and then the wrapper, which the caller holds
    // and the record names.
    ASSERT_EQ(simdi::Objects().size(), 2u);
    ASSERT_EQ(simdi::Calls().size(), 1u);
    // The real DirectInput is made first and the wrapper after it, so the last object in the list
    // is the one the record must name.
    EXPECT_EQ(simdi::Calls()[0].created, simdi::Objects().back().id);
    IDirectInputDevice8A* device = nullptr;
    ASSERT_EQ(di->CreateDevice(simdi::JoystickInstanceGuid(0), &device, nullptr), DI_OK);
    device->SetDataFormat(&c_dfDIJoystick);
    device->SetCooperativeLevel(kWindow, DISCL_EXCLUSIVE | DISCL_BACKGROUND);
    device->Acquire();

    ConstantForce push(1500);
    IDirectInputEffect* effect = nullptr;
    ASSERT_EQ(device->CreateEffect(GUID_ConstantForce, &push.params, &effect, nullptr), DI_OK);
    effect->Start(1, 0);
    device->SendForceFeedbackCommand(DISFFC_PAUSE);

    // The real effect lives in this same simulation beside its wrapper, so the levels are filtered
    // by the number the record gave to the caller's effect.
    const simdi::ObjectId wrapper = simdi::CallsOf(Method::CreateEffect).at(0).created;
    std::vector<simdi::EffectLevel> wrapped;
    for (const simdi::EffectLevel& level : simdi::Levels()) {
        if (level.effect == wrapper) {
            wrapped.push_back(level);
        }
    }
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(wrapped[0].magnitude, 1500);
    EXPECT_TRUE(wrapped[0].playing);
    // Pausing does not end the effect: it counts as playing and paused at once.
    EXPECT_TRUE(wrapped[0].paused);

    effect->Release();
    device->Release();
    di->Release();
    // The caller released just the wrappers, so a count of zero shows that the real objects went
    // with them.
    EXPECT_EQ(simdi::LiveObjects(), 0u);
}

// On Windows the entry point must come from the system's library and differ from the simulated
// one. Elsewhere the answer is null with a reason in error.
TEST(SystemDirectInput, IsLoadedFromTheSystemDirectoryOnlyWhereThereIsOne) {
    std::string path;
    std::string error;
    const simdi::DirectInput8CreateFn entry = simdi::SystemDirectInput8Create(path, error);
#ifdef _WIN32
    ASSERT_NE(entry, nullptr) << error;
    EXPECT_NE(entry, simdi::SimulatedDirectInput8Create());
    EXPECT_THAT(path, ::testing::EndsWith("\\dinput8.dll"));
#else
    EXPECT_EQ(entry, nullptr);
    EXPECT_FALSE(error.empty());
#endif
}

} // namespace
