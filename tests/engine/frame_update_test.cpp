// The frame update around the mapping: pausing with the host, the actuator
// switch and its polling, the end of a situation, the aircraft reference
// going unusable, and the flaps request.
#include "tests/common/case_name.h"
#include "tests/common/effect_expectations.h"
#include "tests/engine/flight_fixture.h"

#include <gmock/gmock.h>

#include <iterator>
#include <limits>
#include <string>
#include <vector>

using simdi::Method;
using standin::ShownMessage;

namespace engine_test {
namespace {

using testing_support::operator<<;

// The three state words all have power and the safety switch on; they differ only in the actuator
// flag and the user's switch.
const DWORD kActuatorsOn =
    DIGFFS_ACTUATORSON | DIGFFS_POWERON | DIGFFS_SAFETYSWITCHON | DIGFFS_USERFFSWITCHON;
const DWORD kActuatorsOff =
    DIGFFS_ACTUATORSOFF | DIGFFS_POWERON | DIGFFS_SAFETYSWITCHON | DIGFFS_USERFFSWITCHON;
// The actuator flag still says on here and only the user's switch is off, so a test that expects
// OFF from this word shows that either flag alone is enough to count as off.
const DWORD kUserSwitchOff =
    DIGFFS_ACTUATORSON | DIGFFS_POWERON | DIGFFS_SAFETYSWITCHON | DIGFFS_USERFFSWITCHOFF;

// The two texts begin with different prefixes and are compared whole, so making them alike in the
// plug-in breaks the polling tests.
const ShownMessage kOnMessage{"Force Feedback : Actuators ON", 1};
const ShownMessage kOffMessage{"Vyro_Haptiwing : Actuators OFF", 1};
const char kOnLine[] = "DLLIdle( ) ==> Actuators ON";
const char kOffLine[] = "DLLIdle( ) ==> Actuators OFF";

// Two ways for a frame not to count as running: a situation that is paused, or no situation at
// all.
struct HaltCase {
    const char* name;
    bool situationActive;
    bool paused;
};

class HostHalt : public Flight, public ::testing::WithParamInterface<HaltCase> {};

TEST_P(HostHalt, PausesTheDeviceOnceAndResumesItOnce) {
    host.state.airSpeed = 50.0f;
    StartUp();
    // The speed is read once in a running frame, so this counter tells the frames that sampled the
    // host from those that did not.
    const int samples = host.slotCalls[host_slot::kGetObjectSpeed];
    host.state.situationActive = GetParam().situationActive;
    host.state.paused = GetParam().paused;
    std::vector<DWORD> commands;
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
        // Each Frame() starts a fresh record of calls, so the commands are gathered frame by
        // frame; looking only after the last one would miss the pause sent in the first.
        const auto these = Commands();
        commands.insert(commands.end(), these.begin(), these.end());
        EXPECT_TRUE(MagnitudesSent(Effect::Taxi).empty());
    }
    // One pause over all five frames: the command belongs to the change from running to halted,
    // not to the halted state.
    EXPECT_EQ(commands, std::vector<DWORD>{DISFFC_PAUSE});
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectSpeed], samples);

    host.state.situationActive = true;
    host.state.paused = false;
    Frame();
    EXPECT_EQ(Commands(), std::vector<DWORD>{DISFFC_CONTINUE});
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectSpeed], samples + 1);
    // The frame that sends the continue command also runs the mapping, so the rumble is back
    // without a frame of delay.
    EXPECT_TRUE(MagnitudeSent(Effect::Taxi).has_value());
    Frame();
    EXPECT_TRUE(Commands().empty());
}

INSTANTIATE_TEST_SUITE_P(States, HostHalt,
                         ::testing::Values(HaltCase{"Paused", true, true},
                                           HaltCase{"NoSituation", false, false}),
                         testing_support::CaseName());

TEST_F(Flight, PausedIsAskedOnlyWhileASituationRuns) {
    StartUp();
    host.state.situationActive = false;
    // Read after the start-up frame, which ran with a situation and may have asked already; only
    // the three frames that follow are judged.
    const int asked = host.slotCalls[host_slot::kIsPaused];
    Frames(3);
    EXPECT_EQ(host.slotCalls[host_slot::kIsPaused], asked);
}

