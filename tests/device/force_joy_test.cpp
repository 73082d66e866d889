// CForceJoy against the simulated DirectInput: opening, the connection
// sequence and its failures, the device-wide operations and shutdown.
#include "tests/common/case_name.h"
#include "tests/device/device_fixture.h"
#include "tests/device/failure_lines.h"

#include <gmock/gmock.h>

#include <cstring>
#include <ostream>

using device_testing::Connect;
using device_testing::DeviceFixture;
using device_testing::FailureLine;
using device_testing::FailureLineNamed;
using device_testing::kDeviceError;
using device_testing::TestWindow;
using simdi::Method;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using testing_support::operator<<;

// Drives CForceJoy through opening, connecting, device-wide operations and destruction, and
// compares its results with the calls the simulation recorded and the lines in the log. This
// fixture plugs in one default joystick; tests that need other devices start from DeviceFixture
// and add their own. InitDXInput has to come before ConnectJoy, and the device-wide operations
// work only after both. The DirectInput and device pointers and the axis count are globals shared
// with the class, so tests that check the release let the object die in an inner block first.
class ForceJoy : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        simdi::AddJoystick();
    }
};

TEST_F(ForceJoy, ConstructionOpensNothingAndPreparesTheDeviceRecord) {
    CForceJoy joy;
    EXPECT_EQ(g_pDI, nullptr);
    EXPECT_EQ(g_pDevice, nullptr);
    EXPECT_EQ(joy.m_bConnected, 0);
    // DirectInput wants dwSize filled in before GetDeviceInfo is called with the record, so the
    // constructor has to set it.
    EXPECT_EQ(joy.m_DevInst.dwSize, sizeof(DIDEVICEINSTANCEA));
    EXPECT_STREQ(joy.GetProductName(), "");
    EXPECT_EQ(joy.GetDevice(), nullptr);
    EXPECT_THAT(simdi::Calls(), IsEmpty());
}

TEST_F(ForceJoy, InitDXInputOpensDirectInput8OnTheExecutable) {
    CForceJoy joy;
    ASSERT_EQ(joy.InitDXInput(), DI_OK);
    ASSERT_NE(g_pDI, nullptr);
    const simdi::Call create = simdi::Calls().at(0);
    EXPECT_EQ(create.method, Method::DirectInput8Create);
    // The module handle of a null name is that of the running executable, not of a DLL loaded into
    // it.
    EXPECT_EQ(create.instance, reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)));
    EXPECT_EQ(create.version, static_cast<DWORD>(DIRECTINPUT_VERSION));
    EXPECT_TRUE(IsEqualGUID(create.guid, IID_IDirectInput8A));
    EXPECT_FALSE(create.outerGiven);

    IDirectInput8A* first = g_pDI;
    // A second call is refused and leaves the first interface in place. Overwriting the pointer
    // would lose the only reference through which it can be released.
    EXPECT_EQ(joy.InitDXInput(), E_FAIL);
    EXPECT_EQ(g_pDI, first);
    EXPECT_EQ(simdi::CountCalls(Method::DirectInput8Create), 1u);
    EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(ForceJoy, InitDXInputFailureIsLoggedAndPassedBack) {
    // The fault has to be queued before InitDXInput, which makes the call at once. The global
    // pointer must stay null, since other code tests it to see whether DirectInput is open.
    simdi::FailOnce(Method::DirectInput8Create, kDeviceError);
    CForceJoy joy;
    EXPECT_EQ(joy.InitDXInput(), kDeviceError);
    EXPECT_EQ(g_pDI, nullptr);
    EXPECT_THAT(Log(), ElementsAre("***** CForceJoy::InitDXInput(); FAILED"));
}

