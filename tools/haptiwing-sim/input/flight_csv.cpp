#include "input/flight_csv.h"

#include "input/file_bytes.h"
#include "input/flight_fields.h"
#include "input/flight_row_scan.h"
#include "input/flight_value_bindings.h"
#include "input/text_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace hsim {

namespace {

// Thrown by Parser::Fail and caught in this file. It does not derive from std::exception, so a
// handler for that type would miss it.
class ParseError {
public:
    std::string message;
};

bool ParseEvents(std::string_view text, unsigned& events, std::string_view& unknown) {
    events = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("; ", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view name = text.substr(start, end - start);
        if (!name.empty()) {
            bool known = false;
            for (const auto& entry : kFlightEventNames) {
                if (name == entry.name) {
                    events |= entry.event;
                    known = true;
                }
            }
            if (!known) {
                unknown = name;
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

// Reads a flight file one frame at a time; a fault anywhere throws
// ParseError with the file, line and column.
class Parser {
public:
    // `values`: each frame's every value read (else only its time, enough to
    // find every fault: a check of the file before it is flown).
    Parser(const std::string& fileName, TextLines& lines, bool values)
        : fileName_(fileName), lines_(lines), values_(values) {}

    // The next frame, with the name of the phase that begins with it (empty
    // when the phase goes on); false after the last.
    bool Next(FlightFrame& frame, std::string& phase) {
        if (!haveHeader_ && !ReadHeader()) {
            Fail(lineNumber_ + 1, 1, "no header: the file has no line naming the columns");
        }
        if (NextRow(frame, phase)) {
            return true;
        }
        if (!anyFrame_) {
            Fail(lineNumber_ + 1, 1, "no frames: the header is followed by no row");
        }
        return false;
    }

    // The whole file into a flight; `rows`: about how many frames to expect,
    // so that the frames are held in one block of the right size.
    FlightParseResult Parse(std::size_t rows) {
        FlightParseResult result;
        Flight& flight = result.flight;
        flight.frames.reserve(rows);
        try {
            FlightFrame frame;
            std::string phase;
            while (Next(frame, phase)) {
                if (!phase.empty()) {
                    flight.phases.push_back({flight.frames.size(), phase});
                }
                flight.frames.push_back(frame);
            }
        } catch (const ParseError& error) {
            result.error = error.message;
            result.flight = Flight();
            return result;
        }
        flight.name = fileName_;
        result.ok = true;
        return result;
    }

private:
    [[noreturn]] void Fail(std::size_t line, std::size_t column, const std::string& what) {
        throw ParseError{fileName_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
                         ": " + what};
    }

    // The lines up to the header, and the header; false when none is found.
    bool ReadHeader() {
        std::string_view line;
        while (lines_.Next(line)) {
            // Windows editors often save CSV files with a UTF-8 byte order mark.
            constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
            if (lineNumber_ == 0 && line.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
                line.remove_prefix(kUtf8Bom.size());
            }
            ++lineNumber_;
            const std::string_view trimmed = Trim(line);
            if (trimmed.empty() || trimmed[0] == '#') {
                continue;
            }
            ParseHeader(line);
            return true;
        }
        return false;
    }

    // The next row past blank lines and comments; false at the file's end.
    // A row is scanned once; one the scan is unsure of is read field by field.
    bool NextRow(FlightFrame& frame, std::string& phaseBegins) {
        while (true) {
            RowScan scan = ScanLine(frame);
            const char* lineEnd = LineEndOf(scan);
            if (!lines_.HoldsWhole(lineEnd)) {
                // Cut by the end of the bytes held: read on, then scan it whole.
                lines_.HoldLine();
                scan = ScanLine(frame);
                lineEnd = LineEndOf(scan);
            }
            const char* const line = lines_.Rest();
            if (line == lines_.End()) {
                return false;
            }
            ++lineNumber_;
            lines_.Pass(lineEnd);
            if (scan.kind == RowKind::Row) {
                TakeRow(scan.phase, frame, phaseBegins);
                return true;
            }
            const std::string_view text(line, static_cast<std::size_t>(lineEnd - line));
            if (scan.kind == RowKind::Unsure && ReadLine(text, frame, phaseBegins)) {
                return true;
            }
        }
    }

    RowScan ScanLine(FlightFrame& frame) {
        const double previousTime = anyFrame_ ? previous_.time : 0.0;
        if (!values_) {
            return ScanRow<false>(lines_.Rest(), lines_.End(), columns_.data(), columns_.size(),
                                  previousTime, frame);
        }
        // Columns left out keep the value of the row before (the defaults of
        // FlightFrame in the first row); events apply to their own row only.
        frame = anyFrame_ ? previous_ : FlightFrame{};
        frame.events = 0;
        return ScanRow<true>(lines_.Rest(), lines_.End(), columns_.data(), columns_.size(),
                             previousTime, frame);
    }

    const char* LineEndOf(const RowScan& scan) const {
        return scan.kind == RowKind::Unsure ? lines_.LineEnd(lines_.Rest()) : scan.lineEnd;
    }

    // A row the scan read whole.
    void TakeRow(std::string_view phase, const FlightFrame& frame, std::string& phaseBegins) {
        if (values_) {
            BeginPhase(phase, phaseBegins);
            previous_ = frame;
        } else {
            previous_.time = frame.time;
        }
        anyFrame_ = true;
    }

    // A line the scan left to be read field by field: a comment, or a row
    // (whose fault this finds, if it has one); false for a comment.
    bool ReadLine(std::string_view line, FlightFrame& frame, std::string& phaseBegins) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            return false;
        }
        ParseRow(line, frame, phaseBegins);
        return true;
    }

    void ParseHeader(std::string_view line) {
        columnOf_.fill(-1);
        std::vector<FieldView> fields;
        SplitFields(line, fields);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const FieldView& field = fields[i];
            int found = -1;
            for (const FlightValue& value : kFlightValues) {
                if (field.text == value.column) {
                    found = static_cast<int>(value.id);
                }
            }
            if (found < 0) {
                std::string known;
                for (const FlightValue& value : kFlightValues) {
                    known += known.empty() ? "" : ", ";
                    known += value.column;
                }
                Fail(lineNumber_, field.column,
                     "unknown column \"" + std::string(field.text) + "\" (known: " + known + ")");
            }
            if (columnOf_[found] >= 0) {
                Fail(lineNumber_, field.column,
                     "column \"" + std::string(field.text) + "\" appears twice");
            }
            columnOf_[found] = static_cast<int>(i);
            columns_.push_back(ScanColumnOf(static_cast<FlightValueId>(found)));
        }
        if (columnOf_[static_cast<int>(FlightValueId::Time)] < 0) {
            Fail(lineNumber_, 1,
                 std::string("the header has no \"") + Column(FlightValueId::Time) + "\" column");
        }
        columnCount_ = fields.size();
        haveHeader_ = true;
    }

    static const char* Column(FlightValueId id) { return FlightValueOf(id).column; }

    const FieldView* Get(const std::vector<FieldView>& fields, FlightValueId id) const {
        const int index = columnOf_[static_cast<int>(id)];
        return index < 0 ? nullptr : &fields[static_cast<std::size_t>(index)];
    }

    void ReadDecimal(const std::vector<FieldView>& fields, FlightValueId id, double& value) {
        const FieldView* field = Get(fields, id);
        if (field == nullptr) {
            return;
        }
        if (!ParseDecimal(field->text, value)) {
            Fail(lineNumber_, field->column,
                 std::string(Column(id)) + ": \"" + std::string(field->text) +
                     "\" is not a decimal number (digits, an optional sign and point, at most "
                     "15 significant digits)");
        }
    }

    void ReadFloat(const std::vector<FieldView>& fields, FlightValueId id, float& value) {
        double number = value;
        ReadDecimal(fields, id, number);
        value = static_cast<float>(number);
    }

    void ReadInteger(const std::vector<FieldView>& fields, FlightValueId id, std::int32_t& value) {
        const FieldView* field = Get(fields, id);
        if (field != nullptr && !ParseInteger(field->text, value)) {
            Fail(lineNumber_, field->column,
                 std::string(Column(id)) + ": \"" + std::string(field->text) +
                     "\" is not a 32-bit integer");
        }
    }

    void ReadEvents(const std::vector<FieldView>& fields, unsigned& events) {
        const FieldView* field = Get(fields, FlightValueId::Event);
        std::string_view unknown;
        if (field != nullptr && !ParseEvents(field->text, events, unknown)) {
            std::string known;
            for (const auto& entry : kFlightEventNames) {
                known += known.empty() ? "" : ", ";
                known += entry.name;
            }
            Fail(lineNumber_, field->column + field->text.find(unknown),
                 std::string(Column(FlightValueId::Event)) + ": unknown event \"" +
                     std::string(unknown) + "\" (known: " + known + ")");
        }
    }

    // The time first: every row has one, and later than the row before's.
    void ReadTime(const std::vector<FieldView>& fields, double& time) {
        const FieldView* field = Get(fields, FlightValueId::Time);
        const std::string_view column = Column(FlightValueId::Time);
        if (field->text.empty()) {
            Fail(lineNumber_, field->column, std::string(column) + ": every row needs a time");
        }
        ReadDecimal(fields, FlightValueId::Time, time);
        const double previous = anyFrame_ ? previous_.time : 0.0;
        if (!(time > previous)) {
            Fail(lineNumber_, field->column,
                 std::string(column) + ": " + std::string(field->text) +
                     " does not come after the row before (each row " +
                     "is one frame; times must increase, the first above 0)");
        }
    }

    void ReadPhase(const std::vector<FieldView>& fields, std::string& phaseBegins) {
        const FieldView* phase = Get(fields, FlightValueId::Phase);
        BeginPhase(phase != nullptr ? phase->text : std::string_view(), phaseBegins);
    }

    // The phase that begins with this row: the first row's, or a new name;
    // `phase`: the row's (empty when the row or the file has none).
    void BeginPhase(std::string_view phase, std::string& phaseBegins) {
        phaseBegins.clear();
        if (!phase.empty() && phase != phase_) {
            phaseBegins = phase;
        }
        if (!anyFrame_ && phaseBegins.empty()) {
            phaseBegins = "flight";
        }
        if (!phaseBegins.empty()) {
            phase_ = phaseBegins;
        }
    }

    // The row read field by field, as the format is written: the field count
    // first, then the values in the order of kFlightValueBindings, the first
    // fault thrown. What places every fault the scan leaves to it.
    void ParseRow(std::string_view line, FlightFrame& frame, std::string& phaseBegins) {
        std::vector<FieldView>& fields = fields_;
        SplitFields(line, fields);
        if (fields.size() != columnCount_) {
            const std::size_t column =
                fields.size() > columnCount_ ? fields[columnCount_].column : line.size() + 1;
            Fail(lineNumber_, column,
                 "expected " + std::to_string(columnCount_) + " fields as in the header, found " +
                     std::to_string(fields.size()));
        }
        // Columns left out keep the value of the row before (the defaults of
        // FlightFrame in the first row); events apply to their own row only.
        frame = anyFrame_ ? previous_ : FlightFrame{};
        frame.events = 0;
        for (const FlightValueBinding& value : kFlightValueBindings) {
            const FrameField& kept = value.frame;
            switch (FlightValueOf(value.id).type) {
            case FlightValueType::Double:
                if (value.id == FlightValueId::Time) {
                    ReadTime(fields, frame.*kept.asDouble);
                } else {
                    ReadDecimal(fields, value.id, frame.*kept.asDouble);
                }
                break;
            case FlightValueType::Float:
                ReadFloat(fields, value.id, frame.*kept.asFloat);
                break;
            case FlightValueType::Int32:
                ReadInteger(fields, value.id, frame.*kept.asInt32);
                break;
            case FlightValueType::EventNames:
                ReadEvents(fields, frame.*kept.asEvents);
                break;
            case FlightValueType::Text: // the phase, the one text value
                ReadPhase(fields, phaseBegins);
                break;
            }
        }
        previous_ = frame;
        anyFrame_ = true;
    }

    std::string fileName_;
    TextLines& lines_;
    bool values_;
    FlightFrame previous_; // the row before, whose values a left-out column keeps
    bool anyFrame_ = false;
    std::string phase_;
    std::vector<FieldView> fields_; // the row's when read field by field
    std::size_t lineNumber_ = 0;
    bool haveHeader_ = false;
    std::array<int, kFlightValueCount> columnOf_{};
    std::vector<ScanColumn> columns_; // in the header's order
    std::size_t columnCount_ = 0;
};

} // namespace

FlightParseResult ParseFlightCsv(const std::string& text, const std::string& fileName) {
    TextLines lines(text);
    return Parser(fileName, lines, true)
        .Parse(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') + 1));
}

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

// The flight file opened for reading, or the error that names why not.
bool OpenFlightFile(const std::string& path, FileHandle& file, std::string& error) {
    std::error_code ignored;
    if (!fs::is_directory(path, ignored)) {
        file.reset(std::fopen(path.c_str(), "rb"));
    }
    if (file == nullptr) {
        error = path + ": cannot open the flight file: " + UnreadableReason(path);
        return false;
    }
    return true;
}

std::string ReadError(const std::string& path) {
    return path + ": cannot read the flight file: " + UnreadableReason(path);
}

} // namespace

FlightParseResult LoadFlightCsv(const std::string& path) {
    FlightParseResult result;
    FileHandle file;
    if (!OpenFlightFile(path, file, result.error)) {
        return result;
    }
    // The lines counted first, a block at a time: the rows to expect.
    std::size_t lines = 1;
    std::vector<char> block(TextLines::kBlockSize);
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), file.get())) {
        lines += static_cast<std::size_t>(std::count(block.data(), block.data() + got, '\n'));
    }
    std::rewind(file.get());
    TextLines text(file.get());
    result = Parser(path, text, true).Parse(lines);
    if (result.ok && text.Failed()) {
        result = FlightParseResult();
        result.error = ReadError(path);
    }
    return result;
}

