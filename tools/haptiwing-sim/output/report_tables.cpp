#include "output/report_tables.h"

#include "output/html_text.h"
#include "output/replay_findings.h"
#include "output/report_builder.h"
#include "shared/number_format.h"

#include <vector>

namespace hsim {

namespace {

std::string Share(std::int32_t magnitude) {
    return Fixed(magnitude / 100.0, 1) + " %";
}

std::string Range(std::int32_t low, std::int32_t high, std::string (*text)(std::int32_t)) {
    return low == high ? text(low) : text(low) + " .. " + text(high);
}

std::string Magnitude(std::int32_t value) {
    return std::to_string(value);
}

std::string Seconds(double time) {
    return Fixed(time, 2) + " s";
}

// One effect's row: what it was felt as, how often it started and paused, why
// it was not felt, what it stands for.
std::string EffectRow(const ReportBuilder& report, int e, double duration) {
    const EffectTally& s = report.Effect(e);
    std::string row = "<tr><td>" + std::string(kEffectRoster[e].name) + "</td>";
    const std::string counts = "<td class=\"n\">" + std::to_string(s.starts) +
                               "</td><td class=\"n\">" + std::to_string(s.pauses) + "</td>";
    if (s.everPlayed) {
        row += "<td class=\"n\">" + Escape(Range(s.lowest, s.highest, Share)) +
               "</td><td class=\"n\">" + Fixed(100.0 * s.secondsPlaying / duration, 1) + " %</td>" +
               counts + "<td class=\"n\">" + Escape(Range(s.lowest, s.highest, Magnitude)) +
               "</td>";
    } else {
        row += "<td colspan=\"2\">never played</td>" + counts + "<td></td>";
    }
    const std::string note = s.everPlayed ? NotFeltReason(report, e) : NeverPlayedReason(report, e);
    row += "<td class=\"note\">" + Escape(note) + "</td><td>" + Escape(kEffectRoster[e].feel) +
           "</td><td>" + kEffectRoster[e].global + "</td></tr>\n";
    return row;
}

// A table of times and what happened: every column but the last holds a
// time or a duration and is right-aligned.
void TimeTable(std::string& out, const char* title, const std::vector<std::string>& headings,
               const std::vector<std::vector<std::string>>& rows) {
    out += "<h2>" + std::string(title) + "</h2>\n<div class=\"scroll\"><table>\n<tr>";
    for (const std::string& heading : headings) {
        out += "<th>" + heading + "</th>";
    }
    out += "</tr>\n";
    for (const std::vector<std::string>& row : rows) {
        out += "<tr>";
        for (std::size_t c = 0; c < row.size(); ++c) {
            out += (c + 1 < row.size() ? "<td class=\"n\">" : "<td>") + row[c] + "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table></div>\n";
}

} // namespace

void EffectTable(std::string& out, const ReportBuilder& report) {
    // What was felt first, so that a narrow screen shows it before scrolling.
    out += "<div class=\"scroll\"><table>\n<tr><th>effect</th><th>felt (share of full "
           "force)</th><th>playing (share of the flight)</th><th>starts</th><th>pauses</th>"
           "<th>magnitude</th><th>note</th><th>role</th><th>plug-in name</th></tr>\n";
    const double duration = report.Duration() > 0 ? report.Duration() : 1;
    for (int e = 0; e < kEffectCount; ++e) {
        out += EffectRow(report, e, duration);
    }
    out += "</table></div>\n";
    out += "<p class=\"meta\">Starts count the plug-in's Start calls the device accepted; "
           "pauses count the device pauses that came while the effect played (the device was "
           "paused " +
           std::to_string(report.DevicePauses()) + " times, " + Fixed(report.SecondsPaused(), 1) +
           " s in all).</p>\n";
}

void TimeTables(std::string& out, const ReportBuilder& report) {
    std::vector<std::vector<std::string>> rows;
    for (const TimedPhase& phase : report.Phases()) {
        rows.push_back({Seconds(phase.start), Escape(phase.name)});
    }
    TimeTable(out, "Phases", {"from", "phase"}, rows);
    rows.clear();
    for (const TimedEvent& event : report.Events()) {
        rows.push_back({Seconds(event.time), Escape(event.label)});
    }
    TimeTable(out, "Events", {"time", "event"}, rows);
    rows.clear();
    for (const TimedMessage& message : report.Messages()) {
        rows.push_back(
            {Seconds(message.time), std::to_string(message.seconds) + " s", Escape(message.text)});
    }
    TimeTable(out, "On-screen messages", {"time", "shown for", "text"}, rows);
}

} // namespace hsim
