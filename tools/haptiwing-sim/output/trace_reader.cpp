#include "output/trace_reader.h"

#include <charconv>
#include <string_view>

namespace hsim {

namespace {

// What the reader takes from a row, in this order in TraceReader::columns_;
// each effect's plays and magnitude follow.
const char* const kFlightColumns[] = {
    "frame", "time",      "air_speed", "vertical_speed", "pitch", "heading",
    "roll",  "on_ground", "gear_up",   "gear_down",      "flaps", "ground",
};
constexpr std::size_t kFlightColumnCount = std::size(kFlightColumns);

void Split(std::string_view line, std::vector<std::string_view>& fields) {
    // The event column is quoted when it holds a comma: a quoted field is
    // taken whole.
    fields.clear();
    std::size_t start = 0;
    bool quoted = false;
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
    for (const char* name : kFlightColumns) {
        columns_.push_back(find(name));
    }
    for (const EffectRosterEntry& effect : kEffectRoster) {
        columns_.push_back(find(std::string(effect.name) + "_plays"));
        columns_.push_back(find(std::string(effect.name) + "_magnitude"));
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] < 0) {
            error = path + ": not a trace.csv of haptiwing-sim (no column " +
                    (i < kFlightColumnCount
                         ? std::string(kFlightColumns[i])
                         : std::string(kEffectRoster[(i - kFlightColumnCount) / 2].name) +
                               ((i - kFlightColumnCount) % 2 == 0 ? "_plays" : "_magnitude")) +
                    ")";
            return false;
        }
    }
    return true;
}

bool TraceReader::Next(TraceRow& row, std::string& error) {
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
    const std::string where = path_ + ":" + std::to_string(line_) + ": ";
    if (fields_.size() != columnCount_) {
        error = where + std::to_string(fields_.size()) + " fields where the header names " +
                std::to_string(columnCount_);
        return false;
    }
    FlightFrame& f = row.values;
    double floats[3] = {};
    std::int32_t flags[5] = {};
    bool ok = Parse(field(0), row.frame) && Parse(field(1), f.time);
    for (std::size_t i = 0; i < 2; ++i) {
        ok = ok && Parse(field(2 + i), floats[i]);
    }
    ok = ok && Parse(field(4), f.pitch) && Parse(field(5), f.heading) && Parse(field(6), f.roll);
    for (std::size_t i = 0; i < 5; ++i) {
        ok = ok && Parse(field(7 + i), flags[i]);
    }
    f.airSpeed = static_cast<float>(floats[0]);
    f.verticalSpeed = static_cast<float>(floats[1]);
    f.onGround = flags[0];
    f.gearUp = flags[1];
    f.gearDown = flags[2];
    f.flaps = flags[3];
    f.groundType = flags[4];
    row.levels = {};
    for (int e = 0; e < kEffectCount && ok; ++e) {
        int plays = 0;
        ok = Parse(field(kFlightColumnCount + 2 * e), plays) &&
             Parse(field(kFlightColumnCount + 2 * e + 1), row.levels.magnitude[e]);
        if (plays != 0) {
            row.levels.playing |= static_cast<std::uint16_t>(1u << e);
        }
    }
    if (!ok) {
        error = where + "not a number where the trace has one";
    }
    return ok;
}

} // namespace hsim
