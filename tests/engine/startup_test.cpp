// The first frame's joystick start-up: the lines it logs, what it asks of the
// device, the nine starts and the on-screen message, and each way it fails.
#include "tests/common/effect_expectations.h"
#include "tests/engine/flight_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using simdi::Method;
using standin::ShownMessage;
using ::testing::ElementsAreArray;

namespace engine_test {
namespace {

// The handle is narrowed to an int and printed as a signed decimal, the form the log lines use; in
// a 64-bit build the upper half is dropped. A null window gives "0".
std::string Handle(HWND window) {
    return std::to_string(static_cast<int>(reinterpret_cast<std::intptr_t>(window)));
}

// The first list is taken by value and extended, so shared constants such as kStartLines can be
// passed without being changed.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class JoystickStartUp : public Flight {
protected:
    // The foreground window is asked for when this is called, not when the plug-in logged it, so
    // the expectation holds only while the same window stays in front.
    std::vector<std::string> WindowLines(const std::string& title) const {
        return {"===== FullInitJoystick( ) START",
                "GetForegroundWindow( ) : " + Handle(GetForegroundWindow()),
                "GetActiveWindow( ) : " + Handle(host.window()), "GetWindowText( ) : " + title};
    }
};

// Used whole where all nine starts succeed, and filtered by the word "Inertia" where those two are
// refused, so the names in the lines matter to both tests.
const std::vector<std::string> kStartLines = {
    "g_pTaxiEff->Start(INFINITE);",       "g_pRollAccelEff->Start(INFINITE);",
    "g_pPitchAccelEff->Start(INFINITE);", "g_pXDamperEff->Start(INFINITE);",
    "g_pYDamperEff->Start(INFINITE);",    "g_pXInertiaEff->Start(INFINITE);",
    "g_pYInertiaEff->Start(INFINITE);",   "g_pXSpringEff->Start(INFINITE);",
    "g_pYSpringEff->Start(INFINITE);",
};

TEST_F(JoystickStartUp, LogsItsLinesInOrderAndNamesTheJoystick) {
    ASSERT_NE(host.window(), nullptr);
    // The logged handles depend on the host's window being in front. Checking that first makes a
    // desktop that withholds the focus show up here and not as a puzzling difference in the log.
    EXPECT_EQ(GetForegroundWindow(), host.window());
    StartUp();

    // The whole log is compared, so an extra line anywhere in the start-up fails. The order also
    // fixes the flow: window, download, the nine starts, success, the product's name, and only
    // then the aircraft's profile.
    std::vector<std::string> expected =
        Concat(InitLines(dir), WindowLines("Haptiwing stand-in host"));
    expected.push_back("===== DownloadAllEffects( ) ======");
    expected = Concat(expected, kStartLines);
    expected.push_back("===== FullInitJoystick( ) SUCCEEDED");
    expected.push_back("Simulated Force Stick");
    expected = Concat(expected, ProfileLines());
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(host.messages, (std::vector<ShownMessage>{
                                 {"Vyro_Haptiwing initialised : Simulated Force Stick", 3}}));
}

TEST_F(JoystickStartUp, OpensTheJoystickOnTheActiveWindowAndSetsTheGainFirst) {
    StartUp("[Haptiwing options]\r\nGlobalJoystickGain=7\r\n[Cessna 172]\r\nLowestSpeed=120\r\n"
            "LowestFlapSpeed=100\r\n");
    const auto cooperative = simdi::CallsOf(Method::SetCooperativeLevel);
    ASSERT_EQ(cooperative.size(), 1u);
    EXPECT_EQ(cooperative[0].window, host.window());
    // DirectInput grants force feedback only to a device acquired exclusively; the background flag
    // keeps it acquired while another window is in front.
    EXPECT_EQ(cooperative[0].flags, static_cast<DWORD>(DISCL_EXCLUSIVE | DISCL_BACKGROUND));

    // The gain of the options goes to the device before any effect exists.
    std::vector<Method> sequence = simdi::Sequence();
    // A gain of 7 in the options must arrive as 7000, on DirectInput's scale where 10000 is the
    // full gain.
    const auto gain = std::find_if(simdi::Calls().begin(), simdi::Calls().end(), [](const auto& c) {
        return c.method == Method::SetProperty && c.propertyData == 7000;
    });
    ASSERT_NE(gain, simdi::Calls().end());
    const auto firstEffect = std::find(sequence.begin(), sequence.end(), Method::CreateEffect);
    // The two positions come from different containers, Calls() and Sequence(), and are compared
    // as offsets. That works because both list the same calls in the same order.
    EXPECT_LT(gain - simdi::Calls().begin(), firstEffect - sequence.begin());
}

// Which call each effect receives from the start-up, in the order of the
// record: its creation, then its first parameters, then the nine starts.
TEST_F(JoystickStartUp, CreatesThirteenEffectsWithTheirFirstParametersAndStartsNine) {
    StartUp();
    std::vector<std::pair<Method, Effect>> calls;
    // The ids are known only once the effects exist, so the calls are matched to their effects
    // afterwards, from the complete record.
    for (const simdi::Call& call : simdi::Calls()) {
        for (int i = 0; i < kEffectCount; ++i) {
            const Effect effect = static_cast<Effect>(i);
            // A creation is a call on the device, not on the effect, so it is recognised by the id
            // it created; the later calls are recognised by the object they were made on.
            const bool onEffect =
                call.object == Id(effect) ||
                (call.method == Method::CreateEffect && call.created == Id(effect));
            // Other calls on an effect are passed over, so the plug-in may add, say, a download
            // without disturbing the expected order.
            if (onEffect &&
                (call.method == Method::CreateEffect || call.method == Method::SetParameters ||
                 call.method == Method::Start)) {
                calls.emplace_back(call.method, effect);
            }
        }
    }
    std::vector<std::pair<Method, Effect>> expected;
    for (Effect effect : expected_effects::kCreationOrder) {
        expected.emplace_back(Method::CreateEffect, effect);
    }
    for (const expected_effects::FirstParameter& parameter : expected_effects::kFirstParameters) {
        expected.emplace_back(Method::SetParameters, parameter.effect);
    }
    for (Effect effect : expected_effects::kStartOrder) {
        expected.emplace_back(Method::Start, effect);
    }
    // The same frame's mapping: standing still, no rumble.
    expected.emplace_back(Method::SetParameters, Effect::Taxi);
    EXPECT_THAT(calls, ElementsAreArray(expected));
    for (const simdi::Call& start : simdi::CallsOf(Method::Start)) {
        // Every start asks for endless repetition: these effects play until they are stopped, and
        // only their levels change in flight.
        EXPECT_EQ(start.iterations, INFINITE);
    }
}

class EffectCreation : public JoystickStartUp,
                       public ::testing::WithParamInterface<expected_effects::ExpectedEffect> {};

// The description each effect is created with: its kind, its axes, and for
// a two-axis effect the polar direction (in hundredths of a degree) that
// sets which way its force acts.
TEST_P(EffectCreation, HasItsKindAxesAndDirection) {
    StartUp();
    const expected_effects::ExpectedEffect& expected = GetParam();
    const auto creations = simdi::CallsOf(Method::CreateEffect);
    const auto creation = std::find_if(creations.begin(), creations.end(), [&](const auto& call) {
        // An id of 0 stands for an effect that was not created, and two of those would compare
        // equal, so it is excluded first.
        return call.created != 0 && call.created == Id(expected.id);
    });
    ASSERT_NE(creation, creations.end());
    EXPECT_TRUE(creation->guid == *expected.kind);
    const simdi::EffectParams& description = creation->effect;
    // Fatal on a mismatch, because the next comparison reads as many axes from the description as
    // this count says.
    ASSERT_EQ(description.cAxes, expected.axisCount);
    EXPECT_EQ(std::vector<DWORD>(description.axes, description.axes + description.cAxes),
              std::vector<DWORD>(expected.axes, expected.axes + expected.axisCount));
    // The direction's form follows from the number of axes: polar for two, Cartesian for one. The
    // axes are given as offsets into the data format in both cases.
    const bool polar = expected.axisCount == 2;
    EXPECT_EQ(description.dwFlags,
              static_cast<DWORD>(DIEFF_OBJECTOFFSETS | (polar ? DIEFF_POLAR : DIEFF_CARTESIAN)));
    // The table holds whole degrees and the device takes hundredths, so 90 in the table would have
    // to arrive as 9000. The second element stays 0, as the polar form requires.
    EXPECT_EQ(description.directions[0], expected.direction * 100);
    EXPECT_EQ(description.directions[1], 0);
    EXPECT_EQ(description.dwGain, 10000u);
    EXPECT_EQ(Level(expected.id).family, expected.family);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectCreation, ::testing::ValuesIn(expected_effects::kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

// The value a first parameter carries in its SetParameters description.
LONG ValueSent(const expected_effects::FirstParameter& parameter, const simdi::EffectParams& sent) {
    using expected_effects::Parameter;
    // Each value comes back as a LONG whatever field it was sent in, so one comparison serves all
    // parameters. The period and the dead band lie in different structures and must be read
    // through the one that fits the effect's kind.
    switch (parameter.parameter) {
    case Parameter::Magnitude:
        // Where the level lies depends on the kind of effect, so the effect itself has to be
        // passed along.
        return MagnitudeOf(parameter.effect, sent);
    case Parameter::Duration:
        return static_cast<LONG>(sent.dwDuration);
    case Parameter::Period:
        return static_cast<LONG>(simdi::TypeSpecificAs<DIPERIODIC>(sent).dwPeriod);
    case Parameter::StartDelay:
        return static_cast<LONG>(sent.dwStartDelay);
    case Parameter::DeadBand:
        return simdi::TypeSpecificAs<DICONDITION>(sent).lDeadBand;
    }
    // Reached only by a value outside the enumeration; the switch covers each named parameter
    // handled here.
    return 0;
}

// The group of parameters a SetParameters call must name for it.
DWORD FlagOf(expected_effects::Parameter parameter) {
    // Duration and start delay are fields of the effect description itself and have flags of their
    // own. Magnitude, period and dead band lie in the block specific to the effect's type and
    // share the default's flag.
    switch (parameter) {
    case expected_effects::Parameter::Duration:
        return DIEP_DURATION;
    case expected_effects::Parameter::StartDelay:
        return DIEP_STARTDELAY;
    default:
        return DIEP_TYPESPECIFICPARAMS;
    }
}

TEST_F(JoystickStartUp, SendsEachFirstParameterToItsEffectInOrder) {
    StartUp();
    std::vector<simdi::Call> sent;
    for (const simdi::Call& call : simdi::Calls()) {
        // Without this stop the taxi level sent by the mapping later in the same frame would be
        // counted as one more first parameter.
        if (call.method == Method::Start) {
            break; // the first parameters all come before the starts
        }
        if (call.method == Method::SetParameters) {
            sent.push_back(call);
        }
    }
    const auto& expected = expected_effects::kFirstParameters;
    // Fatal on a mismatch, so that the loop never reads past the end of the expected table.
    ASSERT_EQ(sent.size(), std::size(expected));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "parameter " << i << " of " << expected[i].effect);
        EXPECT_EQ(sent[i].object, Id(expected[i].effect));
        // Tested as a mask, not for equality: the call may name further groups of parameters, but
        // it must name this one, since the device ignores fields whose flag is missing.
        EXPECT_NE(sent[i].flags & FlagOf(expected[i].parameter), 0u);
        EXPECT_EQ(ValueSent(expected[i], sent[i].effect), expected[i].value);
    }
}

struct FirstLevel {
    Effect effect;
    GUID type;
    LONG magnitude;
    bool playing;
};

// Prints the effect alone; otherwise a failing case would be shown as the raw bytes of the
// structure, GUID included.
std::ostream& operator<<(std::ostream& out, const FirstLevel& c) {
    return out << c.effect;
}

class StartUpLevel : public JoystickStartUp, public ::testing::WithParamInterface<FirstLevel> {};

// This looks at the state the device ends up in after the whole first frame, whereas the test
// above follows the single calls that lead there.
TEST_P(StartUpLevel, EachEffectHoldsItsKindAndFirstLevel) {
    StartUp();
    const FirstLevel& c = GetParam();
    const simdi::EffectLevel level = Level(c.effect);
    EXPECT_TRUE(level.type == c.type);
    EXPECT_EQ(level.magnitude, c.magnitude);
    EXPECT_EQ(level.gain, 10000u);
    EXPECT_EQ(level.playing, c.playing);
}

// Nine rows are playing, the ones the start-up starts. The gear, touchdown and buffet effects wait
// for their event but already hold their level. The springs and dampers are at 0 because the
// aircraft stands still, while the inertia does not depend on airspeed and is at 7000 from the
// start.
INSTANTIATE_TEST_SUITE_P(
    Effects, StartUpLevel,
    ::testing::Values(FirstLevel{Effect::Taxi, GUID_Sine, 0, true},
                      FirstLevel{Effect::XDamper, GUID_Damper, 0, true},
                      FirstLevel{Effect::YDamper, GUID_Damper, 0, true},
                      FirstLevel{Effect::XInertia, GUID_Inertia, 7000, true},
                      FirstLevel{Effect::YInertia, GUID_Inertia, 7000, true},
                      FirstLevel{Effect::XSpring, GUID_Spring, 0, true},
                      FirstLevel{Effect::YSpring, GUID_Spring, 0, true},
                      FirstLevel{Effect::GearMove, GUID_Sine, 3000, false},
                      FirstLevel{Effect::GearLock, GUID_RampForce, 3000, false},
                      // The touchdown ramp keeps the ramp of its creation.
                      FirstLevel{Effect::TouchDown, GUID_RampForce, 10000, false},
                      FirstLevel{Effect::RollAccel, GUID_ConstantForce, 0, true},
                      FirstLevel{Effect::PitchAccel, GUID_ConstantForce, 0, true},
                      FirstLevel{Effect::Buff, GUID_SawtoothUp, 0, false}),
    [](const auto& info) { return std::string(EffectName(info.param.effect)); });

TEST_F(JoystickStartUp, TimesAndDeadBandsOfTheFirstParameters) {
    StartUp();
    // DirectInput counts time in microseconds: 600000 is 0.6 seconds, and the gear's period of
    // 25000 below makes 40 cycles a second.
    EXPECT_EQ(Level(Effect::TouchDown).duration, 600000u);
    EXPECT_EQ(Level(Effect::GearLock).duration, 300000u);
    EXPECT_EQ(Level(Effect::GearMove).period, 25000u);
    EXPECT_EQ(Level(Effect::Taxi).period, 79999u);
    EXPECT_EQ(Level(Effect::Buff).period, 100000u);
    EXPECT_EQ(Level(Effect::XSpring).deadBand, 1000);
    EXPECT_EQ(Level(Effect::YSpring).deadBand, 1000);
    // The taxi effect receives several SetParameters calls, and the delay counts only in one whose
    // flags name it, so the others are skipped.
    const auto taxiDelays = CallsOn(Effect::Taxi, Method::SetParameters);
    ASSERT_FALSE(taxiDelays.empty());
    bool delaySent = false;
    for (const simdi::Call& call : taxiDelays) {
        if ((call.flags & DIEP_STARTDELAY) != 0) {
            delaySent = true;
            EXPECT_EQ(call.effect.dwStartDelay, 500000u);
        }
    }
    // Makes sure that the loop met such a call at all; without it a delay that was never sent
    // would pass unnoticed.
    EXPECT_TRUE(delaySent);
}

// A refusal by a failure code, and one by a success code that hands back no
// effect (a driver breaking COM's rule): both are the same failure.
class JoystickRefusingInertia : public JoystickStartUp,
                                public ::testing::WithParamInterface<HRESULT> {};

TEST_P(JoystickRefusingInertia, StillStartsTheOthers) {
    // Refused by type, so the X and the Y inertia both fail, and each failure line below comes
    // twice.
    Stick().refusedEffects = {GUID_Inertia};
    Stick().refusedEffectResult = GetParam();
    StartUp();

    std::vector<std::string> expected =
        Concat(InitLines(dir), WindowLines("Haptiwing stand-in host"));
    // A refused effect does not end the start-up. Its later magnitude and start calls fail one by
    // one with a line each, and both failed starts are logged before the first successful one.
    expected =
        Concat(expected, {"***** CJoyEffect::CreateEffect(); FAILED",
                          "***** CJoyEffect::CreateEffect(); FAILED",
                          "***** CJoyEffect::ChangeMagnitude(); FAILED",
                          "***** CJoyEffect::ChangeMagnitude(); FAILED",
                          "===== DownloadAllEffects( ) ======", "***** CJoyEffect::Start(); FAILED",
                          "***** CJoyEffect::Start(); FAILED"});
    for (const std::string& line : kStartLines) {
        if (line.find("Inertia") == std::string::npos) {
            expected.push_back(line);
        }
    }
    expected = Concat(expected, {"===== FullInitJoystick( ) SUCCEEDED", "Simulated Force Stick"});
    expected = Concat(expected, ProfileLines());
    EXPECT_EQ(Log(), expected);
    // Nine starts less the two inertia effects: a start without an effect behind it never reaches
    // the device.
    EXPECT_EQ(simdi::CountCalls(Method::Start), 7u);
    EXPECT_EQ(Id(Effect::XInertia), 0u);
    EXPECT_EQ(Id(Effect::YInertia), 0u);
    // The flight goes on with the other eleven.
    host.state.airSpeed = 30.0f;
    Frame();
    // Ten times the airspeed of 30 is 300, more than 100 away from the 0 sent before, so the
    // damper must receive it.
    EXPECT_EQ(MagnitudeSent(Effect::XDamper), 300);
}

INSTANTIATE_TEST_SUITE_P(Results, JoystickRefusingInertia,
                         ::testing::Values(DIERR_DEVICENOTREG, DI_DOWNLOADSKIPPED));

TEST_F(JoystickStartUp, NoJoystickShowsTheMessageBeforeTheFailedLineAndIsNotRetried) {
    simdi::Reset();
    std::vector<std::string> logWhenShown;
    // Copies the log at the moment the message appears, the only way to see which lines were
    // written before it.
    host.onMessage = [&](const ShownMessage&) { logWhenShown = Log(); };
    StartUp();

    const std::vector<std::string> expected = Concat(
        Concat(InitLines(dir), WindowLines("Haptiwing stand-in host")),
        {"***** NO FF Device found !", "***** FullInitJoystick( ), g_pJoy->ConnectJoy( )  FAILED"});
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(host.messages, (std::vector<ShownMessage>{
                                 {"Vyro_Haptiwing ==> No compatible Joystick found !", 3}}));
    // All lines but the last: the message is shown after "NO FF Device found" and before the line
    // that reports the failed start-up.
    EXPECT_EQ(logWhenShown, std::vector<std::string>(expected.begin(), expected.end() - 1));
    // The failure ends the frame early, before the aircraft is even asked for, which is also why
    // no profile lines appear in the log.
    EXPECT_EQ(host.slotCalls[host_slot::kGetUserAircraft], 0);

    // Later frames, running or not, neither retry nor touch the device.
    simdi::AddJoystick();
    Frames(3);
    host.state.paused = true;
    Frames(2);
    // Not even a pause command is sent for the paused frames, and the joystick added meanwhile
    // stays unnoticed: one failed attempt settles it for this load.
    EXPECT_TRUE(simdi::Calls().empty());
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectSpeed], 0);
}