class FlightCsvSource::Reader {
public:
    Reader(const std::string& path, FileHandle opened, bool values)
        : file(std::move(opened)), lines(file.get()), parser(path, lines, values) {}
    FileHandle file;
    TextLines lines;
    Parser parser;
};

// Defined here, where Reader is a complete type, because destroying the held reader needs its
// definition.
FlightCsvSource::FlightCsvSource() = default;
FlightCsvSource::~FlightCsvSource() = default;

bool FlightCsvSource::Open(const std::string& path, std::string& error) {
    reader_.reset();
    FileHandle file;
    if (!OpenFlightFile(path, file, error)) {
        return false;
    }
    {
        Reader check(path, std::move(file), false);
        try {
            FlightFrame frame;
            std::string phase;
            while (check.parser.Next(frame, phase)) {
                endTime_ = frame.time;
            }
        } catch (const ParseError& fault) {
            error = fault.message;
            return false;
        }
        if (check.lines.Failed()) {
            error = ReadError(path);
            return false;
        }
    }
    if (!OpenFlightFile(path, file, error)) {
        return false;
    }
    reader_ = std::make_unique<Reader>(path, std::move(file), true);
    name_ = fs::path(path).filename().string();
    return true;
}

bool FlightCsvSource::Next(FlightFrame& frame, std::string& phase) {
    // The file was found sound when opened; one that changed since ends here.
    try {
        return reader_ != nullptr && reader_->parser.Next(frame, phase);
    } catch (const ParseError&) {
        return false;
    }
}

} // namespace hsim
