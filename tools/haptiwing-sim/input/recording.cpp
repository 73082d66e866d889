/*
 * Turns the text of a recording into a header, one frame per row and a note of how it ends.
 * ReadHeader has to succeed before Next, because it maps each field position to a known column and
 * the rows are read through that map. Each row starts as a copy of the row before, so empty fields
 * can keep their answers; events and flight time are derived once its fields are in. Faults travel
 * inside the parser as a ParseError, which RecordingReader turns into a false return and an error
 * string.
 */
#include "input/recording.h"

#include "host/flight_values.h"
#include "input/flight_fields.h"
#include "input/recording_fields.h"

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>

namespace hsim {

namespace {

constexpr char kMagic[] = "#!haptiwing-recording";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// What a column of a recording holds.
enum class ColumnKind : unsigned char {
    FrameTime,
    SituationActive,
    Paused,
    Check,
    UserAircraft,
    Aircraft,
    Value, // one of the flight values of kFlightValues
    Event,
    ForceFeedbackState,
    Device,
};

struct RecordingColumn {
    const char* name;
    ColumnKind kind;
    FlightValueId value; // for ColumnKind::Value
};

// FlightValueId::Time is mere filler here: `value` is looked at only for columns of kind Value.
std::vector<RecordingColumn> MakeColumns() {
    std::vector<RecordingColumn> columns = {
        {"frame_time", ColumnKind::FrameTime, FlightValueId::Time},
        {"situation_active", ColumnKind::SituationActive, FlightValueId::Time},
        {"paused", ColumnKind::Paused, FlightValueId::Time},
        {"check", ColumnKind::Check, FlightValueId::Time},
        {"user_aircraft", ColumnKind::UserAircraft, FlightValueId::Time},
        {"aircraft", ColumnKind::Aircraft, FlightValueId::Time},
    };
    // The values the host gives, in the table's order, as the plug-in writes them.
    for (const FlightValue& value : kFlightValues) {
        if (GivenByTheHost(value)) {
            columns.push_back({value.column, ColumnKind::Value, value.id});
        }
    }
    columns.push_back({"event", ColumnKind::Event, FlightValueId::Event});
    columns.push_back({"ff_state", ColumnKind::ForceFeedbackState, FlightValueId::Time});
    columns.push_back({"device", ColumnKind::Device, FlightValueId::Time});
    return columns;
}

// Built once and never changed afterwards: the parser keeps pointers to the entries, which would
// dangle if the vector grew.
const std::vector<RecordingColumn>& Columns() {
    static const std::vector<RecordingColumn> columns = MakeColumns();
    return columns;
}

// Whether the answer of the row before stands for an empty field.
bool KeepsTheRowBefore(ColumnKind kind) {
    // For these three an empty field is an answer of its own: no callbacks, no poll or no refusals
    // in this frame.
    return kind != ColumnKind::Event && kind != ColumnKind::ForceFeedbackState &&
           kind != ColumnKind::Device;
}

// The value of a bit pattern, written in place: a float returned by value
// would pass through the x87 stack on i686, which quiets a signalling NaN.
void FromBits(std::uint64_t bits, float& value) {
    const auto narrow = static_cast<std::uint32_t>(bits);
    std::memcpy(&value, &narrow, sizeof value);
}
void FromBits(std::uint64_t bits, double& value) {
    std::memcpy(&value, &bits, sizeof value);
}

// Does not derive from std::exception, so a handler has to name it. RecordingReader catches it
// around both reading calls, and Parser::Next around a row that may be cut short.
class ParseError {
public:
    std::string message;
};

} // namespace

bool BeginsRecording(const std::string& firstLine) {
    // rfind at position 0 can match only at the start, so it is a prefix test. A line shorter than
    // the magic compares unequal; what follows the magic is left to ReadVersion.
    const std::size_t start = firstLine.rfind(kUtf8Bom, 0) == 0 ? std::strlen(kUtf8Bom) : 0;
    return firstLine.compare(start, std::strlen(kMagic), kMagic) == 0;
}

// Holds the state carried from row to row. ReadRow updates previous_, time_ and anyRow_ only after
// all fields have parsed, so a row that fails leaves them as the row before set them.
class RecordingReader::Parser {
public:
    Parser(std::istream& in, std::string fileName) : in_(in), fileName_(std::move(fileName)) {}

    void ReadHeader();
    // False after the last row.
    bool Next(RecordedFrame& frame);

