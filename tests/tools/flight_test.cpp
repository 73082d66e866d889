// Whole flights through the real plug-in and the simulated joystick: what the
// stick feels on the circuit, with each kind of stick, and from flight files.
#include "input/circuit.h"
#include "input/flight_csv.h"
#include "input/stick_presets.h"
#include "output/report_builder.h"
#include "output/trace_writer.h"
#include "run/device_call_format.h"
#include "run/flight_runner.h"
#include "tests/common/work_dir.h"
#include "tests/tools/effect_index.h"
#include "tests/tools/sample_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using namespace tools_test;

// Read during static initialisation, before main() runs, where no GoogleTest assertion can stand;
// SetUp therefore makes the check for emptiness.
const std::string kSampleIni = tools_test::SampleFile("Haptiwing.ini");

// GoogleTest builds a new fixture for each test, so the INI, the work directory and the circuit
// are never carried from one test to the next. Within one test they are shared by all its flights.
class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(kSampleIni.empty());
        // The same relative name that Fly hands over as iniPath. A test that needs other options
        // overwrites this file before it calls Fly.
        testing_support::WriteFile("pilot.ini", kSampleIni);
    }

    // A failed flight is noted with EXPECT, since ASSERT cannot be used in a function that returns
    // a value. The caller then goes on with whatever record there is, which is why the tests reach
    // frames through at(): a short record throws instead of being read past its end.
    hsim::FlyResult Fly(const hsim::Flight& flight, const std::string& stick = "two-axis",
                        const std::string& aircraft = hsim::kCircuitAircraft) {
        hsim::FlyOptions options;
        options.iniPath = "pilot.ini";
        options.aircraft = aircraft;
        options.stick = stick;
        // The same folder for each flight of a test, so a second flight runs where the first one
        // ran.
        options.workDir = dir.directory() + "/sim";
        hsim::FlyResult result = hsim::FlyFlight(flight, options);
        EXPECT_TRUE(result.ok) << result.error;
        return result;
    }

    // Gives an index into circuit.frames. It also serves for result.record.frames, because a
    // flight leaves one record per frame (EveryPresetFliesTheCircuit checks this), but only when
    // the flight flown was the circuit.
    std::size_t FirstFrameOf(const std::string& phase) const {
        for (const auto& p : circuit.phases) {
            if (p.name == phase) {
                return p.firstFrame;
            }
        }
        // A misspelt or renamed phase fails the test here by its name; the 0 returned after it
        // only lets the caller go on.
        ADD_FAILURE() << phase;
        return 0;
    }

    testing_support::WorkDir dir;
    hsim::Flight circuit = hsim::BuildCircuit();
};

// Looks at the very first frame of the roll-out: the jolt must already be there, with its strength
// taken from the sink rate before contact, while the buffet has stopped and the taxi rumble has
// begun.
TEST_F(Replay, CircuitTouchdownJoltFollowsTheLastSinkRate) {
    const hsim::FlyResult result = Fly(circuit);
    const std::size_t touchdown = FirstFrameOf("touchdown and roll-out");
    const hsim::FrameRecord& frame = result.record.frames.at(touchdown);
    EXPECT_TRUE(frame.Plays(kTouchdown));
    // -600 times the -1.5 m/s of the frame before.
    EXPECT_EQ(frame.magnitude[kTouchdown], 900);
    EXPECT_FALSE(frame.Plays(kBuffet));
    EXPECT_TRUE(frame.Plays(kTaxi));
}

