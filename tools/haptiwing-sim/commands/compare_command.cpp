/*
 * Compares two result folders of fly frame by frame and writes the outcome as compare.html.
 * ReadBoth feeds pairs of trace rows into a CompareBuilder, and RunCompare then takes both the
 * page and the terminal table from that one builder. The output folder is prepared after both
 * traces have been read, so bad input ends the command before that.
 */
#include "commands/compare_command.h"

#include "output/compare_report.h"
#include "output/output_set.h"
#include "output/trace_reader.h"
#include "shared/exit_code.h"

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace hsim {

namespace {

// Reads the two traces in step; kExitOk, or the status having said why not.
int ReadBoth(const CompareArguments& arguments, CompareBuilder& compare, std::string& note,
             std::ostream& err) {
    TraceReader readers[2];
    const std::string folders[2] = {arguments.folderA, arguments.folderB};
    std::string error;
    for (int r = 0; r < 2; ++r) {
        if (!readers[r].Open((fs::path(folders[r]) / "trace.csv").string(), error)) {
            err << "haptiwing-sim: " << error << " (give two folders that fly wrote)\n";
            return kExitBadInput;
        }
    }
    for (int r = 0; r < 2; ++r) {
        std::vector<GainChange> gains;
        if (!ReadGainChanges((fs::path(folders[r]) / "events.csv").string(), gains, error)) {
            err << "haptiwing-sim: " << error << " (give two folders that fly wrote)\n";
            return kExitBadInput;
        }
        // Handed over before the first pair of rows is added.
        compare.SetGains(static_cast<std::size_t>(r), std::move(gains));
    }
    TraceRow rows[2];
    for (;;) {
        bool more[2];
        for (int r = 0; r < 2; ++r) {
            more[r] = readers[r].Next(rows[r], error);
            // Next returns false at the end of a trace as well as on a failure; the error text
            // tells them apart, so it is checked before the result is used.
            if (!error.empty()) {
                err << "haptiwing-sim: " << error << "\n";
                return kExitBadInput;
            }
        }
        // Unequal lengths are no error. If A still has a row and B has none, the note names B as
        // the run that ended.
        if (more[0] != more[1]) {
            note = std::string("Run ") + (more[0] ? "B" : "A") + " ends after frame " +
                   std::to_string(compare.Frames()) +
                   ": the frames of both runs are compared, the rest of the longer one is not.";
        }
        if (!more[0] || !more[1]) {
            return kExitOk;
        }
        // An empty text means the rows match; the check comes before Add, so a pair from different
        // flights is not counted.
        if (const std::string differs = CompareBuilder::SameFlight(rows[0], rows[1]);
            !differs.empty()) {
            err << "haptiwing-sim: " << arguments.folderA << " and " << arguments.folderB
                << " are not replays of one flight: " << differs << "\n";
            return kExitBadInput;
        }
        compare.Add(rows[0], rows[1]);
    }
}

} // namespace

int RunCompare(const CompareArguments& arguments, std::ostream& out, std::ostream& err) {
    CompareBuilder compare(arguments.folderA, arguments.folderB);
    std::string note;
    if (const int status = ReadBoth(arguments, compare, note, err); status != kExitOk) {
        return status;
    }
    OutputSet files(arguments.outDir);
    if (!files.Prepare()) {
        err << "haptiwing-sim: " << files.error() << "\n";
        return kExitRunFailed;
    }
    files.Add("compare.html").Append(compare.Html(note));
    if (!files.Commit()) {
        err << "haptiwing-sim: " << files.error() << "\n";
        return kExitRunFailed;
    }
    if (!arguments.quiet) {
        out << "A: " << arguments.folderA << "\nB: " << arguments.folderB << "\n"
            << compare.TableText();
        // Empty when both runs have the same number of frames.
        if (!note.empty()) {
            out << note << "\n";
        }
        out << "Comparison: "
            << fs::absolute(fs::path(arguments.outDir) / "compare.html").lexically_normal().string()
            << "\n";
    }
    return kExitOk;
}

} // namespace hsim
