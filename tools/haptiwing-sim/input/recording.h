// The plug-in's recordings (docs/flight-format.md, "Recordings"): a header
// of `#!` lines, then one row per frame with the host's answers exactly as it
// gave them, its situation callbacks, and the stick's answers that changed
// the plug-in's course.
#pragma once

#include "input/flight.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace hsim {

// The version of the format this tool reads.
inline constexpr int kRecordingVersion = 1;

// Whether a file's first line (a byte order mark and line end allowed) says
// that the file is a recording, of any version.
bool BeginsRecording(const std::string& firstLine);

// What the header lines say; a key the recorder left out is not `has`.
struct RecordingHeader {
    std::string date;
    std::string plugin;
    bool hasAircraft = false;
    std::string aircraft; // the first name the host gave, as its bytes
    bool hasSection = false;
    std::string section;
    bool sectionFound = false;
    bool hasStick = false;
    std::string stick;
    int stickAxes = 0;
};

enum class SituationCallback : unsigned char { End, Start };

// A creation or a start of an effect that the stick refused.
struct DeviceRefusal {
    enum class Call : unsigned char { Create, Start } call;
    int effect;          // its place in the creation order, 1 to 13
    std::int32_t result; // the HRESULT
};

struct RecordedFrame {
    float frameTime = 0.0f; // exactly as the host passed it
    // The host's answers, as it gave them.
    std::int32_t situationActive = 1;
    std::int32_t paused = 0;
    std::int32_t check = 1;
    std::int32_t userAircraft = 1;
    std::string aircraft; // the name's bytes up to the host's terminator
    // The flight values as the host gave them; `time` the flight's time at the
    // end of the frame (the frame times that are finite and not negative,
    // added up), `events` what the report marks: the callbacks, a pause and a
    // resume where the paused answer changes, a lost aircraft where the check
    // answered 0.
    FlightFrame values;
    // The host's callbacks before the frame, in order.
    std::vector<SituationCallback> callbacks;
    // The stick's force-feedback state when the plug-in polled it.
    bool polled = false;
    std::int32_t pollResult = 0;
    std::uint32_t pollState = 0;
    std::vector<DeviceRefusal> refusals; // in call order
};

// How a recording ends.
struct RecordingEnd {
    enum class Kind : unsigned char {
        Whole,   // the recorder's #!end line
        Stopped, // the recorder's #!stopped line
        Cut,     // neither: the host stopped, or the disk filled
    } kind = Kind::Cut;
    std::vector<SituationCallback> callbacks; // #!end's
    std::string stopReason;                   // #!stopped's
    // Cut: the line the file ends in, and whether that line is a row cut
    // short (not flown) rather than the last whole row.
    std::size_t line = 0;
    bool cutWithinRow = false;
};

// Reads a recording from `in` row by row. Every fault gives an error
// "<file>:<line>:<column>: <what is wrong>", as the flight files' reader
// does; a last row cut short in a recording without its end is no fault.
class RecordingReader {
public:
    RecordingReader(std::istream& in, std::string fileName);
    ~RecordingReader();

    // The header lines and the line naming the columns.
    bool ReadHeader(std::string& error);
    const RecordingHeader& header() const;
    // The next whole row; false after the last (end() then says how the file
    // ends) or at a fault (`error` not empty).
    bool Next(RecordedFrame& frame, std::string& error);
    const RecordingEnd& end() const;

private:
    class Parser;
    std::unique_ptr<Parser> parser_;
};

// A whole recording read at once, for tests and the fuzzer.
struct RecordingParseResult {
    bool ok = false;
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    RecordingEnd end;
    std::string error;
};
RecordingParseResult ParseRecording(const std::string& text, const std::string& fileName);

} // namespace hsim