TEST_F(Replay, CircuitSpringsAndDampersStiffenWithAirspeed) {
    const hsim::FlyResult result = Fly(circuit);
    // Level cruise at 190 km/h: SpringScale 8000 / 385 of the sample section.
    const hsim::FrameRecord& cruise = result.record.frames.at(FirstFrameOf("wings level") + 100);
    // 8000 / 385 is about 20.78 per km/h, kept in single precision; times 190 it gives 3948 after
    // truncation. The tolerance of 100 therefore allows the speed to be off by nearly 5 km/h at
    // the frame looked at.
    const auto expected = static_cast<std::int32_t>(static_cast<float>(8000.0 / 385) * 190.0);
    EXPECT_NEAR(cruise.magnitude[kXSpring], expected, 100);
    // Compared exactly, unlike the value above: the Y spring and the X damper must come out at the
    // very number of the X spring, whatever the speed really was.
    EXPECT_EQ(cruise.magnitude[kYSpring], cruise.magnitude[kXSpring]);
    EXPECT_EQ(cruise.magnitude[kXDamper], cruise.magnitude[kXSpring]);
    // Frame 10 is still on the parking stand. With no airspeed the spring falls to 0, but inertia
    // keeps its 7000, so it must not be scaled from zero as the springs are.
    const hsim::FrameRecord& parked = result.record.frames.at(10);
    EXPECT_EQ(parked.magnitude[kXSpring], 0);
    EXPECT_EQ(parked.magnitude[kXInertia], 7000);
}

TEST_F(Replay, CircuitBuffetsInSlowFlightWithEachFlapsPosition) {
    const hsim::FlyResult result = Fly(circuit);
    // Each flaps position has its own phase, and the frame looked at is the last of it, one before
    // the next phase begins. For flaps 0 that is FirstFrameOf("slow flight, flaps 1") - 1; flaps 3
    // has no successor of that name, so "recovery" bounds it. Were a phase missing, 0 - 1 would
    // wrap to a huge index and at() would throw.
    for (int flaps = 0; flaps <= 3; ++flaps) {
        const std::string phase = "slow flight, flaps " + std::to_string(flaps);
        const std::size_t last =
            flaps < 3 ? FirstFrameOf("slow flight, flaps " + std::to_string(flaps + 1)) - 1
                      : FirstFrameOf("recovery") - 1;
        const hsim::FrameRecord& frame = result.record.frames.at(last);
        EXPECT_TRUE(frame.Plays(kBuffet)) << phase;
        EXPECT_GT(frame.magnitude[kBuffet], 250) << phase;
    }
    // The counterpart at normal speed: the magnitude itself must be 0, so a buffet that is merely
    // stopped but still holds a strength would fail.
    const hsim::FrameRecord& cruise = result.record.frames.at(FirstFrameOf("left turn"));
    EXPECT_EQ(cruise.magnitude[kBuffet], 0);
}

TEST_F(Replay, CircuitGearShakesWhileMovingAndKnocksWhenLocked) {
    const hsim::FlyResult result = Fly(circuit);
    const std::size_t gearUp = FirstFrameOf("gear up");
    // The circuit has 60 frames a second, so this is one second into the movement, well before the
    // lock.
    EXPECT_TRUE(result.record.frames.at(gearUp + 60).Plays(kGearMove));
    // The gear locks six seconds after it starts to move.
    const std::size_t locked = gearUp + 360;
    // Two frames are left for the plug-in to notice the lock and change effects. By 120 frames,
    // two seconds on, the knock must have ended by itself.
    EXPECT_FALSE(result.record.frames.at(locked + 2).Plays(kGearMove));
    EXPECT_TRUE(result.record.frames.at(locked + 2).Plays(kGearLock));
    EXPECT_FALSE(result.record.frames.at(locked + 120).Plays(kGearLock));
    const hsim::ReportBuilder report = hsim::BuildReport(circuit, result.record);
    const hsim::EffectTally& lock = report.Effect(kGearLock);
    // Counted over the whole circuit: the knock seen above is one start, so exactly one more must
    // come from elsewhere in the flight.
    EXPECT_EQ(lock.starts, 2u);
}

TEST_F(Replay, CircuitPauseSilencesTheStickAndTheEndStopsAllButTheBuffet) {
    const hsim::FlyResult result = Fly(circuit);
    // Half a second into the pause, past the frame where it begins. A playing of 0 means that no
    // effect at all plays, which is stronger than asking Plays() for some of them.
    const hsim::FrameRecord& paused = result.record.frames.at(FirstFrameOf("pause") + 30);
    EXPECT_EQ(paused.playing, 0);
    const hsim::FrameRecord& resumed =
        result.record.frames.at(FirstFrameOf("taxi to parking") + 30);
    EXPECT_TRUE(resumed.Plays(kXSpring));
    // The record of the last frame already shows the stops made at the end of the situation, so no
    // extra frame is needed to see them.
    const hsim::FrameRecord& ended = result.record.frames.back();
    EXPECT_FALSE(ended.Plays(kXSpring));
    EXPECT_FALSE(ended.Plays(kTaxi));
    EXPECT_THAT(result.record.log, HasSubstr("===== DLLEndSituation( ) ======"));
    EXPECT_THAT(result.record.log, HasSubstr("===== DLLKill( ) ======"));
}

