/*
 * Builds the text of a recording in memory; the caller joins the pieces in order (header, column
 * line, rows), adds any "#!end" line and writes the file. The column line and the rows both walk
 * kRecordingColumns, so they agree in number and order. FirstRecordingRow fills in defaults and
 * leaves the layout to RecordingRow.
 */
#include "tests/tools/recording_files.h"

namespace tools_test {

// The order here is the order of the fields in each row. RecordingRow looks fields up by these
// names, so one spelt differently is left out without an error.
const std::vector<std::string> kRecordingColumns = {
    "frame_time", "situation_active", "paused", "check",   "user_aircraft", "aircraft",
    "air_speed",  "vertical_speed",   "pitch",  "heading", "roll",          "on_ground",
    "gear_up",    "gear_down",        "flaps",  "ground",  "event",         "ff_state",
    "device"};

std::string EscapedName(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    if (bytes.empty()) {
        return "\\x00";
    }
    std::string text;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up could be negative and index before kDigits.
        const auto byte = static_cast<unsigned char>(c);
        // Space (0x20) falls outside the range, so "Cessna 172" becomes "Cessna\x20172". The comma
        // would split the field, and the backslash begins an escape.
        if (byte >= 0x21 && byte <= 0x7E && byte != '\\' && byte != ',') {
            text += c;
        } else {
            text += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
        }
    }
    return text;
}

std::string RecordingHeader(const std::string& aircraft, const std::string& stick, int axes) {
    std::string text = "#!haptiwing-recording 1\n"
                       "#!date 2024-05-01 20:15:03\n"
                       "#!plugin 1.00, 16/01/2003 - HWD\n"
                       "#!aircraft " +
                       EscapedName(aircraft) + "\n#!section " + EscapedName(aircraft) +
                       "\n#!section-found 1\n";
    if (!stick.empty()) {
        text += "#!stick " + EscapedName(stick) + "\n#!stick-axes " + std::to_string(axes) + "\n";
    }
    return text;
}

std::string RecordingColumnLine() {
    std::string line;
    for (const std::string& column : kRecordingColumns) {
        line += (line.empty() ? "" : ",") + column;
    }
    return line + "\n";
}

std::string RecordingRow(const std::map<std::string, std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < kRecordingColumns.size(); ++i) {
        const auto found = fields.find(kRecordingColumns[i]);
        row += (i == 0 ? "" : ",") + (found == fields.end() ? std::string() : found->second);
    }
    return row + "\n";
}

std::string FirstRecordingRow(const std::string& aircraft,
                              const std::map<std::string, std::string>& changes) {
    // Speeds and times are the hex of a float's bits, angles of a double's: 3d4ccccd is 0.05 s.
    std::map<std::string, std::string> fields = {
        {"frame_time", "3d4ccccd"},
        {"situation_active", "1"},
        {"paused", "0"},
        {"check", "1"},
        {"user_aircraft", "1"},
        {"aircraft", EscapedName(aircraft)},
        {"air_speed", "00000000"},
        {"vertical_speed", "00000000"},
        {"pitch", "0000000000000000"},
        {"heading", "0000000000000000"},
        {"roll", "0000000000000000"},
        {"on_ground", "1"},
        {"gear_up", "0"},
        {"gear_down", "1"},
        {"flaps", "0"},
        {"ground", "1"},
        {"event", "start-situation"},
    };
    for (const auto& [column, value] : changes) {
        // Replaces a default or adds a column that has none, such as "device" or "ff_state".
        fields[column] = value;
    }
    return RecordingRow(fields);
}

} // namespace tools_test