TEST_F(ForceJoy, ConnectJoyOpensSetsUpAndAcquiresTheJoystick) {
    simdi::JoystickAt(0).productName = "Sidewinder-like Stick";
    CForceJoy joy;
    ASSERT_EQ(joy.InitDXInput(), DI_OK);
    EXPECT_EQ(joy.ConnectJoy(TestWindow(), 0), DI_OK);
    EXPECT_EQ(joy.m_bConnected, 1);
    EXPECT_EQ(joy.GetDevice(), g_pDevice);
    EXPECT_STREQ(joy.GetProductName(), "Sidewinder-like Stick");
    EXPECT_EQ(g_dwNumForceFeedbackAxis, 2u);
    EXPECT_THAT(Log(), IsEmpty());

    // The order matters: DirectInput takes the data format, the cooperative level and the
    // auto-centre property only while the device is not acquired, so Acquire comes last. The one
    // SetProperty call is for auto-centring; the gain is set by a separate operation.
    EXPECT_THAT(simdi::Sequence(),
                ElementsAre(Method::DirectInput8Create, Method::EnumDevices, Method::CreateDevice,
                            Method::SetDataFormat, Method::SetCooperativeLevel, Method::SetProperty,
                            Method::EnumObjects, Method::GetDeviceInfo, Method::Acquire));
    // The indexes follow the sequence above: 0 is DirectInput8Create, 1 is EnumDevices, and so on
    // up to 8 for Acquire.
    const std::vector<simdi::Call>& calls = simdi::Calls();
    EXPECT_EQ(calls[1].deviceClass, static_cast<DWORD>(DI8DEVCLASS_GAMECTRL));
    EXPECT_EQ(calls[1].flags, static_cast<DWORD>(DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK));
    EXPECT_EQ(calls[1].context, 0u);
    EXPECT_TRUE(IsEqualGUID(calls[2].guid, simdi::JoystickInstanceGuid(0)));
    EXPECT_FALSE(calls[2].outerGiven);
    // The size that goes with option 0, passed to ConnectJoy above; option 1 would give 272.
    EXPECT_EQ(calls[3].dataSize, 80u);
    EXPECT_EQ(calls[4].window, TestWindow());
    EXPECT_EQ(calls[4].flags, 9u);
    EXPECT_EQ(calls[5].property, 9u);
    EXPECT_EQ(calls[5].propertyHeader.dwSize, sizeof(DIPROPDWORD));
    EXPECT_EQ(calls[5].propertyHeader.dwHeaderSize, sizeof(DIPROPHEADER));
    // With DIPH_DEVICE the property concerns the whole device, and DirectInput then requires dwObj
    // to be 0.
    EXPECT_EQ(calls[5].propertyHeader.dwObj, 0u);
    EXPECT_EQ(calls[5].propertyHeader.dwHow, static_cast<DWORD>(DIPH_DEVICE));
    EXPECT_EQ(calls[5].propertyData, static_cast<DWORD>(DIPROPAUTOCENTER_OFF));
    EXPECT_EQ(calls[6].flags, static_cast<DWORD>(DIDFT_AXIS));
    // The counter's address travels as the context of the axis enumeration, which is how the count
    // reaches the global checked above.
    EXPECT_EQ(calls[6].context, reinterpret_cast<std::uintptr_t>(&g_dwNumForceFeedbackAxis));
    for (const simdi::Call& call : calls) {
        EXPECT_EQ(call.result, DI_OK) << simdi::Describe(call);
    }
}

TEST_F(ForceJoy, AlreadyAcquiredDeviceConnectsWithItsSFalse) {
    // FailOnce can inject any result, here a success code. S_FALSE from Acquire means the device
    // was already acquired, so the connection must count as made and the code must come back as it
    // is, not turned into DI_OK.
    simdi::FailOnce(Method::Acquire, S_FALSE);
    CForceJoy joy;
    ASSERT_EQ(joy.InitDXInput(), DI_OK);
    EXPECT_EQ(joy.ConnectJoy(TestWindow(), 0), S_FALSE);
    EXPECT_EQ(joy.m_bConnected, 1);
}

TEST_F(ForceJoy, SecondConnectJoyIsRefusedWithoutEnumerating) {
    CForceJoy joy;
    ASSERT_TRUE(Connect(joy));
    // Forgets the calls of the first connection, so that the empty list below speaks for the
    // second attempt alone.
    simdi::ClearCalls();
    EXPECT_EQ(joy.ConnectJoy(TestWindow(), 0), E_FAIL);
    EXPECT_THAT(simdi::Calls(), IsEmpty());
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_EQ(joy.m_bConnected, 1);
}