TEST_F(Flight, WithoutPollingTheStateIsNeverAskedAndForcesAlwaysApply) {
    host.state.airSpeed = 50.0f;
    // The number given to IniText() decides whether the actuator state is polled: 0 here, 1 in the
    // polling tests below.
    StartUp(IniText(0));
    std::size_t polls = 0;
    // The stick reports its actuators off from here on. The mapping must run regardless, because
    // without polling nothing ever reads that state.
    SwitchStick(kActuatorsOff);
    for (int frame = 0; frame < 10; ++frame) {
        // Ten frames of 0.5 gather 5.0, enough for several polls if polling were on, so a count of
        // zero is not just a matter of too little time.
        Frame(0.5f);
        polls += simdi::CountCalls(Method::GetForceFeedbackState);
    }
    EXPECT_EQ(polls, 0u);
    // One ground query in the start-up frame and one in each of the ten after it.
    EXPECT_EQ(GroundQueries(), 11);
    EXPECT_EQ(host.messages.size(), 1u); // the start-up's only
}

class Polling : public Flight {
protected:
    // Polls count from the start-up frame on; returns the frames (0 the
    // start-up's) in which the state was asked.
    std::vector<int> PolledFrames(int frames, float frameTime) {
        std::vector<int> polled;
        // Frame 0 is judged from the calls still on record, so this must be called straight after
        // StartUp(), before another Frame() replaces them.
        if (simdi::CountCalls(Method::GetForceFeedbackState) != 0) {
            polled.push_back(0);
        }
        // The count includes the start-up frame, so one frame fewer is driven: PolledFrames(12,
        // 0.25f) runs eleven.
        for (int frame = 1; frame < frames; ++frame) {
            Frame(frameTime);
            if (simdi::CountCalls(Method::GetForceFeedbackState) != 0) {
                polled.push_back(frame);
            }
        }
        return polled;
    }
};

