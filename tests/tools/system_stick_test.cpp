// The parts of --stick system that need no real stick: the recording of a
// forwarded DirectInput (the simulated one standing in as the system's), the
// pacing by the flight's own times, and the stop on Ctrl+C.
#include "input/circuit.h"
#include "input/stick_presets.h"
#include "run/flight_runner.h"
#include "run/frame_pacer.h"
#include "run/stop_request.h"
#include "sim/dinput/simdi.h"
#include "tests/common/work_dir.h"
#include "tests/dinput/same_calls.h"
#include "tests/tools/sample_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

// Read once for the whole program; the fixture checks that it is not empty before each test, so a
// sample that could not be loaded fails there and not inside a flight.
const std::string kSampleIni = tools_test::SampleFile("Haptiwing.ini");

class SystemStick : public ::testing::Test {
protected:
    // The file is written under the bare name that Options() passes on as iniPath, so both must be
    // resolved from the same current directory. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_FALSE(kSampleIni.empty());
        testing_support::WriteFile("pilot.ini", kSampleIni);
    }

    // Returns a fresh set of options for each flight. A test adds what it needs to its own copy (a
    // pacer, a connectStick, stopWithoutJoystick), so two flights compared with each other differ
    // in that alone.
    hsim::FlyOptions Options(const std::string& stick) const {
        hsim::FlyOptions options;
        options.iniPath = "pilot.ini";
        options.aircraft = hsim::kCircuitAircraft;
        options.stick = stick;
        options.workDir = dir.directory() + "/sim";
        return options;
    }

    testing_support::WorkDir dir;
    hsim::Flight circuit = hsim::BuildCircuit();
};

// ---- a forwarded DirectInput records what the real one was asked ----------

// Each flight opens a host window of its own.
std::string WithoutWindowHandles(const std::string& log) {
    // Turns "Window( ) : 1234" into "Window( ) : #", so that logs of two flights can be compared
    // as whole strings.
    return std::regex_replace(log, std::regex("Window\\( \\) : [0-9]+"), "Window( ) : #");
}

class ForwardedSticks : public SystemStick, public ::testing::WithParamInterface<const char*> {};

// Flies the same circuit twice, first on the simulated stick directly and then through the
// forwarding, and expects the same calls, levels and log from both.
TEST_P(ForwardedSticks, RecordTheCallsAndLevelsOfTheSimulatedStick) {
    const std::string stick = GetParam();
    const hsim::FlyResult simulated = hsim::FlyFlight(circuit, Options(stick));
    ASSERT_TRUE(simulated.ok) << simulated.error;
    // Copied before the second flight: simdi::Calls() is asked again below, and has to speak for
    // the forwarded flight then.
    const std::vector<simdi::Call> simulatedCalls = simdi::Calls();

    hsim::FlyOptions options = Options(stick);
    // Captures `stick` by reference, which is fine as the local outlives the flight. The preset is
    // set up before its DirectInput is created and made the target of the forwarding.
    options.connectStick = [&](std::string&) {
        hsim::ConfigureStick(stick);
        simdi::ForwardTo(simdi::SimulatedDirectInput8Create());
        return true;
    };
    const hsim::FlyResult forwarded = hsim::FlyFlight(circuit, options);
    ASSERT_TRUE(forwarded.ok) << forwarded.error;

    EXPECT_TRUE(dinput_test::SameCalls(simulatedCalls, simdi::Calls()));
    // An assertion and not an expectation, because the loop indexes both recordings by the count
    // of the simulated one.
    ASSERT_EQ(forwarded.record.frames.size(), simulated.record.frames.size());
    for (std::size_t i = 0; i < simulated.record.frames.size(); ++i) {
        const hsim::FrameRecord& s = simulated.record.frames[i];
        const hsim::FrameRecord& f = forwarded.record.frames[i];
        ASSERT_EQ(f.playing, s.playing) << "frame " << i + 1;
        // Compared byte for byte, without a tolerance: forwarding may not change a level even by a
        // rounding.
        ASSERT_EQ(std::memcmp(f.magnitude, s.magnitude, sizeof s.magnitude), 0)
            << "frame " << i + 1;
    }
    EXPECT_EQ(WithoutWindowHandles(forwarded.record.log),
              WithoutWindowHandles(simulated.record.log));
    EXPECT_THAT(simdi::Violations(), ::testing::IsEmpty());
}