// ---- the failure table of ConnectJoy ---------------------------------------

struct ConnectFailure {
    const char* name;
    const char* failure;                  // the row of kFailureLines: the call made to fail
    // Empty unless a lower operation logs first: Acquire writes its own line before ConnectJoy
    // adds the one from the table.
    std::vector<std::string> linesBefore; // written before the row's line
};

class ForceJoyConnectFailure : public ForceJoy,
                               public ::testing::WithParamInterface<ConnectFailure> {};

// One setup step fails for each row. The inner block ends the object's life before the release
// checks, because the destructor does the releasing.
TEST_P(ForceJoyConnectFailure, WritesItsLineReturnsTheResultAndStaysUnconnected) {
    const ConnectFailure& c = GetParam();
    const FailureLine& failure = FailureLineNamed(c.failure);
    std::vector<std::string> lines = c.linesBefore;
    lines.push_back(failure.line);
    {
        CForceJoy joy;
        ASSERT_EQ(joy.InitDXInput(), DI_OK);
        // Each of these rows names the first call of its method, so a single queued fault hits the
        // right one. For SetProperty that is the auto-centre call.
        simdi::FailOnce(failure.method, kDeviceError);
        EXPECT_EQ(joy.ConnectJoy(TestWindow(), 0), kDeviceError);
        EXPECT_EQ(joy.m_bConnected, 0);
        EXPECT_EQ(Log(), lines);

        // Not connected: the device-wide operations are refused silently.
        simdi::ClearCalls();
        DWORD state = 0;
        EXPECT_EQ(joy.PauseAll(), E_FAIL);
        EXPECT_EQ(joy.State(&state), E_FAIL);
        EXPECT_THAT(simdi::Calls(), IsEmpty());
    }
    // Whatever was obtained is released, and nothing unacquired.
    EXPECT_EQ(simdi::CountCalls(Method::Unacquire), 0u);
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_THAT(simdi::Violations(), IsEmpty());
}

// CreateDevice is left out because its failure does not come back unchanged: the search moves on
// and ends in E_FAIL, as the next table shows. GetDeviceInfo is left out because its failure does
// not stop the connection.
INSTANTIATE_TEST_SUITE_P(
    Steps, ForceJoyConnectFailure,
    ::testing::Values(ConnectFailure{"EnumDevices", "EnumDevices", {}},
                      ConnectFailure{"SetDataFormat", "SetDataFormat", {}},
                      ConnectFailure{"SetCooperativeLevel", "SetCooperativeLevel", {}},
                      ConnectFailure{"SetProperty", "SetPropertyAutoCenter", {}},
                      ConnectFailure{"EnumObjects", "EnumObjects", {}},
                      ConnectFailure{
                          "Acquire", "Acquire", {"***** CForceJoy::Acquire( ); FAILED"}}),
    testing_support::CaseName());

struct NoDeviceCase {
    const char* name;
    int joysticks;
    bool forceFeedback;
    HRESULT createDeviceResult;
};

class ForceJoyNoDevice : public DeviceFixture,
                         public ::testing::WithParamInterface<NoDeviceCase> {};