// The output is compared as text, byte for byte. Nothing that changes between runs, such as clock
// time, and nothing the first flight leaves in the shared work folder may find its way into either
// file.
TEST_F(Replay, TheSameFlightGivesTheSameFilesTwice) {
    const hsim::FlyResult first = Fly(circuit);
    const hsim::FlyResult second = Fly(circuit);
    EXPECT_EQ(hsim::TraceCsv(circuit, first.record), hsim::TraceCsv(circuit, second.record));
    EXPECT_EQ(hsim::EventsCsv(circuit, first.record), hsim::EventsCsv(circuit, second.record));
}

// A device call's record holds its result and details in place, bounded:
// the longest there are (every number at its most digits, the longest
// result name) are kept whole and written whole, and so is the space that
// follows a SetParameters' flags when the flags name no parameter.
TEST(DeviceCallRecord, TheLongestResultAndDetailsAreWrittenWhole) {
    simdi::Call create{};
    create.method = simdi::Method::CreateEffect;
    // The largest ids and counts print as ten digits, 4294967295, the widest a 32-bit unsigned
    // number gets.
    create.object = std::numeric_limits<simdi::ObjectId>::max();
    create.result = static_cast<HRESULT>(0x80040205u);
    create.created = std::numeric_limits<simdi::ObjectId>::max();
    // One below 4294967295, which is the Windows value INFINITE and so no ordinary duration. It
    // still takes all ten digits.
    create.effect.dwDuration = 4294967294u;
    create.effect.dwGain = 4294967295u;
    create.effect.dwStartDelay = 4294967295u;
    DICONDITION condition{};
    // The minimum, not the maximum: -2147483648 has the minus sign on top of its ten digits and so
    // is the longest a LONG can be.
    condition.lPositiveCoefficient = std::numeric_limits<LONG>::min();
    condition.dwPositiveSaturation = 4294967295u;
    condition.lDeadBand = std::numeric_limits<LONG>::min();
    // The condition is copied into the call's own buffer, and the size stored here goes with those
    // bytes. Both must be set for the coefficient, saturation and dead band to show up in the
    // details.
    create.effect.cbTypeSpecificParams = sizeof condition;
    std::memcpy(create.effect.typeSpecific, &condition, sizeof condition);
    const hsim::DeviceCallRecord created = hsim::FormatDeviceCall(create, kXSpring, 7, "frame");
    const std::string details = "created 4294967295 duration 4294967294 gain 4294967295 start "
                                "delay 4294967295 coefficient -2147483648 saturation "
                                "4294967295 dead band -2147483648";
    EXPECT_EQ(created.details.view(), details);
    EXPECT_EQ(created.result.view(), "0x80040205 DIERR_NOTEXCLUSIVEACQUIRED");
    std::string row;
    // The time is written with four decimals, so 1234.56789 is rounded to 1234.5679.
    hsim::AppendEventsRow(row, 1234.56789, created);
    EXPECT_EQ(row, "7,1234.5679,frame,IDirectInputDevice8A::CreateEffect,4294967295,x_spring,"
                   "0x80040205 DIERR_NOTEXCLUSIVEACQUIRED," +
                       details + "\n");

    simdi::Call set{};
    set.method = simdi::Method::SetParameters;
    // DIEP_START asks for the effect to be started and names no parameter, so the details are the
    // flags alone, with the space after them kept.
    set.flags = DIEP_START;
    EXPECT_EQ(hsim::FormatDeviceCall(set, kXSpring, 1, "frame").details.view(),
              "flags 0x20000000 ");
}