TEST_F(JoystickStartUp, NoActiveWindowStopsBeforeDirectInput) {
    host.CloseWindow();
    StartUp();
    // The lines stop after the empty title: a null window ends the start-up before the device is
    // looked for. Unlike a missing joystick, this failure is only logged and shows no message.
    EXPECT_EQ(Log(), Concat(InitLines(dir),
                            {"===== FullInitJoystick( ) START", "GetForegroundWindow( ) : 0",
                             "GetActiveWindow( ) : 0",
                             "GetWindowText( ) : ", "***** FullInitJoystick( ) hWnd == NULL"}));
    EXPECT_EQ(simdi::CountCalls(Method::DirectInput8Create), 0u);
    EXPECT_TRUE(host.messages.empty());
    Frames(2);
    // The attempt is not repeated in later frames either.
    EXPECT_EQ(simdi::CountCalls(Method::DirectInput8Create), 0u);
}

TEST_F(JoystickStartUp, StartsOnTheFirstFrameEvenWhileTheHostIsPaused) {
    host.state.paused = true;
    StartUp();
    // Setting up the effects does not depend on a running situation, so all thirteen exist before
    // the pause below is sent.
    EXPECT_EQ(simdi::CountCalls(Method::CreateEffect), 13u);
    // Not running: the device is paused at once and nothing is sampled.
    EXPECT_EQ(Commands(), std::vector<DWORD>{DISFFC_PAUSE});
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectSpeed], 0);
}