// Three ways to end up without a device give the same result and the same line. The caller gets
// E_FAIL even when CreateDevice gave a more specific code.
TEST_P(ForceJoyNoDevice, ReportsNoForceFeedbackDevice) {
    const NoDeviceCase& c = GetParam();
    for (int i = 0; i < c.joysticks; ++i) {
        simdi::Joystick joystick;
        joystick.forceFeedback = c.forceFeedback;
        joystick.createDeviceResult = c.createDeviceResult;
        simdi::AddJoystick(joystick);
    }
    {
        CForceJoy joy;
        ASSERT_EQ(joy.InitDXInput(), DI_OK);
        EXPECT_EQ(joy.ConnectJoy(TestWindow(), 0), E_FAIL);
        EXPECT_EQ(joy.m_bConnected, 0);
        EXPECT_EQ(g_pDevice, nullptr);
        EXPECT_THAT(Log(), ElementsAre("***** NO FF Device found !"));
        // Joysticks without force feedback are filtered out by the enumeration flags, so none is
        // tried. Of two that have it but refuse to open, both are tried, giving 2 calls.
        EXPECT_EQ(simdi::CountCalls(Method::CreateDevice),
                  c.forceFeedback ? static_cast<std::size_t>(c.joysticks) : 0u);
    }
    EXPECT_EQ(simdi::LiveObjects(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceJoyNoDevice,
                         ::testing::Values(NoDeviceCase{"NoJoystick", 0, true, DI_OK},
                                           NoDeviceCase{"NoForceFeedback", 2, false, DI_OK},
                                           NoDeviceCase{"CreateDeviceRefusesBoth", 2, true,
                                                        DIERR_DEVICENOTREG}),
                         testing_support::CaseName());

// Of three joysticks the first refuses, the second opens and the third must not be touched, which
// makes two creations. The refusal leaves no line in the log because the search succeeded in the
// end.
TEST_F(DeviceFixture, OpensTheFirstDeviceThatCanBeCreated) {
    simdi::Joystick refused;
    refused.createDeviceResult = DIERR_DEVICENOTREG;
    simdi::AddJoystick(refused);
    simdi::Joystick second;
    second.productName = "Second";
    simdi::AddJoystick(second);
    simdi::AddJoystick();
    CForceJoy joy;
    ASSERT_TRUE(Connect(joy));
    const std::vector<simdi::Call> creations = simdi::CallsOf(Method::CreateDevice);
    ASSERT_EQ(creations.size(), 2u);
    EXPECT_EQ(creations[0].result, DIERR_DEVICENOTREG);
    EXPECT_TRUE(IsEqualGUID(creations[1].guid, simdi::JoystickInstanceGuid(1)));
    EXPECT_STREQ(joy.GetProductName(), "Second");
    EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(DeviceFixture, OnlyTheFirstOfTwoCreatableDevicesIsOpened) {
    simdi::AddJoystick();
    simdi::AddJoystick();
    CForceJoy joy;
    ASSERT_TRUE(Connect(joy));
    // The enumeration has to stop after a success; a second device would replace the pointer to
    // the first.
    EXPECT_EQ(simdi::CountCalls(Method::CreateDevice), 1u);
}

// ---- actuated axes and data format -----------------------------------------

struct AxesCase {
    DWORD actuated;
    DWORD counted;
    bool warns;
};

// These rows have no name field, so this text is what a failing test prints to tell them apart.
std::ostream& operator<<(std::ostream& out, const AxesCase& c) {
    return out << c.actuated << " actuated";
}

class ForceJoyAxes : public DeviceFixture, public ::testing::WithParamInterface<AxesCase> {};

TEST_P(ForceJoyAxes, CountsActuatedAxesUpToTwo) {
    simdi::Joystick joystick;
    // Four axes in total, so that the largest row, with three actuated, still leaves one without
    // an actuator.
    joystick.axes = 4;
    joystick.actuatedAxes = GetParam().actuated;
    simdi::AddJoystick(joystick);
    CForceJoy joy;
    // Too few actuated axes is only a warning: the connection succeeds even with a count of 0.
    ASSERT_TRUE(Connect(joy));
    EXPECT_EQ(joy.m_bConnected, 1);
    EXPECT_EQ(g_dwNumForceFeedbackAxis, GetParam().counted);
    if (GetParam().warns) {
        EXPECT_THAT(Log(), ElementsAre("**** g_dwNumForceFeedbackAxis < 2 !"));
    } else {
        EXPECT_THAT(Log(), IsEmpty());
    }
}

// The count stops at two, so three actuated axes are counted as 2 and give no warning.
INSTANTIATE_TEST_SUITE_P(Counts, ForceJoyAxes,
                         ::testing::Values(AxesCase{0, 0, true}, AxesCase{1, 1, true},
                                           AxesCase{2, 2, false}, AxesCase{3, 2, false}));

struct FormatCase {
    DWORD useJoystickState;
    DWORD dataSize;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
    return out << "UseJoystickState " << c.useJoystickState;
}

class ForceJoyFormat : public ForceJoy, public ::testing::WithParamInterface<FormatCase> {};

// Only the exact value 1 selects the larger format. The value 2, and 0xFFFFFFFF, which is -1 as a
// DWORD, get the same 80 bytes as 0, although the plug-in's log reports such values as 1.
TEST_P(ForceJoyFormat, OptionOneSelectsTheSecondJoystickFormat) {
    CForceJoy joy;
    ASSERT_TRUE(Connect(joy, GetParam().useJoystickState));
    const std::vector<simdi::Call> formats = simdi::CallsOf(Method::SetDataFormat);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].dataSize, GetParam().dataSize);
}

INSTANTIATE_TEST_SUITE_P(Options, ForceJoyFormat,
                         ::testing::Values(FormatCase{0, 80}, FormatCase{1, 272}, FormatCase{2, 80},
                                           FormatCase{0xFFFFFFFFu, 80}));

// ---- product names ----------------------------------------------------------

struct NameCase {
    const char* name;
    std::string productName;
    // When false, the simulated device fills the whole field and writes no terminator.
    bool terminated;
    std::string expected;
};

class ForceJoyProductName : public DeviceFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ForceJoyProductName, IsAlwaysTerminatedWithinItsField) {
    simdi::Joystick joystick;
    joystick.productName = GetParam().productName;
    joystick.terminatedProductName = GetParam().terminated;
    simdi::AddJoystick(joystick);
    CForceJoy joy;
    ASSERT_TRUE(Connect(joy));
    // The search is bounded by the field, so it is valid even without a terminator. It must stop
    // the test on failure, because the comparison below reads up to the first null character.
    ASSERT_NE(std::memchr(joy.GetProductName(), '\0', sizeof joy.m_DevInst.tszProductName),
              nullptr);
    EXPECT_EQ(std::string(joy.GetProductName()), GetParam().expected);
}

