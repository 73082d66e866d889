/*
 * Flies a scripted flight against the simulated joystick and flattens everything it left into
 * strings, so that two flights can be compared with a plain equality. Fly sets up a clean starting
 * state, runs the script inside one plug-in session, and gathers the device calls, log and
 * messages once that session is over. The log filters then separate the recorder's lines from the
 * rest, and the folder helpers read the recordings. The work directory is shared by the flights of
 * a test, so recordings pile up unless the test removes them.
 */
#include "tests/recorder/recorder_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

namespace recorder_test {

namespace {

constexpr std::size_t kLogHeaderLines = 3;

std::string WithParameters(const simdi::Call& call) {
    std::string text = simdi::Describe(call);
    const simdi::EffectParams& e = call.effect;
    // The effect states its own parameter size, so the smaller of that and the array's size bounds
    // the read.
    const std::size_t bytes = std::min<std::size_t>(e.cbTypeSpecificParams, sizeof e.typeSpecific);
    for (std::size_t i = 0; i < bytes; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", e.typeSpecific[i]);
        text += hex;
    }
    return text;
}

} // namespace

// The split rests on the word "recording" anywhere in a line. RecorderLines uses the opposite
// condition, so each line lands in exactly one of the two lists, in its old order.
std::vector<std::string> WithoutRecorderLines(const std::vector<std::string>& log) {
    std::vector<std::string> kept;
    for (const std::string& line : log) {
        if (line.find("recording") == std::string::npos) {
            kept.push_back(line);
        }
    }
    return kept;
}

std::vector<std::string> RecorderLines(const std::vector<std::string>& log) {
    std::vector<std::string> kept;
    for (const std::string& line : log) {
        if (line.find("recording") != std::string::npos) {
            kept.push_back(line);
        }
    }
    return kept;
}

std::string Ini(int recordFlights, int keep, int useJoystickState) {
    std::string text =
        "[Haptiwing options]\r\nUseJoystickState=" + std::to_string(useJoystickState) +
        "\r\nRecordFlights=" + std::to_string(recordFlights) + "\r\n";
    if (keep >= 0) {
        text += "RecordFlightsKeep=" + std::to_string(keep) + "\r\n";
    }
    return text + "\r\n[Cessna 172]\r\nLowestSpeed=120\r\nLowestFlapSpeed=100\r\n"
                  "HighestSpeed=445\r\nFlapsPositionNbr=4\r\n";
}

// The tests index rows by the position of these frames, so adding, removing or moving a frame
// means changing kCircuitFrames and those indexes. State is set before the Frame call that is
// meant to show it.
void FlyTheCircuit(standin::PluginSession& plugin, standin::StandInHost& host, int cruiseFrames) {
    standin::FlightState& s = host.state;
    plugin.Frame(0.05f);
    s.airSpeed = 80.0f;
    s.groundType = 3;
    plugin.Frames(3, 0.05f);
    s.onGround = 0;
    s.verticalSpeed = 4.5f;
    s.orientation[0] = 0.1;
    plugin.Frame(0.0f);
    s.gearDown = 0;
    // Minus zero equals zero in a comparison, so only a bitwise record tells this frame time from
    // the one before.
    plugin.Frame(-0.0f);
    s.gearUp = 1;
    s.flapsPosition = std::numeric_limits<std::int32_t>::min();
    plugin.Frame(std::numeric_limits<float>::quiet_NaN());
    s.flapsPosition = 2;
    plugin.Frame(std::numeric_limits<float>::infinity());
    plugin.Frame(std::numeric_limits<float>::denorm_min());
    s.paused = true;
    plugin.Frames(3, 0.05f);
    s.paused = false;
    s.aircraftUsable = false;
    plugin.Frame(0.05f);
    s.aircraftUsable = true;
    plugin.Frame(-1.0f);
    for (int i = 0; i < cruiseFrames; ++i) {
        s.orientation[2] = std::sin(i * 0.01);
        s.orientation[0] = 0.05 + i * 1e-4;
        // The speed cycles through 200 to 206, so no two neighbouring cruise frames share a speed.
        s.airSpeed = 200.0f + static_cast<float>(i % 7);
        plugin.Frame(1.0f / 60.0f);
    }
    // No frame runs between these two callbacks, so both belong to the row of the next frame.
    plugin.EndSituation();
    plugin.StartSituation();
    s.onGround = 1;
    s.verticalSpeed = -2.0f;
    plugin.Frames(2, 0.05f);
    plugin.EndSituation();
}

FlightScript Circuit(int cruiseFrames) {
    return [cruiseFrames](standin::PluginSession& plugin, standin::StandInHost& host) {
        FlyTheCircuit(plugin, host, cruiseFrames);
    };
}

Outcome RecorderFlight::Fly(const std::string& ini, const FlightScript& flight) {
    dir.WriteIni(ini);
    simdi::Reset();
    simdi::AddJoystick(stick);
    failures();
    // Without a fresh state the second flight of a comparison would start from where the first one
    // landed.
    host.state = standin::FlightState{};
    host.messages.clear();
    {
        standin::PluginSession plugin(host);
        EXPECT_TRUE(plugin.loaded()) << plugin.error();
        EXPECT_EQ(plugin.Start(), 1);
        flight(plugin, host);
        plugin.Kill();
    }
    Outcome outcome;
    for (const simdi::Call& call : simdi::Calls()) {
        outcome.calls.push_back(WithParameters(call));
    }
    // A log shorter than the header gives an empty list, as the minimum keeps the start from
    // passing the end.
    const std::vector<std::string> lines = testing_support::LogLines(dir.ReadLog());
    outcome.log.assign(lines.begin() +
                           static_cast<std::ptrdiff_t>(std::min(lines.size(), kLogHeaderLines)),
                       lines.end());
    for (const standin::ShownMessage& message : host.messages) {
        outcome.messages.push_back(message.text + " / " + std::to_string(message.seconds));
    }
    return outcome;
}

std::string RecorderFlight::FlightsFolder() const {
    return dir.directory() + "/Modules/Pc/Haptiwing-flights";
}

std::vector<std::string> RecorderFlight::FolderNames() const {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(FlightsFolder(), error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string RecorderFlight::OnlyRecording() const {
    const std::vector<std::string> names = FolderNames();
    // An ASSERT needs a function returning void, so this only notes the failure and the empty case
    // is handled below.
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? std::string()
                         : testing_support::ReadFile(FlightsFolder() + "/" + names.front());
}

std::string RegexQuoted(const std::string& text) {
    std::string quoted;
    for (const char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // The marker makes a cut-off last line visible: "a\nb" gives "a" and "b<no line end>",
            // while "a\n" gives just "a".
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace recorder_test