// Texts from Windows and the device are bounded: the log's line keeps at
// most 257 characters, the on-screen text fits its 260-byte buffer.
TEST_F(JoystickStartUp, LongTitlesAndProductNamesAreCutToTheirBuffers) {
    // 300 characters exceed both limits, so the title and the product's name are each certain to
    // be cut.
    const std::string title(300, 'T');
    host.OpenWindow(title);
    Stick().productName = std::string(300, 'P');
    StartUp();

    const std::vector<std::string> lines = Log();
    const std::string titleLine = "GetWindowText( ) : " + title;
    // The limit covers the prefix as well: its 19 characters leave room for 238 of the title's
    // 300.
    EXPECT_NE(std::find(lines.begin(), lines.end(), titleLine.substr(0, 257)), lines.end());
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 257u);
    }
    ASSERT_EQ(host.messages.size(), 1u);
    const std::string message = host.messages[0].text;
    // 259 characters and the terminating null fill the 260 bytes exactly. The prefix takes 29 of
    // them, which leaves 230 for the name.
    EXPECT_EQ(message.size(), 259u);
    EXPECT_EQ(message.substr(0, 29), "Vyro_Haptiwing initialised : ");
    EXPECT_EQ(message.substr(29), std::string(230, 'P'));
    // On its own log line the name has no prefix and is cut at the line's limit of 257.
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(257, 'P')), lines.end());
}