// The field holds 260 characters, one of them for the terminator. A name of 259 fits whole, 300
// are cut to 259, and a field filled with c to its end loses its last character.
INSTANTIATE_TEST_SUITE_P(
    Names, ForceJoyProductName,
    ::testing::Values(NameCase{"Short", "Stick", true, "Stick"},
                      NameCase{"Longest", std::string(259, 'a'), true, std::string(259, 'a')},
                      NameCase{"TooLong", std::string(300, 'b'), true, std::string(259, 'b')},
                      NameCase{"Unterminated", "c", false, std::string(259, 'c')}),
    testing_support::CaseName());

// ---- device-wide operations -------------------------------------------------

struct Operation {
    const char* name;
    // A plain function pointer, so that operations with different parameters fit one table; the
    // lambdas can convert to it only because they capture nothing.
    HRESULT (*run)(CForceJoy&);
    Method method;
    // For State this is 0 and is not compared with anything.
    DWORD argument;      // the command, or the gain given
    const char* failure; // the row of kFailureLines with the line its failure writes
};

// Receives the word State writes. It has to be a global because the lambda in the table cannot
// capture a local.
DWORD g_stateWord = 0;

const Operation kOperations[] = {
    {"PauseAll", [](CForceJoy& j) { return j.PauseAll(); }, Method::SendForceFeedbackCommand,
     DISFFC_PAUSE, "CommandPause"},
    {"ResumeAll", [](CForceJoy& j) { return j.ResumeAll(); }, Method::SendForceFeedbackCommand,
     DISFFC_CONTINUE, "CommandContinue"},
    {"Reset", [](CForceJoy& j) { return j.Reset(); }, Method::SendForceFeedbackCommand,
     DISFFC_RESET, "CommandReset"},
    {"SetUserGain", [](CForceJoy& j) { return j.SetUserGain(7500); }, Method::SetProperty, 7500,
     "SetPropertyGain"},
    {"State", [](CForceJoy& j) { return j.State(&g_stateWord); }, Method::GetForceFeedbackState, 0,
     "GetForceFeedbackState"},
};