// The second poll on frame 10 also fixes what happens to the surplus. Frame 5 polls at 1.25; if
// the extra 0.25 were carried over, 1.25 would be reached again on frame 9. Polling on 10 means
// that the gathered time restarts from zero.
TEST_F(Polling, FirstRunningFramePollsThenAboutOncePerSecond) {
    host.state.airSpeed = 50.0f;
    StartUp(IniText(1));
    // The first poll finds the actuators on: the mapping runs in the same
    // frame, and the change is reported.
    EXPECT_EQ(simdi::CountCalls(Method::GetForceFeedbackState), 1u);
    EXPECT_EQ(GroundQueries(), 1);
    EXPECT_EQ(host.messages.back(), kOnMessage);
    EXPECT_EQ(Log().back(), kOnLine);
    // 0.25 a frame: more than 1.0 is gathered on the fifth frame after.
    EXPECT_EQ(PolledFrames(12, 0.25f), (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(host.messages.size(), 2u); // nothing new to report
}

TEST_F(Polling, EachSwitchShowsOneMessageAndWritesOneLine) {
    host.state.airSpeed = 50.0f;
    StartUp(IniText(1));
    // Taken after the start-up, whose first poll has already logged its own ON line, so that
    // LogFrom() returns only what the switches below write.
    const std::size_t before = LogSize();
    SwitchStick(kUserSwitchOff);
    Frames(5, 0.25f); // the poll comes in the fifth
    EXPECT_EQ(host.messages.back(), kOffMessage);
    EXPECT_EQ(LogFrom(before), std::vector<std::string>{kOffLine});
    // Off: the mapping no longer runs.
    const int queries = GroundQueries();
    // These three frames gather 0.75 since the last poll, too little for another one, so the
    // mapping stays off throughout.
    Frames(3, 0.25f);
    EXPECT_EQ(GroundQueries(), queries);

    SwitchStick(kActuatorsOn);
    // Together with the three frames above this makes 1.25, so the poll that notices the switch
    // falls in the second of these two frames.
    Frames(2, 0.25f);
    EXPECT_EQ(host.messages.back(), kOnMessage);
    EXPECT_EQ(LogFrom(before), (std::vector<std::string>{kOffLine, kOnLine}));
    // The start-up's message, ON from the first poll, then OFF and ON from the two switches.
    EXPECT_EQ(host.messages.size(), 4u);
}

TEST_F(Polling, BeforeTheFirstPollSaysOnTheMappingDoesNotRun) {
    // Set before StartUp(), because the first poll already falls in the start-up frame.
    Stick().forceFeedbackState = kActuatorsOff;
    host.state.airSpeed = 50.0f;
    StartUp(IniText(1));
    EXPECT_EQ(simdi::CountCalls(Method::GetForceFeedbackState), 1u);
    Frames(3, 0.25f);
    // Not even the start-up frame may run the mapping: the poll comes before it in the frame, and
    // its answer already holds for that frame.
    EXPECT_EQ(GroundQueries(), 0);
    // Off from the start is no change to report.
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(Polling, ADeviceThatCannotTellIsNeverAskedAgainAndForcesApply) {
    // E_NOTIMPL is the answer of a device that cannot report its state at all. It is handled apart
    // from the other failure used below, E_FAIL, after which polling goes on.
    Stick().forceFeedbackStateResult = E_NOTIMPL;
    host.state.airSpeed = 50.0f;
    StartUp(IniText(1));
    const std::vector<std::string> log = Log();
    // Guards the two reads from the end of the log: with fewer than two lines, the index size() -
    // 2 would wrap around.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "***** CForceJoy::State( ); FAILED");
    EXPECT_EQ(log.back(), "**** Joy does not support GetForceFeedbackState() !");
    EXPECT_EQ(GroundQueries(), 1);
    // Nine frames of 0.5 gather 4.5, and a device still being polled would be asked again on the
    // third. Only the start-up's question may appear.
    EXPECT_EQ(PolledFrames(10, 0.5f), std::vector<int>{0});
    // Forces apply here without the device ever having said on, so no ON message joins the
    // start-up's own.
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(Polling, AFailedPollCountsAsOnAndIsRepeatedWhileTheWordIsZero) {
    Stick().forceFeedbackStateResult = E_FAIL;
    host.state.airSpeed = 50.0f;
    const std::size_t initLines = 3;
    StartUp(IniText(1));
    EXPECT_EQ(GroundQueries(), 1);
    // Three frames of 0.1 gather only 0.3, far from 1.0, so these polls cannot come from the
    // elapsed time: as long as no state has been read, each frame asks again.
    EXPECT_EQ(PolledFrames(4, 0.1f), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(host.messages.size(), 1u);
    const std::vector<std::string> log = Log();
    // The first three log lines are left out of the count. After them the failing poll must write
    // nothing, although it fails in every frame; otherwise the log would grow by a line per frame.
    EXPECT_EQ(std::count(log.begin() + initLines, log.end(), "***** CForceJoy::State( ); FAILED"),
              0);
}

class OddFrameTime : public Polling, public ::testing::WithParamInterface<float> {};

TEST_P(OddFrameTime, GathersNothingAndTheSwitchIsStillNoticed) {
    host.state.airSpeed = 50.0f;
    StartUp(IniText(1));
    // One frame with the odd time, right after the start-up's poll. It must neither poll nor leave
    // a trace in the gathered time, which the exact count of the frames below checks.
    Frame(GetParam());
    EXPECT_EQ(simdi::CountCalls(Method::GetForceFeedbackState), 0u);
    SwitchStick(kUserSwitchOff);
    // Four times 0.25 is exactly 1.0 in binary floating point, so the limit itself is tested
    // without rounding. Anything the odd frame had added or taken away would move the poll.
    Frames(4, 0.25f);
    EXPECT_EQ(host.messages.back(), kOnMessage) << "1.0 gathered is not yet more than 1.0";
    Frame(0.25f);
    EXPECT_EQ(simdi::CountCalls(Method::GetForceFeedbackState), 1u);
    EXPECT_EQ(host.messages.back(), kOffMessage);
}

// Added to the sum, each of the large values would do lasting harm: NaN makes every later
// comparison false, minus infinity, -1e30 and -100 put the next poll out of reach, and plus
// infinity triggers one at once. The last value is the negative number closest to zero, the edge
// of the range to be ignored.
INSTANTIATE_TEST_SUITE_P(Times, OddFrameTime,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           -std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::infinity(), -1e30f, -100.0f,
                                           -std::numeric_limits<float>::denorm_min()));

TEST_F(Polling, ATakeOffWhileTheActuatorsAreOffIsActedOnWhenTheyComeOn) {
    Stick().forceFeedbackState = kActuatorsOff;
    StartUp(IniText(1));
    TakeOff();
    Frames(2, 0.25f);
    // The take-off has happened, but with the mapping off nothing may act on it yet.
    EXPECT_TRUE(Started().empty());
    SwitchStick(kActuatorsOn);
    std::vector<Effect> started;
    // Five frames of 0.25 gather 1.25, enough for a poll wherever the gathered time stands. The
    // loop ends at the first frame that starts something, so Stopped() below still reads the calls
    // of that same frame.
    for (int frame = 0; frame < 5 && started.empty(); ++frame) {
        Frame(0.25f);
        started = Started();
    }
    EXPECT_EQ(started, std::vector<Effect>{Effect::Buff});
    // The take-off must still count as a change when the mapping runs again. If the frames with
    // the actuators off used it up, the rumble would go on in the air and the buffet would never
    // start.
    EXPECT_EQ(Stopped(), std::vector<Effect>{Effect::Taxi});
    const std::vector<std::string> log = Log();
    // The order of the two lines matters: the switch is logged first, then the mapping of the same
    // frame acts on the take-off.
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{kOnLine, "ApplyFlightChanges( ) ==> g_pTaxiEff->Stop( ), "
                                                 "g_pBuffEff->Start(1)"}));
}

// The expected stops are compared as a sequence, so the order in the list counts as much as its
// members.
struct EndCase {
    const char* name;
    bool airborne;
    std::vector<Effect> stopped;
};

class EndSituation : public Flight, public ::testing::WithParamInterface<EndCase> {};

// Every effect that plays is stopped but the buffet.
TEST_P(EndSituation, StopsWhatPlaysButTheBuffet) {
    host.state.airSpeed = 50.0f;
    StartUp();
    TakeOff();
    host.state.gearDown = 0; // the gear moves
    Frame();
    if (!GetParam().airborne) {
        host.state.gearUp = 1; // locked up: the knock plays
        Frame();
        TouchDown();
    }
    // The flight so far has stopped effects of its own, such as the buffet at the touchdown;
    // clearing the record leaves only the stops made by EndSituation().
    simdi::ClearCalls();
    plugin->EndSituation();
    EXPECT_EQ(Stopped(), GetParam().stopped);
    EXPECT_EQ(Log().back(), "===== DLLEndSituation( ) ======");
    // In the air the buffet plays on after the end of the situation; after a touchdown it was
    // stopped before.
    EXPECT_EQ(Level(Effect::Buff).playing, GetParam().airborne);

    // The eight continuous effects are not started again in this load.
    simdi::ClearCalls();
    plugin->StartSituation();
    host.state.airSpeed = 90.0f;
    Frames(3);
    EXPECT_EQ(simdi::CountCalls(Method::DirectInput8Create), 0u);
    EXPECT_TRUE(MagnitudesSent(Effect::XDamper).empty());
    EXPECT_FALSE(Level(Effect::XSpring).playing);
}

using E = Effect;
// In the air the list has no Taxi, which the take-off stopped, and has GearMove, since the gear
// never locked. After the touchdown it is the other way round: the lock ended the movement, while
// the knock and the touchdown ramp still play.
INSTANTIATE_TEST_SUITE_P(
    Flights, EndSituation,
    ::testing::Values(EndCase{"InTheAir",
                              true,
                              {E::GearMove, E::XDamper, E::YDamper, E::XInertia, E::YInertia,
                               E::XSpring, E::YSpring, E::RollAccel, E::PitchAccel}},
                      EndCase{"AfterTouchdown",
                              false,
                              {E::Taxi, E::XDamper, E::YDamper, E::XInertia, E::YInertia,
                               E::XSpring, E::YSpring, E::TouchDown, E::GearLock, E::RollAccel,
                               E::PitchAccel}}),
    testing_support::CaseName());

// Twelve effects playing at once: every one but the buffet, which is stopped
// at the touchdown and started only at a take-off.
TEST_F(Flight, EndingASituationStopsTheTwelveInTheirOrder) {
    host.state.airSpeed = 50.0f;
    StartUp();
    TakeOff();
    host.state.gearDown = 0; // the gear moves
    Frame();
    host.state.gearUp = 1; // locked up: the knock plays
    Frame();
    host.state.gearUp = 0; // and moves again
    // The knock begun one frame earlier is not cut off by the new movement, which is how both gear
    // effects come to play at once.
    Frame();
    TouchDown();
    simdi::ClearCalls();
    plugin->EndSituation();
    EXPECT_EQ(Stopped(), std::vector<Effect>(std::begin(expected_effects::kSituationEndStopOrder),
                                             std::end(expected_effects::kSituationEndStopOrder)));
}

TEST_F(Flight, EndingASituationWithNothingPlayingCallsNothing) {
    simdi::Reset(); // no joystick: nothing was built
    StartUp();
    simdi::ClearCalls();
    plugin->EndSituation();
    // An effect that was never built gets no stop call, but the closing line is logged all the
    // same.
    EXPECT_TRUE(simdi::Calls().empty());
    EXPECT_EQ(Log().back(), "===== DLLEndSituation( ) ======");
}

TEST_F(Flight, KillReleasesTheEffectsBeforeTheDevice) {
    StartUp();
    simdi::ClearCalls();
    plugin->Kill();
    std::vector<Method> sequence = simdi::Sequence();
    // The first command sent to the device serves as the mark: releases and stops are counted only
    // up to it, so an effect let go later would be missing from the counts.
    const auto reset =
        std::find(sequence.begin(), sequence.end(), Method::SendForceFeedbackCommand);
    // Without this check a shutdown that sends no command would still pass, since the counts would
    // then simply cover the whole sequence.
    ASSERT_NE(reset, sequence.end());
    EXPECT_EQ(std::count(sequence.begin(), reset, Method::EffectRelease), 13);
    // The nine effects playing since the start-up are stopped; the other four of the thirteen were
    // never started and are only released.
    EXPECT_EQ(std::count(sequence.begin(), reset, Method::Stop), 9);
    EXPECT_EQ(Released(), std::vector<Effect>(std::begin(expected_effects::kReleaseOrder),
                                              std::end(expected_effects::kReleaseOrder)));
    // Everything created through DirectInput must be gone, so a reference left over in the plug-in
    // shows here.
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_EQ(Log().back(), "===== DLLKill( ) ======");
}

TEST_F(Flight, AnUnusableAircraftReferenceReloadsTheProfile) {
    host.state.airSpeed = 50.0f;
    StartUp();
    TakeOff();
    const int found = host.slotCalls[host_slot::kGetUserAircraft];
    const int speeds = host.slotCalls[host_slot::kGetObjectSpeed];
    const std::size_t before = LogSize();

    host.state.aircraftUsable = false;
    Frame();
    EXPECT_EQ(host.slotCalls[host_slot::kGetUserAircraft], found + 1);
    // The aircraft is looked up again, but nothing is sampled in that frame; sampling resumes with
    // the next frame that finds a usable reference.
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectSpeed], speeds);
    EXPECT_EQ(LogFrom(before), ProfileLines());
    // The reset records read on the ground with nothing changed: the
    // mapping of this frame starts and stops nothing.
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(Stopped().empty());

    host.state.aircraftUsable = true;
    Frame();
    EXPECT_EQ(host.slotCalls[host_slot::kGetObjectSpeed], speeds + 1);
    // Back to the host's values: the aircraft is in the air again.
    EXPECT_EQ(Started(), std::vector<Effect>{Effect::Buff});
}