TEST_F(Replay, AnAircraftMissingFromTheIniIsReported) {
    const hsim::FlyResult result = Fly(circuit, "two-axis", "Unknown Glider");
    // Must stop the test here: back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(result.record.messages.empty());
    EXPECT_EQ(result.record.messages.back().text,
              "Plane [Unknown Glider] not found in HAPTIWING.INI, you could add it !");
    EXPECT_EQ(result.record.messages.back().seconds, 3);
}

struct StickCase {
    const char* stick;
    const char* message; // the first on-screen message
    const char* logHas;
    // Text that must not be in the log; empty when the case has none.
    const char* logLacks;
    bool springsPlay;
    bool inertiaPlays;
};

// Lets GoogleTest name a failing case by its stick instead of dumping the bytes of the struct. It
// has to be in the namespace of StickCase to be found.
std::ostream& operator<<(std::ostream& out, const StickCase& c) {
    return out << c.stick;
}

class ReplaySticks : public Replay, public ::testing::WithParamInterface<StickCase> {};

TEST_P(ReplaySticks, FeelWhatTheStickAllows) {
    const StickCase& c = GetParam();
    const hsim::FlyResult result = Fly(circuit, c.stick);
    ASSERT_FALSE(result.record.messages.empty());
    EXPECT_THAT(result.record.messages.front().text, HasSubstr(c.message));
    EXPECT_THAT(result.record.log, HasSubstr(c.logHas));
    // Every text contains the empty string, so Not(HasSubstr("")) would fail for each log; an
    // empty logLacks has to be skipped.
    if (*c.logLacks != '\0') {
        EXPECT_THAT(result.record.log, Not(HasSubstr(c.logLacks)));
    }
    // Taken in cruise, where a working stick has both springs and inertia running, so a silent
    // effect is due to the stick and not to the phase of flight.
    const hsim::FrameRecord& cruise = result.record.frames.at(FirstFrameOf("left turn"));
    EXPECT_EQ(cruise.Plays(kXSpring), c.springsPlay);
    EXPECT_EQ(cruise.Plays(kXInertia), c.inertiaPlays);
}

// The two refusing sticks show that one refused effect does not hold back the others: without
// inertia the springs still start, and without any conditions the roll push still does. For
// "none", the "SUCCEEDED\r\nSim" that must be missing is the log's CRLF line end followed by the
// start of the simulated stick's name.
INSTANTIATE_TEST_SUITE_P(
    Presets, ReplaySticks,
    ::testing::Values(StickCase{"two-axis", "Vyro_Haptiwing initialised : Simulated Force Stick",
                                "g_pXInertiaEff->Start(INFINITE);", "", true, true},
                      StickCase{"none", "Vyro_Haptiwing ==> No compatible Joystick found !",
                                "***** FullInitJoystick( ), g_pJoy->ConnectJoy( )  FAILED",
                                "SUCCEEDED\r\nSim", false, false},
                      StickCase{"no-force-feedback",
                                "Vyro_Haptiwing ==> No compatible Joystick found !", "FAILED",
                                "DownloadAllEffects", false, false},
                      StickCase{"refuses-inertia",
                                "Vyro_Haptiwing initialised : ", "g_pXSpringEff->Start(INFINITE);",
                                "g_pXInertiaEff->Start(INFINITE);", true, false},
                      StickCase{"refuses-conditions", "Vyro_Haptiwing initialised : ",
                                "g_pRollAccelEff->Start(INFINITE);",
                                "g_pXSpringEff->Start(INFINITE);", false, false}));

// What the pilot is told when the stick could not give every effect: in
// the summary, at the top of the report, and in events.csv.
struct FindingCase {
    const char* stick;
    std::vector<std::string> summary; // parts of the terminal summary
    const char* reportTop;            // said before the first plot
    // May be empty, as for "one-axis" and "none"; the loop over it then checks nothing.
    std::vector<std::string> events;  // parts of events.csv
};

std::ostream& operator<<(std::ostream& out, const FindingCase& c) {
    return out << c.stick;
}

class ReplayFindings : public Replay, public ::testing::WithParamInterface<FindingCase> {};

