/*
 * Lists a folder's flight recordings as a table of text. RunRecordings gathers the paths, sorts
 * them, has Describe open each one in turn and hands the finished rows to PrintRows. Rows are
 * built in full before printing because column widths depend on the longest cell.
 */
#include "commands/recordings_command.h"

#include "commands/fly_command.h"
#include "input/recording_source.h"
#include "run/flight_runner.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace hsim {

namespace {

constexpr std::size_t kColumns = 7;
using Row = std::array<std::string, kColumns>;

const Row kHeadings = {"file", "date", "aircraft", "length", "frames", "situations", "end"};

// One recording's row; a file with a fault says where.
Row Describe(const fs::path& path) {
    // A file that fails to open still gets a row, with the reason in the last column, so one bad
    // recording neither hides the others nor changes the exit code.
    RecordingSource recording;
    std::string error;
    if (!recording.Open(path.string(), error)) {
        return {path.filename().string(), "", "", "", "", "", "not readable: " + error};
    }
    const RecordingHeader& header = recording.header();
    return {path.filename().string(),
            header.date,
            header.aircraft.empty() ? "(none)" : header.aircraft,
            DurationText(recording.EndTime()),
            std::to_string(recording.frameCount()),
            std::to_string(recording.situationCount()),
            DescribeEnd(recording.end())};
}

void PrintRows(const std::vector<Row>& rows, std::ostream& out) {
    std::array<std::size_t, kColumns> width{};
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            // Widths count bytes; the headings are the first row, so they count too.
            width[c] = std::max(width[c], row[c].size());
        }
    }
    for (const Row& row : rows) {
        std::string line = " ";
        for (std::size_t c = 0; c < kColumns; ++c) {
            line += " " + row[c];
            if (c + 1 < kColumns) {
                // Pads to the column's width plus one; the next cell brings its own leading space.
                // With width 8, "date" gets 5 spaces, then 1. The last column stays unpadded, so a
                // long error widens nothing.
                line.append(width[c] - row[c].size() + 1, ' ');
            }
        }
        out << line << "\n";
    }
}

fs::path DefaultFolder() {
    const fs::path simulator = fs::path("Modules") / "Pc" / kRecordingsFolder;
    // With an error code, a failed check yields false instead of throwing, and the fallback is
    // used.
    std::error_code ignored;
    return fs::is_directory(simulator, ignored) ? simulator
                                                : fs::path("out") / kOutputRecordingsFolder;
}

} // namespace

int RunRecordings(const std::string& folder, std::ostream& out, std::ostream& err) {
    const fs::path where = folder.empty() ? DefaultFolder() : fs::path(folder);
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(where, error)) {
        if (entry.is_regular_file(error) && IsRecordingFile(entry.path().string())) {
            files.push_back(entry.path());
        }
    }
    if (error) {
        err << "haptiwing-sim: " << where.string()
            << ": cannot list the recordings: " << error.message() << "\n";
        return kExitBadInput;
    }
    // An empty folder is a normal result, not bad input.
    if (files.empty()) {
        out << "No recordings in " << where.string()
            << " (the plug-in records with RecordFlights=1 in Haptiwing.ini)\n";
        return kExitOk;
    }
    // Directory iteration has no specified order; sorting makes the listing repeatable.
    std::sort(files.begin(), files.end());
    std::vector<Row> rows = {kHeadings};
    for (const fs::path& file : files) {
        rows.push_back(Describe(file));
    }
    out << "Recordings in " << where.string() << " (" << files.size() << "):\n";
    PrintRows(rows, out);
    return kExitOk;
}

} // namespace hsim
