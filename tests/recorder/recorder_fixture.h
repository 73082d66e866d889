// The plug-in flown with recording on and off in the stand-in host, on the
// simulated joystick, and what it did as seen from outside: every device
// call with its parameters, the log, the on-screen messages, and the
// recordings it left.
#pragma once

#include "sim/dinput/simdi.h"
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"
#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace recorder_test {

struct Outcome {
    std::vector<std::string> calls; // each device call, its parameters included
    std::vector<std::string> log;   // after the header
    std::vector<std::string> messages;
    bool operator==(const Outcome& other) const = default;
};

// The log's lines that are not the recorder's own.
std::vector<std::string> WithoutRecorderLines(const std::vector<std::string>& log);
// The recorder's own.
std::vector<std::string> RecorderLines(const std::vector<std::string>& log);

// An INI with the default aircraft's section; RecordFlights as given, and
// RecordFlightsKeep when `keep` is not negative.
std::string Ini(int recordFlights, int keep = -1, int useJoystickState = 1);

using FlightScript = std::function<void(standin::PluginSession&, standin::StandInHost&)>;

// A flight that asks every answer the recorder keeps: the start-up, a take-off
// with the gear and flaps, odd frame times, a pause, the aircraft lost and
// found, a situation ended and a new one, `cruiseFrames` frames of a turning
// cruise, and the end.
void FlyTheCircuit(standin::PluginSession& plugin, standin::StandInHost& host,
                   int cruiseFrames = 20);
FlightScript Circuit(int cruiseFrames = 20);

class RecorderFlight : public ::testing::Test {
protected:
    testing_support::WorkDir dir;
    standin::StandInHost host;
    // The stick each flight starts with, and failures set after the reset.
    simdi::Joystick stick;
    std::function<void()> failures = [] {};

    // Writes `ini`, loads the plug-in, flies, kills it.
    Outcome Fly(const std::string& ini, const FlightScript& flight = Circuit());

    std::string FlightsFolder() const;
    // The names in the recordings' folder, sorted.
    std::vector<std::string> FolderNames() const;
    // The one recording of the folder, whole.
    std::string OnlyRecording() const;
};

// `text` as a regular expression that matches it alone (a Windows path holds
// backslashes).
std::string RegexQuoted(const std::string& text);

// A recording's lines (without their line ends).
std::vector<std::string> Lines(const std::string& text);

} // namespace recorder_test
