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

std::string Share(std::int32_t magnitude) {
    return Fixed(magnitude / 100.0, 1);
}

std::string Range(const std::string& low, const std::string& high) {
    return low == high ? low : low + " .. " + high;
}

void Findings(std::string& out, const ReportBuilder& report) {
    if (!report.JoystickFound()) {
        out += "No joystick was found: the plug-in created no effect and the stick felt "
               "nothing.\n";
        return;
    }
    if (report.OneActuatedAxis()) {
        out += "The stick has only one actuated axis (X): the effects along Y are sent but not "
               "felt.\n";
    }
    const std::string refused = RefusedEffects(report);
    if (!refused.empty()) {
        out += "The device refused to create " + refused + ": they never played.\n";
    }
}

// The effects as a table whose columns are as wide as their widest cell, so
// that no value, however long, pushes a column out of line.
void EffectTable(std::string& out, const ReportBuilder& report) {
    struct Row {
        std::string cells[6];
        std::string note; // after the columns, or instead of them
        bool played;
    };
    std::vector<Row> rows;
    rows.push_back(
        {{"effect", "magnitude", "share of full force", "playing", "starts", "pauses"}, "", true});
    const double duration = report.Duration() > 0 ? report.Duration() : 1;
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectTally& s = report.Effect(e);
        Row row{{kEffectRoster[e].name}, "", s.everPlayed};
        if (s.everPlayed) {
            row.cells[1] = Range(std::to_string(s.lowest), std::to_string(s.highest));
            row.cells[2] = Range(Share(s.lowest), Share(s.highest)) + " %";
            row.cells[3] = Fixed(100.0 * s.secondsPlaying / duration, 1) + " %";
            row.cells[4] = std::to_string(s.starts);
            row.cells[5] = std::to_string(s.pauses);
            const std::string notFelt = NotFeltReason(report, e);
            if (!notFelt.empty()) {
                row.note = "not felt: " + notFelt;
            }
        } else {
            row.note = "never played: " + NeverPlayedReason(report, e);
        }
        rows.push_back(row);
    }
    std::size_t width[6] = {};
    for (const Row& row : rows) {
        width[0] = std::max(width[0], row.cells[0].size());
        for (std::size_t c = 1; c < 6 && row.played; ++c) {
            width[c] = std::max(width[c], row.cells[c].size());
        }
    }
    for (const Row& row : rows) {
        out += "  ";
        LeftAligned(out, row.cells[0], width[0]);
        if (row.played) {
            out += "  ";
            LeftAligned(out, row.cells[1], width[1]);
            for (std::size_t c = 2; c < 6; ++c) {
                out += "  ";
                RightAligned(out, row.cells[c], width[c]);
            }
        }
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
    std::string aircraft = AircraftLine(report);
    aircraft[0] = 'A';
    out += aircraft + "\n";
    Findings(out, report);

    // Phases wrapped into lines, as they are many and short.
    out += "\nPhases (start time in seconds)\n";
    std::string line = " ";
    for (const TimedPhase& phase : report.Phases()) {
        const std::string item = " " + Fixed(phase.start, 1) + " " + phase.name + " |";
        if (line.size() + item.size() > 100 && line.size() > 2) {
            line.resize(line.size() - 2);
            out += line + "\n";
            line = " ";
        }
        line += item;
    }
    if (line.size() > 2) {
        line.resize(line.size() - 2);
        out += line + "\n";
    }

    out += "\nEvents\n";
    for (const TimedEvent& event : report.Events()) {
        out += "  ";
        RightAligned(out, Seconds(event.time), 9);
        out += "  " + event.label + "\n";
    }

    out += "\nEffects (while playing: the magnitude, and as a share of full force, 10000 = 100 %; "
           "the share of the flight playing; Start calls; device pauses while it played)\n";
    EffectTable(out, report);
    out += "The device was paused " + std::to_string(report.DevicePauses()) +
           (report.DevicePauses() == 1 ? " time, " : " times, ") + Seconds(report.SecondsPaused()) +
           " in all.\n";

    out += "\nMessages\n";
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