// Sticks that accept everything, refuse effects, run out of memory, cannot
// report their state, and none at all.
INSTANTIATE_TEST_SUITE_P(Presets, ForwardedSticks,
                         ::testing::Values("two-axis", "refuses-periodic", "small-memory",
                                           "no-ff-state", "none"));

// ---- pacing -------------------------------------------------------------------

// A clock that moves only when slept on (and by `work` per reading, as if
// each frame took that long), recording every sleep.
class FakeClock : public hsim::PaceClock {
public:
    double Now() override {
        now += work;
        return now;
    }
    void Sleep(double seconds) override {
        sleeps.push_back(seconds);
        now += seconds;
    }
    // Starts away from 0, so that a due time of 0.05 means a reading of 100.05. A pacer that took
    // due times for clock readings would not sleep at all and fail.
    double now = 100.0;
    double work = 0.0;
    std::vector<double> sleeps;
};

double Sum(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) {
        sum += v;
    }
    return sum;
}

// The due times count from Begin(), not from the frame before. So the sleeps add up to the last
// one, 1.0, and not to the sum of the list, 1.65; the repeated 0.25 is already reached and adds
// nothing.
TEST(FramePacer, WaitsForEachFrameItsTimeSinceTheBeginningInShortSleeps) {
    FakeClock clock;
    hsim::FramePacer pacer(clock);
    pacer.Begin();
    for (double due : {0.05, 0.10, 0.25, 0.25, 1.0}) {
        ASSERT_TRUE(pacer.WaitUntil(due));
        EXPECT_NEAR(clock.now - 100.0, due, 1e-9);
    }
    for (double sleep : clock.sleeps) {
        EXPECT_LE(sleep, hsim::FramePacer::kLongestSleep);
    }
    EXPECT_NEAR(Sum(clock.sleeps), 1.0, 1e-9);
}

// After the first wait the clock stands at 100.1, and the slow frame moves it to 100.6. The frame
// due at 100.2 is past, so nothing is slept; the one due at 1.0 still ends at 101.0 and not at
// 101.5, as the delay is not carried along.
TEST(FramePacer, ALateFrameIsNotWaitedForAndTheNextKeepsToTheFlightsTimes) {
    FakeClock clock;
    hsim::FramePacer pacer(clock);
    pacer.Begin();
    ASSERT_TRUE(pacer.WaitUntil(0.1));
    clock.now += 0.5; // the frame took half a second
    clock.sleeps.clear();
    ASSERT_TRUE(pacer.WaitUntil(0.2));
    EXPECT_THAT(clock.sleeps, ::testing::IsEmpty());
    ASSERT_TRUE(pacer.WaitUntil(1.0));
    EXPECT_NEAR(clock.now - 100.0, 1.0, 1e-9);
}

TEST_F(SystemStick, APacedFlightSleepsItsDurationAndAsksTheSameOfTheStick) {
    const hsim::FlyResult unpaced = hsim::FlyFlight(circuit, Options("two-axis"));
    ASSERT_TRUE(unpaced.ok) << unpaced.error;

    FakeClock clock;
    hsim::FramePacer pacer(clock);
    hsim::FlyOptions options = Options("two-axis");
    options.pacer = &pacer;
    const hsim::FlyResult paced = hsim::FlyFlight(circuit, options);
    ASSERT_TRUE(paced.ok) << paced.error;

    // With `work` at 0 the frames themselves take no time on this clock, so the whole duration has
    // to appear as sleep.
    EXPECT_NEAR(Sum(clock.sleeps), circuit.frames.back().time, 1e-6);
    ASSERT_EQ(paced.record.calls.size(), unpaced.record.calls.size());
    for (std::size_t i = 0; i < unpaced.record.calls.size(); ++i) {
        EXPECT_EQ(paced.record.calls[i].details, unpaced.record.calls[i].details) << i;
    }
}