class ForceJoyOperation : public ForceJoy, public ::testing::WithParamInterface<Operation> {};

// Tried twice, first with nothing open and then with DirectInput open but no device connected. The
// one recorded call comes from InitDXInput, so neither attempt reached a device.
TEST_P(ForceJoyOperation, IsRefusedSilentlyBeforeConnecting) {
    CForceJoy joy;
    EXPECT_EQ(GetParam().run(joy), E_FAIL);
    ASSERT_EQ(joy.InitDXInput(), DI_OK);
    EXPECT_EQ(GetParam().run(joy), E_FAIL);
    EXPECT_EQ(simdi::Calls().size(), 1u) << "only DirectInput8Create";
    EXPECT_THAT(Log(), IsEmpty());
}

TEST_P(ForceJoyOperation, MakesOneDeviceCallWhenConnected) {
    CForceJoy joy;
    ASSERT_TRUE(Connect(joy));
    simdi::ClearCalls();
    EXPECT_EQ(GetParam().run(joy), DI_OK);
    ASSERT_EQ(simdi::Calls().size(), 1u);
    const simdi::Call& call = simdi::Calls()[0];
    EXPECT_EQ(call.method, GetParam().method);
    // The argument shows up in a different place for each method: a command arrives as flags, a
    // gain as property data. State carries none, so for it the method alone is checked.
    if (GetParam().method == Method::SendForceFeedbackCommand) {
        EXPECT_EQ(call.flags, GetParam().argument);
    } else if (GetParam().method == Method::SetProperty) {
        EXPECT_EQ(call.property, 7u);
        EXPECT_EQ(call.propertyData, GetParam().argument);
        EXPECT_EQ(call.propertyHeader.dwSize, sizeof(DIPROPDWORD));
        EXPECT_EQ(call.propertyHeader.dwHeaderSize, sizeof(DIPROPHEADER));
        EXPECT_EQ(call.propertyHeader.dwObj, 0u);
        EXPECT_EQ(call.propertyHeader.dwHow, static_cast<DWORD>(DIPH_DEVICE));
    }
    EXPECT_THAT(Log(), IsEmpty());
}

TEST_P(ForceJoyOperation, FailureWritesItsLineAndPassesTheResultBack) {
    CForceJoy joy;
    ASSERT_TRUE(Connect(joy));
    // Queued only after connecting. ConnectJoy makes a SetProperty call of its own, which would
    // otherwise use up the fault meant for SetUserGain.
    simdi::FailOnce(GetParam().method, kDeviceError);
    EXPECT_EQ(GetParam().run(joy), kDeviceError);
    EXPECT_THAT(Log(), ElementsAre(FailureLineNamed(GetParam().failure).line));
    // A failed operation does not end the connection; later ones may still be tried.
    EXPECT_EQ(joy.m_bConnected, 1);
}

INSTANTIATE_TEST_SUITE_P(Operations, ForceJoyOperation, ::testing::ValuesIn(kOperations),
                         testing_support::CaseName());

struct StateCase {
    const char* name;
    HRESULT deviceResult;
    // False for E_FAIL although it is a failure: State passes that code back without a line.
    bool logs;
};

class ForceJoyState : public ForceJoy, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ForceJoyState, PassesTheDevicesResultThrough) {
    const DWORD word = DIGFFS_ACTUATORSOFF | DIGFFS_POWERON;
    simdi::JoystickAt(0).forceFeedbackState = word;
    simdi::JoystickAt(0).forceFeedbackStateResult = GetParam().deviceResult;
    CForceJoy joy;
    ASSERT_TRUE(Connect(joy));
    // A filler that differs from the expected word, so that a state left unwritten shows. On
    // failure the content is not checked.
    DWORD state = 0xCDCDCDCDu;
    EXPECT_EQ(joy.State(&state), GetParam().deviceResult);
    if (SUCCEEDED(GetParam().deviceResult)) {
        EXPECT_EQ(state, word);
    }
    if (GetParam().logs) {
        EXPECT_THAT(Log(), ElementsAre("***** CForceJoy::State( ); FAILED"));
    } else {
        EXPECT_THAT(Log(), IsEmpty());
    }
}

