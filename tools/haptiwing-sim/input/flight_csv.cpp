#include "input/flight_csv.h"

#include "input/file_bytes.h"
#include "input/flight_fields.h"
#include "input/flight_value_bindings.h"
#include "input/text_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace hsim {

namespace {

class ParseError {
public:
    std::string message;
};

// 10^0 .. 10^15, each exact in a double.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A decimal number: optional sign, digits, optional point and digits; at most
// 15 significant digits, so that digits / 10^decimals is one exactly rounded
// division of two exact doubles and every platform reads the same double.
bool ParseDecimal(std::string_view text, double& value) {
    const char* at = text.data();
    const char* const end = at + text.size();
    bool negative = false;
    if (at != end && (*at == '-' || *at == '+')) {
        negative = *at == '-';
        ++at;
    }
    std::int64_t digits = 0;
    int significant = 0;
    const char* point = nullptr;
    bool anyDigit = false;
    for (; at != end; ++at) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
        if (digit > 9) {
            if (*at == '.' && point == nullptr) {
                point = at;
                continue;
            }
            return false;
        }
        anyDigit = true;
        significant += digits != 0 || digit != 0 ? 1 : 0;
        if (significant > 15) {
            return false;
        }
        digits = digits * 10 + digit;
    }
    // Everything after the point is a digit: the rest returned above.
    const std::ptrdiff_t decimals = point == nullptr ? 0 : end - point - 1;
    if (!anyDigit || decimals > 15) {
        return false;
    }
    value = static_cast<double>(digits) / kPowersOfTen[decimals];
    if (negative) {
        value = -value;
    }
    return true;
}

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
    Parser(const std::string& fileName, std::istream& text) : fileName_(fileName), lines_(text) {}

    // The next frame, with the name of the phase that begins with it (empty
    // when the phase goes on); false after the last.
    bool Next(FlightFrame& frame, std::string& phase) {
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
            if (!haveHeader_) {
                ParseHeader(line);
                continue;
            }
            ParseRow(line, frame, phase);
            return true;
        }
        if (!haveHeader_) {
            Fail(lineNumber_ + 1, 1, "no header: the file has no line naming the columns");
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

    // The phase that begins with this row: the first row's, or a new name.
    void ReadPhase(const std::vector<FieldView>& fields, std::string& phaseBegins) {
        phaseBegins.clear();
        if (const FieldView* phase = Get(fields, FlightValueId::Phase)) {
            if (!phase->text.empty() && phase->text != phase_) {
                phaseBegins = phase->text;
            }
        }
        if (!anyFrame_ && phaseBegins.empty()) {
            phaseBegins = "flight";
        }
        if (!phaseBegins.empty()) {
            phase_ = phaseBegins;
        }
    }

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
    FlightFrame previous_; // the row before, whose values a left-out column keeps
    bool anyFrame_ = false;
    std::string phase_;
    TextLines lines_;
    std::vector<FieldView> fields_; // the row's, kept from row to row
    std::size_t lineNumber_ = 0;
    bool haveHeader_ = false;
    std::array<int, kFlightValueCount> columnOf_{};
    std::size_t columnCount_ = 0;
};

} // namespace

FlightParseResult ParseFlightCsv(const std::string& text, const std::string& fileName) {
    std::istringstream in(text);
    return Parser(fileName, in)
        .Parse(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') + 1));
}

namespace {

// The flight file opened for reading, or the error that names why not.
bool OpenFlightFile(const std::string& path, std::ifstream& in, std::string& error) {
    std::error_code ignored;
    if (!fs::is_directory(path, ignored)) {
        in.open(path, std::ios::binary);
    }
    if (!in.is_open()) {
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
    std::ifstream in;
    if (!OpenFlightFile(path, in, result.error)) {
        return result;
    }
    // The lines counted first, a block at a time: the rows to expect.
    std::size_t lines = 1;
    std::vector<char> block(1 << 16);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        lines +=
            static_cast<std::size_t>(std::count(block.data(), block.data() + in.gcount(), '\n'));
    }
    in.clear();
    in.seekg(0);
    result = Parser(path, in).Parse(lines);
    if (result.ok && in.bad()) {
        result = FlightParseResult();
        result.error = ReadError(path);
    }
    return result;
}

class FlightCsvSource::Reader {
public:
    explicit Reader(const std::string& path) : parser(path, in) {}
    std::ifstream in;
    Parser parser;
};

FlightCsvSource::FlightCsvSource() = default;
FlightCsvSource::~FlightCsvSource() = default;

bool FlightCsvSource::Open(const std::string& path, std::string& error) {
    reader_.reset();
    {
        Reader check(path);
        if (!OpenFlightFile(path, check.in, error)) {
            return false;
        }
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
        if (check.in.bad()) {
            error = ReadError(path);
            return false;
        }
    }
    reader_ = std::make_unique<Reader>(path);
    if (!OpenFlightFile(path, reader_->in, error)) {
        reader_.reset();
        return false;
    }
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
