/*
 * Writes a finished report as plain text for the terminal. SummaryText sets the order of the
 * sections and takes its values and wording from the ReportBuilder and the helpers shared with
 * other output, changing nothing in the report. EffectTable first collects the rows and then
 * prints them, because the column widths are known only once each cell is filled.
 */
#include "output/flight_summary.h"

#include "output/replay_findings.h"
#include "output/report_builder.h"
#include "shared/number_format.h"

#include <algorithm>

namespace hsim {

namespace {

std::string Seconds(double time) {
    return Fixed(time, 1) + " s";
}

// Text wider than the column is written whole, never cut, and then pushes what follows to the
// right.
void RightAligned(std::string& out, const std::string& text, std::size_t width) {
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
    out += text;
}

void LeftAligned(std::string& out, const std::string& text, std::size_t width) {
    out += text;
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
}

std::string Range(const std::string& low, const std::string& high) {
    // A level that never changed is given once, such as 4000, and otherwise as 0 .. 4000.
    return low == high ? low : low + " .. " + high;
}

void Findings(std::string& out, const ReportBuilder& report) {
    for (const Finding& finding : FlightFindings(report)) {
        out += finding.lead + " " + finding.text + "\n";
    }
}

// The effects as a table whose columns are as wide as their widest cell, so
// that no value, however long, pushes a column out of line.
void EffectTable(std::string& out, const ReportBuilder& report) {
    constexpr std::size_t kCells = 7;
    struct Row {
        std::string cells[kCells];
        std::string note; // after the columns, or instead of them
        // When false, cells 1 to 6 stay empty and are neither measured nor printed.
        bool played;
    };
    std::vector<Row> rows;
    // The headings are a row like the others, marked as played so that they count towards the
    // widths.
    rows.push_back(
        {{"effect", "magnitude", "felt", "clipped", "playing", "starts", "pauses"}, "", true});
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectTally& s = report.Effect(e);
        Row row{{kEffectRoster[e].name}, "", s.everPlayed};
        // The lowest and highest magnitudes mean nothing until the effect has played, so an effect
        // that never did shows only its name and the reasons.
        if (s.everPlayed) {
            row.cells[1] = Range(std::to_string(s.lowest), std::to_string(s.highest));
            row.cells[2] = FeltText(report, e);
            row.cells[3] = ShareOfFlight(report, s.secondsClipped);
            row.cells[4] = ShareOfFlight(report, s.secondsPlaying);
            row.cells[5] = std::to_string(s.starts);
            row.cells[6] = std::to_string(s.pauses);
        }
        for (const std::string& reason : EffectReasons(report, e)) {
            // Several reasons are joined by semicolons, with none before the first.
            row.note += (row.note.empty() ? "" : "; ") + reason;
        }
        rows.push_back(row);
    }
    std::size_t width[kCells] = {};
    for (const Row& row : rows) {
        // The name is measured for every row, as it is printed for every row; the other columns
        // only for rows that played.
        width[0] = std::max(width[0], row.cells[0].size());
        for (std::size_t c = 1; c < kCells && row.played; ++c) {
            width[c] = std::max(width[c], row.cells[c].size());
        }
    }
    for (const Row& row : rows) {
        out += "  ";
        LeftAligned(out, row.cells[0], width[0]);
        if (row.played) {
            out += "  ";
            // The magnitude may be a range and is aligned to the left; the columns after it are
            // aligned to the right so that their digits line up.
            LeftAligned(out, row.cells[1], width[1]);
            for (std::size_t c = 2; c < kCells; ++c) {
                out += "  ";
                RightAligned(out, row.cells[c], width[c]);
            }
        }
        // After an effect that did not play, the note follows the name directly, in place of the
        // columns.
        if (!row.note.empty()) {
            out += "  " + row.note;
        }
        out += "\n";
    }
}

} // namespace

std::string SummaryText(const ReportBuilder& report, const std::string& outDir,
                        const std::vector<std::string>& files) {
    const ReportHeading& heading = report.Heading();
    std::string out;
    out += "Flew " + heading.flightName + ": " + std::to_string(report.Frames()) + " frames, " +
           Seconds(report.Duration()) + ", stick " + heading.stick + "\n";
    if (!heading.recording.empty()) {
        out += heading.recording + "\n";
    }
    std::string aircraft = AircraftLine(report);
    // Overwrites the first character to give the line its capital, so the text must not be empty
    // and must begin with that letter.
    aircraft[0] = 'A';
    out += aircraft + "\n";
    Findings(out, report);

    // Phases wrapped into lines, as they are many and short.
    out += "\nPhases (start time in seconds)\n";
    // One space here and one at the start of each item indent every line by two.
    std::string line = " ";
    for (const TimedPhase& phase : report.Phases()) {
        const std::string item = " " + Fixed(phase.start, 1) + " " + phase.name + " |";
        // The size counts the closing bar, so a phase Climb at 12.5 s adds 13 characters. The
        // second test keeps a phase too long for any line from first printing an empty one.
        if (line.size() + item.size() > 100 && line.size() > 2) {
            // Drops the space and bar that end the last item on the line.
            line.resize(line.size() - 2);
            out += line + "\n";
            line = " ";
        }
        line += item;
    }
    // Writes the last line, which the loop leaves unwritten; with no phases there is only the
    // indent, and nothing is printed.
    if (line.size() > 2) {
        line.resize(line.size() - 2);
        out += line + "\n";
    }

    out += "\nEvents\n";
    for (const TimedEvent& event : report.Events()) {
        out += "  ";
        // Nine characters hold times up to 99999.9 s in line.
        RightAligned(out, Seconds(event.time), 9);
        out += "  " + event.label + "\n";
    }

    out += "\nEffects (while playing: the magnitude; felt, as a share of full force (10000) after "
           "the " +
           GainText(report) +
           "; the share of the flight clipped past 100 % and playing; Start calls; device pauses "
           "while it played)\n";
    EffectTable(out, report);
    out += "Along each axis, the effects added up as felt:";
    for (std::size_t v = 0; v < kAxisViewCount; ++v) {
        const auto view = static_cast<AxisView>(v);
        // Depends on v alone, so the views must be numbered from 0 without gaps, as the cast above
        // also needs.
        out += std::string(v == 0 ? " " : "; ") + AxisViewName(view) + " " +
               AxisFeltText(report, view) + ", clipped " +
               ShareOfFlight(report, report.Axis(view).secondsClipped);
    }
    out += ".\n";
    // Only a count of exactly 1 takes the singular; 0 reads as 0 times.
    out += "The device was paused " + std::to_string(report.DevicePauses()) +
           (report.DevicePauses() == 1 ? " time, " : " times, ") + Seconds(report.SecondsPaused()) +
           " in all.\n";

    out += "\nMessages\n";
    // An empty section says so, so that it is not taken for lost output.
    if (report.Messages().empty()) {
        out += "  (none)\n";
    }
    for (const TimedMessage& message : report.Messages()) {
        out += "  ";
        RightAligned(out, Seconds(message.time), 9);
        out += "  " + message.text + " (" + std::to_string(message.seconds) + " s)\n";
    }

    out += "\nFiles in " + outDir + ":";
    for (const std::string& file : files) {
        out += " " + file;
    }
    out += "\n";
    return out;
}

} // namespace hsim