// The start-up still runs in full, one frame included, and the plug-in is unloaded in the ordinary
// way: a missing joystick is a result with ok set, not an error.
TEST_F(SystemStick, WithoutAJoystickAFlightThatAsksForOneEndsAfterTheStartUp) {
    hsim::FlyOptions options = Options("none");
    options.stopWithoutJoystick = true;
    const hsim::FlyResult result = hsim::FlyFlight(circuit, options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.noJoystick);
    EXPECT_EQ(result.framesFlown, 1u);
    EXPECT_THAT(result.record.log, ::testing::HasSubstr("===== DLLKill( ) ======"));
    EXPECT_EQ(simdi::LiveObjects(), 0u);
}

// ---- Ctrl+C ------------------------------------------------------------------

#ifndef _WIN32

// The user presses Ctrl+C during the wait for a chosen frame.
class InterruptingClock : public FakeClock {
public:
    // The base class records the sleep first, so the size already counts the current one. It
    // equals interruptAtSleep for one sleep at most, and the initial 0 never matches. std::raise
    // returns only after the handler has run, so the pacer sees the request as soon as this sleep
    // ends.
    void Sleep(double seconds) override {
        FakeClock::Sleep(seconds);
        if (sleeps.size() == interruptAtSleep) {
            std::raise(SIGINT);
        }
    }
    std::size_t interruptAtSleep = 0;
};

TEST_F(SystemStick, CtrlCEndsTheSituationUnloadsThePlugInAndReleasesEverything) {
    InterruptingClock clock;
    clock.interruptAtSleep = 200; // 10 s into the circuit, in 50 ms sleeps
    hsim::FramePacer pacer(clock);
    hsim::FlyOptions options = Options("two-axis");
    options.pacer = &pacer;
    options.connectStick = [](std::string&) {
        hsim::ConfigureStick("two-axis");
        simdi::ForwardTo(simdi::SimulatedDirectInput8Create());
        return true;
    };
    hsim::FlyResult result;
    {
        // Must exist before the flight starts: with the default action the raised SIGINT would end
        // the whole test program. The request is checked inside the block, while this object still
        // lives.
        hsim::StopOnInterrupt stopOnCtrlC;
        result = hsim::FlyFlight(circuit, options);
        EXPECT_TRUE(hsim::StopRequested());
    }
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.stopped);
    // Both bounds matter: the flight got past its first frame, and it ended before the circuit
    // did.
    EXPECT_GT(result.framesFlown, 1u);
    EXPECT_LT(result.framesFlown, circuit.frames.size());
    EXPECT_EQ(result.record.frames.size(), result.framesFlown);

    const std::string& log = result.record.log;
    EXPECT_THAT(log, ::testing::HasSubstr("===== DLLEndSituation( ) ======"));
    EXPECT_THAT(log, ::testing::HasSubstr("===== DLLKill( ) ======"));
    ASSERT_FALSE(result.record.calls.empty());
    // Releasing the DirectInput object has to be the very last call, made while the plug-in is
    // unloaded, since the devices and effects come from it.
    const hsim::DeviceCallRecord& last = result.record.calls.back();
    EXPECT_EQ(last.stage, "kill");
    EXPECT_EQ(last.method, "IDirectInput8A::Release");
    EXPECT_EQ(last.frame, result.framesFlown);
    EXPECT_EQ(simdi::LiveObjects(), 0u);
}

#endif

} // namespace