    RecordingHeader header;
    RecordingEnd end;

private:
    [[noreturn]] void Fail(std::size_t column, const std::string& what) const {
        throw ParseError{fileName_ + ":" + std::to_string(lineNumber_) + ":" +
                         std::to_string(column) + ": " + what};
    }
    // The next line without its line end; false at the end of the file.
    bool ReadLine(std::string& line);
    void ReadVersion(const std::string& line);
    void ReadHeaderLine(const std::string& line);
    std::string HeaderText(const std::string& value, std::size_t column) const;
    void ReadColumns(const std::string& line);
    // #!end and #!stopped; true when the line was one.
    bool ReadEndLine(const std::string& line);
    void ReadRow(const std::string& line, RecordedFrame& frame);
    void ReadField(const RecordingColumn& column, const Field& field, RecordedFrame& frame);
    void ReadNumber(const RecordingColumn& column, const Field& field, RecordedFrame& frame);
    void ReadValue(FlightValueId id, const Field& field, FlightFrame& values);
    void DeriveEvents(RecordedFrame& frame, bool checkGiven);

    std::istream& in_;
    std::string fileName_;
    std::size_t lineNumber_ = 0;
    bool lineEnded_ = true;                        // the last line read had its line end
    std::vector<const RecordingColumn*> columnOf_; // by field
    RecordedFrame previous_;
    bool anyRow_ = false;
    bool ended_ = false; // #!end or #!stopped read
    double time_ = 0.0;
};

bool RecordingReader::Parser::ReadLine(std::string& line) {
    if (!std::getline(in_, line)) {
        return false;
    }
    // getline sets eof when the input runs out before a line feed is found, so only a last line
    // without its line end clears this flag. Next uses it to tell a row that may be cut short.
    lineEnded_ = !in_.eof();
    ++lineNumber_;
    if (lineNumber_ == 1 && line.rfind(kUtf8Bom, 0) == 0) {
        line.erase(0, std::strlen(kUtf8Bom));
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

void RecordingReader::Parser::ReadVersion(const std::string& line) {
    if (line.rfind(kMagic, 0) != 0) {
        Fail(1, std::string("not a recording: the first line must be \"") + kMagic + " " +
                    std::to_string(kRecordingVersion) + "\"");
    }
    // The rest must be exactly one blank and the number: " 1" passes, " 01" and " 1 " do not. The
    // magic has 21 characters and the blank is column 22, so the fault points at column 23.
    const std::string version = line.substr(std::strlen(kMagic));
    if (version != " " + std::to_string(kRecordingVersion)) {
        Fail(std::strlen(kMagic) + 2, "recording version \"" + Trim(version) +
                                          "\" is not known: this tool reads version " +
                                          std::to_string(kRecordingVersion));
    }
}

void RecordingReader::Parser::ReadHeader() {
    std::string line;
    if (!ReadLine(line)) {
        lineNumber_ = 1;
        Fail(1, "an empty file is not a recording");
    }
    ReadVersion(line);
    while (ReadLine(line)) {
        if (line.rfind("#!", 0) == 0) {
            ReadHeaderLine(line);
        } else if (!Trim(line).empty() && Trim(line)[0] != '#') {
            ReadColumns(line);
            return;
        }
    }
    ++lineNumber_;
    Fail(1, "no header: the recording has no line naming the columns");
}

std::string RecordingReader::Parser::HeaderText(const std::string& value,
                                                std::size_t column) const {
    std::string bytes;
    FieldFault fault;
    if (!Unescape(value, bytes, fault)) {
        Fail(column + fault.offset, fault.what);
    }
    return bytes;
}

void RecordingReader::Parser::ReadHeaderLine(const std::string& line) {
    // Split at the first blank, so a value keeps any later ones. In "#!stick-axes 2" the blank is
    // at index 12, the key is the 10 characters from index 2, and the value is "2" in column 14.
    // Without a blank the value is empty and its column lies just past the line.
    const std::size_t blank = line.find(' ');
    const std::string key = line.substr(2, blank == std::string::npos ? blank : blank - 2);
    const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
    const std::size_t column = blank == std::string::npos ? line.size() + 1 : blank + 2;
    std::int32_t number = 0;
    if (key == "date") {
        header.date = value;
    } else if (key == "plugin") {
        header.plugin = value;
    } else if (key == "aircraft") {
        // A key without a value fails here, because Unescape rejects empty text. An empty name has
        // to be written \x00.
        header.aircraft = HeaderText(value, column);
        header.hasAircraft = true;
    } else if (key == "section") {
        header.section = HeaderText(value, column);
        header.hasSection = true;
    } else if (key == "section-found") {
        if (value != "0" && value != "1") {
            Fail(column, "section-found: \"" + value + "\" is not 0 or 1");
        }
        header.sectionFound = value == "1";
    } else if (key == "stick") {
        header.stick = HeaderText(value, column);
        header.hasStick = true;
    } else if (key == "stick-axes") {
        if (!ParseInteger(value, number) || number < 0 || number > 2) {
            Fail(column, "stick-axes: \"" + value + "\" is not 0, 1 or 2");
        }
        header.stickAxes = number;
    } else if (key == "end" || key == "stopped") {
        Fail(1, "#!" + key + " before the line naming the columns");
    }
    // Other keys are a newer recorder's: left alone.
}

void RecordingReader::Parser::ReadColumns(const std::string& line) {
    const std::vector<Field> fields = SplitFields(line);
    bool frameTime = false;
    for (const Field& field : fields) {
        const RecordingColumn* found = nullptr;
        for (const RecordingColumn& column : Columns()) {
            if (field.text == column.name) {
                found = &column;
            }
        }
        if (found == nullptr) {
            std::string known;
            for (const RecordingColumn& column : Columns()) {
                known += known.empty() ? "" : ", ";
                known += column.name;
            }
            Fail(field.column,
                 "unknown column \"" + field.text + "\" of a recording (known: " + known + ")");
        }
        // Equal names lead to the same entry of the shared table, so comparing pointers is enough
        // to find a repeated column.
        for (const RecordingColumn* before : columnOf_) {
            if (before == found) {
                Fail(field.column, "column \"" + field.text + "\" appears twice");
            }
        }
        frameTime = frameTime || found->kind == ColumnKind::FrameTime;
        columnOf_.push_back(found);
    }
    // The one column that is required. Any other may be left out, and its member then keeps its
    // default in every row, except that the aircraft's name comes from the header.
    if (!frameTime) {
        Fail(1, "the header has no \"frame_time\" column");
    }
}

bool RecordingReader::Parser::ReadEndLine(const std::string& line) {
    // The word must end the line or be followed by a blank. "#!ending" is no end line, and Next
    // skips it like a comment.
    const bool whole = line == "#!end" || line.rfind("#!end ", 0) == 0;
    const bool stopped = line == "#!stopped" || line.rfind("#!stopped ", 0) == 0;
    if (!whole && !stopped) {
        return false;
    }
    if (ended_) {
        Fail(1, "a second end line: the recording ended before");
    }
    const std::size_t blank = line.find(' ');
    const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (whole) {
        FieldFault fault;
        // Without a blank the value is empty, which ParseCallbacks accepts, so the column below is
        // never computed from npos. In "#!end x" the blank is at index 5 and the value starts in
        // column 7.
        if (!ParseCallbacks(value, end.callbacks, fault)) {
            Fail(blank + 2 + fault.offset, "#!end: " + fault.what);
        }
    }
    end.kind = whole ? RecordingEnd::Kind::Whole : RecordingEnd::Kind::Stopped;
    end.stopReason = stopped ? value : "";
    end.line = lineNumber_;
    ended_ = true;
    return true;
}

bool RecordingReader::Parser::Next(RecordedFrame& frame) {
    std::string line;
    while (ReadLine(line)) {
        // ReadEndLine must come first: its lines begin with '#' too and would otherwise be skipped
        // as comments.
        if (ReadEndLine(line) || Trim(line).empty() || Trim(line)[0] == '#') {
            continue;
        }
        if (ended_) {
            Fail(1, "a row after the recording's end line");
        }
        if (!lineEnded_) {
            // The last line, without its line end: a row the recorder may
            // have been cut off in. Flown when whole, else where it ends.
            try {
                // ReadRow may have overwritten part of `frame` before it throws, so the frame
                // means nothing once this returns false.
                ReadRow(line, frame);
            } catch (const ParseError&) {
                end.line = lineNumber_;
                end.cutWithinRow = true;
                return false;
            }
            return true;
        }
        ReadRow(line, frame);
        return true;
    }
    // A first row that was cut short leaves no frames either, but counts as an end and not as a
    // fault. Testing cutWithinRow in both conditions also keeps `end` unchanged if Next is called
    // again.
    if (!anyRow_ && !end.cutWithinRow) {
        ++lineNumber_;
        Fail(1, "no frames: the header is followed by no row");
    }
    if (!ended_ && !end.cutWithinRow) {
        end.line = lineNumber_;
    }
    return false;
}

void RecordingReader::Parser::ReadRow(const std::string& line, RecordedFrame& frame) {
    const std::vector<Field> fields = SplitFields(line);
    if (fields.size() != columnOf_.size()) {
        // Points at the first field too many, or just past the line when fields are missing. With
        // 3 columns and 5 fields it is where the fourth field starts.
        const std::size_t column =
            fields.size() > columnOf_.size() ? fields[columnOf_.size()].column : line.size() + 1;
        Fail(column, "expected " + std::to_string(columnOf_.size()) +
                         " fields as in the header, found " + std::to_string(fields.size()));
    }
    // What belongs to a single frame is emptied after the copy. pollResult and pollState are not,
    // so they still hold an earlier poll's numbers while `polled` is false.
    frame = previous_;
    frame.callbacks.clear();
    frame.polled = false;
    frame.refusals.clear();
    if (!anyRow_) {
        // Without an aircraft column the header's name stands for the whole recording. With one,
        // the loop below makes the first row give the name.
        frame.aircraft = header.aircraft;
    }
    bool checkGiven = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const RecordingColumn& column = *columnOf_[i];
        if (fields[i].text.empty() && KeepsTheRowBefore(column.kind)) {
            if (!anyRow_) {
                Fail(fields[i].column, std::string(column.name) +
                                           ": the first row gives every answer (empty: the same "
                                           "as the row before)");
            }
            continue;
        }
        // Counts only a check written in this row, not one carried over. With 0 in one row and an
        // empty field in the next, the loss is marked once.
        checkGiven = checkGiven || column.kind == ColumnKind::Check;
        ReadField(column, fields[i], frame);
    }
    // Must run before previous_ and anyRow_ change, since it compares this row with the one
    // before.
    DeriveEvents(frame, checkGiven);
    // The time axis: the frame times that move time on.
    if (std::isfinite(frame.frameTime) && frame.frameTime >= 0.0f) {
        // Frame times of 0.5, NaN and 0.25 give flight times of 0.5, 0.5 and 0.75, while frameTime
        // itself keeps the NaN.
        time_ += static_cast<double>(frame.frameTime);
    }
    frame.values.time = time_;
    previous_ = frame;
    anyRow_ = true;
}

// Builds the event bits anew for each row, replacing those copied from the row before. Callbacks
// of one kind share a bit, so their number and order are found only in `callbacks`. A first row of
// "end-situation;start-situation" marks both, as only a start in first place is passed over.
void RecordingReader::Parser::DeriveEvents(RecordedFrame& frame, bool checkGiven) {
    unsigned events = 0;
    for (std::size_t i = 0; i < frame.callbacks.size(); ++i) {
        // A situation started before the first frame is the start of the
        // flight, which a flight file implies: not an event to mark.
        const bool flightStart = !anyRow_ && i == 0;
        if (frame.callbacks[i] == SituationCallback::End) {
            events |= kEventEndSituation;
        } else if (!flightStart) {
            events |= kEventStartSituation;
        }
    }
    // Any value but 0 means paused: going from 1 to 2 marks nothing, from 2 to 0 a resume. A first
    // row that is already paused marks a pause.
    const bool wasPaused = anyRow_ && previous_.paused != 0;
    if (frame.paused != 0 && !wasPaused) {
        events |= kEventPause;
    }
    if (frame.paused == 0 && wasPaused) {
        events |= kEventResume;
    }
    if (checkGiven && frame.check == 0) {
        events |= kEventAircraftLost;
    }
    frame.values.events = events;
}

void RecordingReader::Parser::ReadField(const RecordingColumn& column, const Field& field,
                                        RecordedFrame& frame) {
    FieldFault fault;
    bool ok = true;
    switch (column.kind) {
    case ColumnKind::Aircraft:
        ok = Unescape(field.text, frame.aircraft, fault);
        break;
    case ColumnKind::Event:
        ok = ParseCallbacks(field.text, frame.callbacks, fault);
        break;
    case ColumnKind::ForceFeedbackState:
        // The parse is skipped for an empty field, which ParseForceFeedbackState would reject for
        // having no colon.
        frame.polled = !field.text.empty();
        ok = !frame.polled ||
             ParseForceFeedbackState(field.text, frame.pollResult, frame.pollState, fault);
        break;
    case ColumnKind::Device:
        ok = ParseRefusals(field.text, frame.refusals, fault);
        break;
    default:
        ReadNumber(column, field, frame);
    }
    if (!ok) {
        Fail(field.column + fault.offset, std::string(column.name) + ": " + fault.what);
    }
}

void RecordingReader::Parser::ReadNumber(const RecordingColumn& column, const Field& field,
                                         RecordedFrame& frame) {
    std::uint64_t bits = 0;
    std::int32_t* answer = nullptr;
    switch (column.kind) {
    case ColumnKind::FrameTime:
        if (!ParseHexBits(field.text, 8, bits)) {
            Fail(field.column,
                 "frame_time: \"" + field.text + "\" is not a float's bit pattern (8 hex digits)");
        }
        FromBits(bits, frame.frameTime);
        return;
    case ColumnKind::Value:
        ReadValue(column.value, field, frame.values);
        return;
    case ColumnKind::SituationActive:
        answer = &frame.situationActive;
        break;
    case ColumnKind::Paused:
        answer = &frame.paused;
        break;
    case ColumnKind::Check:
        answer = &frame.check;
        break;
    default:
        // Only UserAircraft is left for this case, as ReadField handles the kinds that are not
        // plain numbers.
        answer = &frame.userAircraft;
    }
    if (!ParseInteger(field.text, *answer)) {
        Fail(field.column,
             std::string(column.name) + ": \"" + field.text + "\" is not a 32-bit integer");
    }
}

void RecordingReader::Parser::ReadValue(FlightValueId id, const Field& field, FlightFrame& values) {
    const FlightValue& value = FlightValueOf(id);
    std::uint64_t bits = 0;
    std::int32_t integer = 0;
    // The table's type decides how many digits are read, while the type of the member stored to
    // below picks the FromBits overload. The two must agree, or a member would be filled from a
    // pattern of the wrong width.
    if (value.type == FlightValueType::Int32) {
        if (!ParseInteger(field.text, integer)) {
            Fail(field.column,
                 std::string(value.column) + ": \"" + field.text + "\" is not a 32-bit integer");
        }
    } else {
        const bool isFloat = value.type == FlightValueType::Float;
        if (!ParseHexBits(field.text, isFloat ? 8 : 16, bits)) {
            Fail(field.column, std::string(value.column) + ": \"" + field.text + "\" is not a " +
                                   (isFloat ? "float's bit pattern (8 hex digits)"
                                            : "double's bit pattern (16 hex digits)"));
        }
    }
    switch (id) {
    case FlightValueId::AirSpeed:
        FromBits(bits, values.airSpeed);
        break;
    case FlightValueId::VerticalSpeed:
        FromBits(bits, values.verticalSpeed);
        break;
    case FlightValueId::Pitch:
        FromBits(bits, values.pitch);
        break;
    case FlightValueId::Heading:
        FromBits(bits, values.heading);
        break;
    case FlightValueId::Roll:
        FromBits(bits, values.roll);
        break;
    case FlightValueId::OnGround:
        values.onGround = integer;
        break;
    case FlightValueId::GearUp:
        values.gearUp = integer;
        break;
    case FlightValueId::GearDown:
        values.gearDown = integer;
        break;
    case FlightValueId::Flaps:
        values.flaps = integer;
        break;
    default:
        // Another value given by the host needs a case of its own above, or it would be stored as
        // the ground type.
        values.groundType = integer;
    }
}

// The stream is kept by reference and must outlive the reader. Nothing is read from it yet, so it
// may still be closed at this point, as it is when RecordingSource builds its reader.
RecordingReader::RecordingReader(std::istream& in, std::string fileName)
    : parser_(std::make_unique<Parser>(in, std::move(fileName))) {}

RecordingReader::~RecordingReader() = default;

bool RecordingReader::ReadHeader(std::string& error) {
    try {
        parser_->ReadHeader();
    } catch (const ParseError& fault) {
        error = fault.message;
        return false;
    }
    return true;
}

const RecordingHeader& RecordingReader::header() const {
    return parser_->header;
}

// False means the end or a fault, and `error` is written only for a fault. It must be empty on
// entry for the caller to tell the two apart.
bool RecordingReader::Next(RecordedFrame& frame, std::string& error) {
    try {
        return parser_->Next(frame);
    } catch (const ParseError& fault) {
        error = fault.message;
        return false;
    }
}

const RecordingEnd& RecordingReader::end() const {
    return parser_->end;
}

RecordingParseResult ParseRecording(const std::string& text, const std::string& fileName) {
    RecordingParseResult result;
    std::istringstream in(text);
    RecordingReader reader(in, fileName);
    if (!reader.ReadHeader(result.error)) {
        return result;
    }
    RecordedFrame frame;
    while (reader.Next(frame, result.error)) {
        result.frames.push_back(frame);
    }
    // A fault in a late row drops the frames read before it, and header and end stay at their
    // defaults, so a caller gets the whole recording or none of it.
    if (!result.error.empty()) {
        result.frames.clear();
        return result;
    }
    result.header = reader.header();
    result.end = reader.end();
    result.ok = true;
    return result;
}

} // namespace hsim
