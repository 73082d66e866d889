// libFuzzer's entry for the replay tool's readers of flight files: each
// input is a file's bytes, read as a recording when its first line says it is
// one, else as a flight CSV file. A reader must never crash or hang, and must
// either give a flight or an error that names the file, line and column.
// Build and run: docs/fuzzing.md.
#include "engine/effect_roster.h"
#include "input/flight_csv.h"
#include "input/recording.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char kName[] = "flight.csv";

// "flight.csv:<line>:<column>: <what>", each number from 1.
bool NamesItsPlace(const std::string& error) {
    const std::string prefix = std::string(kName) + ":";
    if (error.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    std::size_t at = prefix.size();
    for (int number = 0; number < 2; ++number) {
        const std::size_t digits = error.find_first_not_of("0123456789", at);
        if (digits == std::string::npos || digits == at || error[at] == '0' ||
            error[digits] != ':') {
            return false;
        }
        at = digits + 1;
    }
    return error.compare(at, 1, " ") == 0 && error.size() > at + 1;
}

void Check(bool holds, const char* what, const std::string& detail) {
    if (!holds) {
        std::fprintf(stderr, "flight-file-fuzz: %s: %s\n", what, detail.c_str());
        std::abort();
    }
}

void ReadRecording(const std::string& text) {
    const hsim::RecordingParseResult result = hsim::ParseRecording(text, kName);
    if (!result.ok) {
        Check(NamesItsPlace(result.error), "a recording's error without its place", result.error);
        return;
    }
    Check(result.error.empty(), "a recording read with an error", result.error);
    Check(!result.frames.empty() || result.end.cutWithinRow, "a recording of no frames", "");
    double time = 0.0;
    for (const hsim::RecordedFrame& frame : result.frames) {
        Check(frame.values.time >= time, "a time axis going back", std::to_string(time));
        time = frame.values.time;
        Check(frame.aircraft.find('\0') == std::string::npos, "a name past its terminator",
              frame.aircraft);
        for (const hsim::DeviceRefusal& refusal : frame.refusals) {
            Check(refusal.effect >= 1 && refusal.effect <= kEffectCount, "a refusal of no effect",
                  std::to_string(refusal.effect));
        }
    }
}

void ReadFlightCsv(const std::string& text) {
    const hsim::FlightParseResult result = hsim::ParseFlightCsv(text, kName);
    if (!result.ok) {
        Check(NamesItsPlace(result.error), "a flight file's error without its place", result.error);
        return;
    }
    Check(!result.flight.frames.empty(), "a flight of no frames", "");
    double time = 0.0;
    for (const hsim::FlightFrame& frame : result.flight.frames) {
        Check(frame.time > time, "times not increasing", std::to_string(frame.time));
        time = frame.time;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Long files only repeat what short ones reach, slower.
    if (size > (1u << 16)) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string firstLine = text.substr(0, text.find('\n'));
    if (hsim::BeginsRecording(firstLine)) {
        ReadRecording(text);
    } else {
        ReadFlightCsv(text);
    }
    return 0;
}