// One flight feeds all three outputs, so the summary, the report and events.csv are checked
// against the same record.
TEST_P(ReplayFindings, SayWhyAnEffectWasNotFelt) {
    const FindingCase& c = GetParam();
    const hsim::FlyResult result = Fly(circuit, c.stick);
    const hsim::ReportBuilder report = hsim::BuildReport(circuit, result.record);
    const std::string summary = report.SummaryText("out", {});
    for (const std::string& part : c.summary) {
        EXPECT_THAT(summary, HasSubstr(part));
    }
    const std::string html = report.Html();
    // find() gives npos, the largest size_t, when the text is absent, so the comparison below
    // fails both for a finding that is missing and for one that comes after the first plot.
    const std::size_t said = html.find(c.reportTop);
    EXPECT_LT(said, html.find("<svg")) << c.reportTop;
    const std::string events = hsim::EventsCsv(circuit, result.record);
    for (const std::string& part : c.events) {
        EXPECT_THAT(events, HasSubstr(part));
    }
}

// The numbers hang together. The plug-in creates 13 effects: with room for 8, the five last
// created are refused and listed; with room for 12, only buffet is. The unplugged stick fails at
// frame 600, which at 60 frames a second is 0:10. Its x_spring peak of 404 is 4.0 % of
// DirectInput's full force of 10000.
INSTANTIATE_TEST_SUITE_P(
    Sticks, ReplayFindings,
    ::testing::Values(
        FindingCase{"small-memory",
                    {"The stick accepted 8 effects and refused the rest: its effect memory is "
                     "probably full (the plug-in needs 13; under Wine's evdev backend, 14). "
                     "Refused at creation (DIERR_DEVICEFULL): gear_lock, touchdown, roll_push, "
                     "pitch_push, buffet.\n",
                     "roll_push   never played: the device refused to create it "
                     "(DIERR_DEVICEFULL)"},
                    "The stick accepted 8 effects and refused the rest:</strong>",
                    {"IDirectInputDevice8A::CreateEffect,2,roll_push,0x80040201 "
                     "DIERR_DEVICEFULL,created 0",
                     "IDirectInputDevice8A::CreateEffect,2,taxi,0x00000000 DI_OK,created 3"}},
        FindingCase{"twelve-slots",
                    {"The stick accepted 12 effects and refused the rest: its effect memory is "
                     "probably full",
                     "buffet      never played: the device refused to create it "
                     "(DIERR_DEVICEFULL)"},
                    "The stick accepted 12 effects and refused the rest:</strong>",
                    {"IDirectInputDevice8A::CreateEffect,2,buffet,0x80040201 DIERR_DEVICEFULL"}},
        FindingCase{"unplugged",
                    {"The stick stopped answering at 0:10 (unplugged?); forces after that were "
                     "not felt, and the plug-in does not reopen it within a load (no call "
                     "reached it from then on; the first refused was answered "
                     "DIERR_INPUTLOST).\n",
                     // Felt for the first 10 s of 390, and no longer.
                     "x_spring    0 .. 404   0.0 .. 4.0 %    0.0 %    2.6 %",
                     "gear_move   never played: not started before the stick stopped answering "
                     "at 0:10",
                     "\n     10.0 s  stick stopped answering\n"},
                    "The stick stopped answering at 0:10 (unplugged?);</strong>",
                    {"600,10.0000,frame,IDirectInputEffect::SetParameters,3,taxi,0x8007001E "
                     "DIERR_INPUTLOST"}},
        FindingCase{"one-axis",
                    {"The stick has only one actuated axis (X)", "y_spring    0 .. 3858",
                     "not felt: pushes along Y, but the stick has only one actuated axis (X)"},
                    "The stick has only one actuated axis (X)",
                    {}},
        FindingCase{
            "none", {"No joystick was found", "(no section read"}, "No joystick was found", {}}));

TEST_F(Replay, StartsAreStartCallsAndThePauseIsCountedApart) {
    const hsim::FlyResult result = Fly(circuit);
    const hsim::ReportBuilder report = hsim::BuildReport(circuit, result.record);
    // Started once by the start-up, stopped at the end of the situation; the
    // pause and resume in between are no new start.
    EXPECT_EQ(report.Effect(kXSpring).starts, 1u);
    // A device-wide pause is counted for the effects that were playing then. The spring has one
    // and the device two, because the spring was already stopped when the second came.
    EXPECT_EQ(report.Effect(kXSpring).pauses, 1u);
    // The pause of the flight, and the one while no situation runs.
    EXPECT_EQ(report.DevicePauses(), 2u);
    EXPECT_EQ(report.Effect(kGearLock).starts, 2u);
    EXPECT_THAT(report.SummaryText("out", {}),
                HasSubstr("Aircraft \"Piper PA-28R Arrow\", section [Piper PA-28R Arrow] of "
                          "pilot.ini"));
}