TEST_F(Flight, FlapsRequestCarriesTheThreeCodesAndNothingElse) {
    // With an answered request the plug-in could stop asking; refusing the answer keeps the
    // requests coming.
    host.state.flapsAnswered = false;
    StartUp();
    Frames(2);
    // One request from the start-up frame and one from each of the two that follow.
    ASSERT_EQ(host.sentMessages.size(), 3u);
    for (const HostMessage& message : host.sentMessages) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&message);
        // Compared as raw memory, so the byte order inside each four-byte code counts as well as
        // the order of the three codes.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 12), "dtegpalf tni");
        // The rest of the structure must be zero to its last byte, so a field or padding left
        // uninitialised fails here, and the index printed tells which.
        for (std::size_t i = 12; i < sizeof message; ++i) {
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        }
    }
}

TEST_F(Flight, ReportsGroundContactInverted) {
    StartUp();
    // 7 instead of 1, so that a comparison with exactly 1 in place of a test for nonzero would
    // take this for flight and start the buffet.
    host.state.onGround = 7; // any nonzero: on the ground
    Frame();
    EXPECT_TRUE(Started().empty());
    host.state.onGround = 0;
    Frame();
    EXPECT_EQ(Started(), std::vector<Effect>{Effect::Buff});
}

} // namespace
} // namespace engine_test