TEST_F(JoystickStartUp, AnUntitledWindowGivesAnEmptyTitleLine) {
    host.OpenWindow("");
    StartUp();
    const std::vector<std::string> lines = Log();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[6], "GetWindowText( ) : ");
    EXPECT_EQ(lines[7], "===== DownloadAllEffects( ) ======");
}

TEST_F(JoystickStartUp, AProductNameFillingItsWholeFieldIsReadWithinIt) {
    Stick().productName = "Stick";
    // The name is repeated to the end of the field with no terminating null, so a plain string
    // copy would run on into whatever follows.
    Stick().terminatedProductName = false;
    StartUp();
    ASSERT_EQ(host.messages.size(), 1u);
    // Skips the 29 characters of "Vyro_Haptiwing initialised : " and leaves the name.
    const std::string name = host.messages[0].text.substr(29);
    EXPECT_LE(name.size(), 259u);
    // The repetition shows that the field really was filled; a terminated name would end after the
    // first "Stick".
    EXPECT_EQ(name.substr(0, 10), "StickStick");
}

// The first numbers of Microsoft's C runtime after srand(1) are 41 and 18467. Getting the second
// one here means that the start-up seeded with 1 and that exactly one number was drawn since;
// another rand() call in the first frame would shift the taxi levels expected elsewhere.
TEST_F(JoystickStartUp, RandomSequenceRestartsFromSeedOne) {
    StartUp();
    // rand() serves the plug-in and this program alike: the start-up's
    // first frame drew one number for the taxi rumble.
    EXPECT_EQ(rand(), 18467);
}

} // namespace
} // namespace engine_test