TEST_F(Replay, FollowingTheActuatorSwitchAStickSwitchedOffFeelsNoFlight) {
    // Replaces the file SetUp wrote, before the first flight. The options go in front of the
    // sample text, so this section is the first of its name in the file.
    testing_support::WriteFile("pilot.ini",
                               "[Haptiwing options]\nUseJoystickState=1\n" + kSampleIni);
    const hsim::FlyResult off = Fly(circuit, "actuators-off");
    const std::size_t cruise = FirstFrameOf("left turn");
    EXPECT_EQ(off.record.frames.at(cruise).magnitude[kXSpring], 0);
    // The flight still runs to its end, but with the actuators off the plug-in must not even try
    // to apply flight changes; a zero spring alone would not show that.
    EXPECT_THAT(off.record.log, Not(HasSubstr("ApplyFlightChanges")));

    // Same INI, but this stick cannot report its state. The plug-in must then carry on as if the
    // actuators were on, so the spring is well above zero at the same cruise frame.
    const hsim::FlyResult noState = Fly(circuit, "no-ff-state");
    EXPECT_GT(noState.record.frames.at(cruise).magnitude[kXSpring], 1000);
    EXPECT_THAT(noState.record.log,
                HasSubstr("**** Joy does not support GetForceFeedbackState() !"));
}

// Takes the presets from the list itself, so a new one is covered without a change here. Even a
// stick that is absent or refuses effects must give a full-length record and an orderly unload.
TEST_F(Replay, EveryPresetFliesTheCircuit) {
    for (const hsim::StickPreset& preset : hsim::StickPresets()) {
        SCOPED_TRACE(preset.name);
        const hsim::FlyResult result = Fly(circuit, preset.name);
        EXPECT_EQ(result.record.frames.size(), circuit.frames.size());
        EXPECT_THAT(result.record.log, HasSubstr("===== DLLKill( ) ======"));
    }
}

TEST_F(Replay, SampleFlightsParseAndFly) {
    for (const char* name : {"touch-and-go.csv", "lost-aircraft.csv", "gusty-taxi.csv"}) {
        SCOPED_TRACE(name);
        const std::string text = tools_test::SampleFile(std::string("flights/") + name);
        // An ASSERT inside the loop ends the whole test, so the files after a failing one are not
        // flown.
        ASSERT_FALSE(text.empty());
        const hsim::FlightParseResult parsed = hsim::ParseFlightCsv(text, name);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        const hsim::FlyResult result = Fly(parsed.flight);
        EXPECT_EQ(result.record.frames.size(), parsed.flight.frames.size());
    }
}

TEST_F(Replay, ALostAircraftReferenceReloadsTheProfile) {
    // Four frames 0.05 s apart, with the aircraft lost at the third. The text is parsed from
    // memory; "lost.csv" is only a name and no such file is written.
    const auto parsed = hsim::ParseFlightCsv("time,air_speed,event\n0.05,0,\n0.1,0,\n"
                                             "0.15,10,aircraft-lost\n0.2,10,\n",
                                             "lost.csv");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const hsim::FlyResult result = Fly(parsed.flight);
    const std::string& log = result.record.log;
    const std::string loaded = "===== GetCurrentPlane( ) SUCCEEDED\r\nPiper PA-28R Arrow";
    const auto first = log.find(loaded);
    // Needed before the second search: npos + 1 wraps round to 0, which would start that search at
    // the beginning again.
    ASSERT_NE(first, std::string::npos) << log;
    // Starting one past the first match keeps it from being found again, so this passes only when
    // the profile was loaded twice.
    EXPECT_NE(log.find(loaded, first + 1), std::string::npos) << log;
}

} // namespace