// DI_OK and E_FAIL leave the log empty, while the other two failures write the line. All four
// codes come back unchanged.
INSTANTIATE_TEST_SUITE_P(Results, ForceJoyState,
                         ::testing::Values(StateCase{"Ok", DI_OK, false},
                                           StateCase{"Fail", E_FAIL, false},
                                           StateCase{"NotImplemented", E_NOTIMPL, true},
                                           StateCase{"InputLost", DIERR_INPUTLOST, true}),
                         testing_support::CaseName());

// Unlike the device-wide operations, Acquire is not silent when there is no device. The same line
// precedes ConnectJoy's own when acquiring fails there.
TEST_F(ForceJoy, AcquireWithoutDeviceWritesItsLine) {
    CForceJoy joy;
    EXPECT_EQ(joy.Acquire(), E_FAIL);
    EXPECT_THAT(Log(), ElementsAre("***** CForceJoy::Acquire( ); FAILED"));
}

// ---- disconnecting and shutdown ---------------------------------------------

TEST_F(ForceJoy, DisconnectJoyUnacquiresAndClearsTheFlagEvenWhenThatFails) {
    CForceJoy joy;
    ASSERT_TRUE(Connect(joy));
    // Even a failed Unacquire ends the connection: the flag is cleared, so the second
    // DisconnectJoy below is refused with E_FAIL and makes no call.
    simdi::FailOnce(Method::Unacquire, kDeviceError);
    EXPECT_EQ(joy.DisconnectJoy(), kDeviceError);
    EXPECT_EQ(joy.m_bConnected, 0);
    EXPECT_THAT(Log(), ElementsAre("***** CForceJoy::DisconnectJoy( ) FAILED"));
    simdi::ClearCalls();
    EXPECT_EQ(joy.DisconnectJoy(), E_FAIL);
    EXPECT_EQ(joy.PauseAll(), E_FAIL);
    EXPECT_THAT(simdi::Calls(), IsEmpty());
}

TEST_F(ForceJoy, ShutdownResetsUnacquiresReleasesTheDeviceThenDirectInput) {
    {
        CForceJoy joy;
        ASSERT_TRUE(Connect(joy));
        simdi::ClearCalls();
        // Reset is the caller's step and has to come while the device is still connected. The
        // other three calls in the sequence are made by the destructor.
        EXPECT_EQ(joy.Reset(), DI_OK);
    }
    // The device is released before the DirectInput object that created it, and unacquired before
    // either.
    EXPECT_THAT(simdi::Sequence(), ElementsAre(Method::SendForceFeedbackCommand, Method::Unacquire,
                                               Method::DeviceRelease, Method::DirectInputRelease));
    EXPECT_EQ(g_pDI, nullptr);
    EXPECT_EQ(g_pDevice, nullptr);
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_THAT(simdi::Violations(), IsEmpty());
    EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(ForceJoy, DeletingAnUnconnectedObjectReleasesWithoutUnacquiring) {
    {
        CForceJoy joy;
        ASSERT_EQ(joy.InitDXInput(), DI_OK);
        // By this step CreateDevice has succeeded but Acquire has not been reached, so there is a
        // device to release and none to unacquire.
        simdi::FailOnce(Method::SetCooperativeLevel, kDeviceError);
        ASSERT_EQ(joy.ConnectJoy(TestWindow(), 0), kDeviceError);
        simdi::ClearCalls();
    }
    EXPECT_THAT(simdi::Sequence(), ElementsAre(Method::DeviceRelease, Method::DirectInputRelease));
    EXPECT_EQ(simdi::LiveObjects(), 0u);
}

// With neither interface obtained, the destructor must cope with both pointers being null.
TEST_F(ForceJoy, DeletingAFreshObjectCallsNothing) {
    { CForceJoy joy; }
    EXPECT_THAT(simdi::Calls(), IsEmpty());
}

} // namespace
