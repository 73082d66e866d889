/*
 * Reads a trace back by column name. Open splits the header and notes in columns_ where each name
 * in names_ stands; Next then splits one line at a time and takes the numbers in that same order.
 * Both walk the bindings through ReadBack and then the roster, so the two walks must stay in step.
 * The fields are views into text_, valid only until the next line is read into it.
 */
#include "output/trace_reader.h"

#include "input/flight_value_bindings.h"

#include <charconv>
#include <string_view>

namespace hsim {

namespace {

// The flight values a trace holds, as numbers: each traced value but the
// events (names, which a comparison needs not).
bool ReadBack(const FlightValueBinding& value) {
    // Decides for Open and Next alike which bindings have a column here; if they differed, values
    // would land in the wrong members.
    const FlightValueType type = FlightValueOf(value.id).type;
    return value.traceDecimals != kNotTraced && value.frame.Kept() &&
           type != FlightValueType::EventNames;
}

void Split(std::string_view line, std::vector<std::string_view>& fields) {
    // The event column is quoted when it holds a comma: a quoted field is
    // taken whole.
    fields.clear();
    std::size_t start = 0;
    bool quoted = false;
    // Runs one past the last character so that the line's end closes the final field; an empty
    // line gives one empty field. Quotes stay in the field's text, and a doubled quote flips the
    // state twice, leaving it unchanged.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"') {
            quoted = !quoted;
        } else if (i == line.size() || (line[i] == ',' && !quoted)) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
}

template <typename Number>
bool Parse(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The number must fill the whole field: "12x" fails for the rest left over, and an empty field
    // fails too.
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

bool TraceReader::Open(const std::string& path, std::string& error) {
    path_ = path;
    file_.open(path, std::ios::binary);
    if (!file_ || !std::getline(file_, text_)) {
        error = path + ": cannot be read";
        return false;
    }
    line_ = 1;
    Split(text_, fields_);
    // Kept as the width every later row must have.
    columnCount_ = fields_.size();
    const auto find = [&](const std::string& name) {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    columns_.clear();
    names_.clear();
    names_.push_back("frame");
    for (const FlightValueBinding& value : kFlightValueBindings) {
        if (ReadBack(value)) {
            names_.push_back(FlightValueOf(value.id).column);
        }
    }
    for (const EffectRosterEntry& effect : kEffectRoster) {
        names_.push_back(std::string(effect.name) + "_plays");
        names_.push_back(std::string(effect.name) + "_magnitude");
    }
    // Every name must be found, so an index in columns_ is never negative once Open has succeeded.
    // Header columns not asked for are simply passed over.
    for (const std::string& name : names_) {
        columns_.push_back(find(name));
        if (columns_.back() < 0) {
            error = path + ": not a trace.csv of haptiwing-sim (no column " + name + ")";
            return false;
        }
    }
    return true;
}

bool TraceReader::Next(TraceRow& row, std::string& error) {
    // Cleared first, so that false with an empty error means the end; an empty line counts as the
    // end too.
    error.clear();
    if (!std::getline(file_, text_) || text_.empty()) {
        return false;
    }
    ++line_;
    if (text_.back() == '\r') {
        text_.pop_back();
    }
    Split(text_, fields_);
    const auto field = [&](std::size_t what) {
        return fields_[static_cast<std::size_t>(columns_[what])];
    };
    // Made only for an error: a row read well costs no text.
    const auto where = [&] { return path_ + ":" + std::to_string(line_) + ": "; };
    // Must come before any field is taken: the places in columns_ were found in the header and
    // hold only for a row just as wide.
    if (fields_.size() != columnCount_) {
        error = where() + std::to_string(fields_.size()) + " fields where the header names " +
                std::to_string(columnCount_);
        return false;
    }
    // Counts through names_, not through the file's columns: 0 is the frame, then the flight
    // values, then two for each effect.
    std::size_t column = 0;
    bool ok = Parse(field(column++), row.frame);
    for (const FlightValueBinding& value : kFlightValueBindings) {
        // After a failure the remaining values are skipped, so a row that returns false may be
        // partly filled.
        if (!ReadBack(value) || !ok) {
            continue;
        }
        const FrameField& into = value.frame;
        if (into.asInt32 != nullptr) {
            ok = Parse(field(column++), row.values.*into.asInt32);
            continue;
        }
        // Float members are also parsed as double and narrowed afterwards.
        double number = 0;
        ok = Parse(field(column++), number);
        if (into.asDouble != nullptr) {
            row.values.*into.asDouble = number;
        } else {
            row.values.*into.asFloat = static_cast<float>(number);
        }
    }
    // The caller may pass the same row again, and the playing bits are only ever set below, so old
    // ones must go first.
    row.levels = {};
    for (int e = 0; e < kEffectCount && ok; ++e) {
        int plays = 0;
        ok = Parse(field(column), plays) && Parse(field(column + 1), row.levels.magnitude[e]);
        column += 2;
        if (plays != 0) {
            // Bit e stands for effect e: effects 0 and 3 playing give 1 + 8 = 9.
            row.levels.playing |= static_cast<std::uint16_t>(1u << e);
        }
    }
    if (!ok) {
        error = where() + "not a number where the trace has one";
    }
    return ok;
}

} // namespace hsim
