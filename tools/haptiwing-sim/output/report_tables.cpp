/*
 * Writes the tables and label lists of the report as HTML, with each public function appending to
 * the caller's string, so the order of calls is the order on the page. EffectTable and AxisTable
 * describe what was felt, one row per effect or axis view, while LabelList and TimeTables go
 * through the flight's timed records. Names and texts of phases, events and messages are escaped
 * where a row or list item is built, because TimeTable inserts its cells unchanged.
 */
#include "output/report_tables.h"

#include "output/html_text.h"
#include "output/replay_findings.h"
#include "output/report_builder.h"
#include "shared/number_format.h"

#include <vector>

namespace hsim {

namespace {

// Both bounds go through the same formatter, and equal bounds collapse into one: 5000 and 5000
// give "5000", 2000 and 7500 give "2000 .. 7500".
std::string Range(std::int32_t low, std::int32_t high, std::string (*text)(std::int32_t)) {
    return low == high ? text(low) : text(low) + " .. " + text(high);
}

// Has the signature that Range expects of its formatter.
std::string Magnitude(std::int32_t value) {
    return std::to_string(value);
}

std::string Seconds(double time) {
    return Fixed(time, 2) + " s";
}

// An effect's reasons, each highlighted as the findings above the plots are.
std::string EffectNotes(const ReportBuilder& report, int effect) {
    std::string notes;
    for (const std::string& reason : EffectReasons(report, effect)) {
        notes += "<span class=\"reason\">" + Escape(reason) + "</span> ";
    }
    // Each span ends with a separating space, so the last one is taken off. The guard is needed
    // because pop_back on an empty string is undefined, which an effect without reasons would
    // reach.
    if (!notes.empty()) {
        notes.pop_back();
    }
    return notes;
}

// One effect's row: what it was felt as after the gain, how long it clipped
// and played, how often it started and paused, its reasons, what it stands
// for.
std::string EffectRow(const ReportBuilder& report, int e) {
    const EffectTally& s = report.Effect(e);
    std::string row = "<tr><td>" + std::string(kEffectRoster[e].name) + "</td>";
    // Built ahead of the branch because starts and pauses are shown even for an effect that never
    // played.
    const std::string counts = "<td class=\"n\">" + std::to_string(s.starts) +
                               "</td><td class=\"n\">" + std::to_string(s.pauses) + "</td>";
    // Both branches have to fill the same six columns between the name and the note: three cells,
    // the two counts and the magnitude, or one cell spanning three, the counts and an empty cell.
    // With the name, note, role and plug-in name that makes the ten columns of EffectTable's
    // heading.
    if (s.everPlayed) {
        row += "<td class=\"n\">" + Escape(FeltText(report, e)) + "</td><td class=\"n\">" +
               ShareOfFlight(report, s.secondsClipped) + "</td><td class=\"n\">" +
               ShareOfFlight(report, s.secondsPlaying) + "</td>" + counts + "<td class=\"n\">" +
               Escape(Range(s.lowest, s.highest, Magnitude)) + "</td>";
    } else {
        row += "<td colspan=\"3\">never played</td>" + counts + "<td></td>";
    }
    row += "<td class=\"note\">" + EffectNotes(report, e) + "</td><td>" +
           Escape(kEffectRoster[e].feel) + "</td><td>" + kEffectRoster[e].global + "</td></tr>\n";
    return row;
}

// A table of times and what happened: every column but the last holds a
// time or a duration and is right-aligned.
void TimeTable(std::string& out, const char* title, const std::vector<std::string>& headings,
               const std::vector<std::vector<std::string>>& rows) {
    // Title and headings are inserted as they are, so they have to be valid HTML already. Without
    // rows the table still appears with its heading line.
    out += "<h2>" + std::string(title) + "</h2>\n<div class=\"scroll\"><table>\n<tr>";
    for (const std::string& heading : headings) {
        out += "<th>" + heading + "</th>";
    }
    out += "</tr>\n";
    for (const std::vector<std::string>& row : rows) {
        out += "<tr>";
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Alignment follows the cell's position: a message row of three cells gets two
            // right-aligned ones and a plain text cell, a phase row of two gets one of each. The
            // text therefore has to come last in a row.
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
           "force, after the gain)</th><th>clipped (share of the flight)</th><th>playing (share "
           "of the flight)</th><th>starts</th><th>pauses</th><th>magnitude</th><th>note</th>"
           "<th>role</th><th>plug-in name</th></tr>\n";
    // Rows follow the roster's order, the same as the lanes in the effects plot.
    for (int e = 0; e < kEffectCount; ++e) {
        out += EffectRow(report, e);
    }
    out += "</table></div>\n";
    out += "<p class=\"meta\">Felt is the magnitude the plug-in sent as a share of full force "
           "(DirectInput's 10000) times the " +
           Escape(GainText(report)) +
           "; past 100 % the device gives no more, and the share of the flight for which it "
           "would have is clipped. Starts count the plug-in's Start calls the device accepted; "
           "pauses count the device pauses that came while the effect played (the device was "
           "paused " +
           std::to_string(report.DevicePauses()) + " times, " + Fixed(report.SecondsPaused(), 1) +
           " s in all).</p>\n";
}

void AxisTable(std::string& out, const ReportBuilder& report) {
    out += "<h2>What the hand felt along each axis</h2>\n<div class=\"scroll\"><table>\n<tr>"
           "<th>axis</th><th>felt (share of full force, after the gain)</th><th>clipped (share "
           "of the flight)</th><th>what adds up</th></tr>\n";
    // The counter is cast straight to AxisView, so the views have to be numbered from 0 without
    // gaps. The last column's wording depends on whether the view covers conditions, which resist
    // the hand, or forces that act by themselves.
    for (std::size_t v = 0; v < kAxisViewCount; ++v) {
        const auto view = static_cast<AxisView>(v);
        out += "<tr><td>" + std::string(AxisViewName(view)) + "</td><td class=\"n\">" +
               AxisFeltText(report, view) + "</td><td class=\"n\">" +
               ShareOfFlight(report, report.Axis(view).secondsClipped) + "</td><td>" +
               (IsConditionsView(view) ? "springs, dampers and inertia: the most force with "
                                         "which they resist the hand"
                                       : "constant pushes, the periodic rumbles and shakes at "
                                         "their peaks, the ramps") +
               "</td></tr>\n";
    }
    out += "</table></div>\n";
}

void LabelList(std::string& out, const ReportBuilder& report, bool wideDropped) {
    // The items are collected before any list is opened, so that a flight without phases or events
    // gets no empty heading. The enclosing div is written in either case.
    std::string phases;
    for (const TimedPhase& phase : report.Phases()) {
        phases += "<li>" + Seconds(phase.start) + " " + Escape(phase.name) + "</li>";
    }
    std::string events;
    for (const TimedEvent& event : report.Events()) {
        events += "<li>" + Seconds(event.time) + " " + Escape(event.label) + "</li>";
    }
    // The extra class makes the style sheet show the list at any width; without it the list stays
    // hidden above 760px. The leading space separates the two class names.
    out += std::string("<div class=\"narrow-list") + (wideDropped ? " always" : "") + "\">";
    if (!phases.empty()) {
        out += "<p><strong>Phases</strong></p><ol>" + phases + "</ol>";
    }
    if (!events.empty()) {
        out += "<p><strong>Events</strong></p><ol>" + events + "</ol>";
    }
    out += "</div>\n";
}

void TimeTables(std::string& out, const ReportBuilder& report) {
    // One buffer serves all three tables. TimeTable copies the cells into the output before it
    // returns, so clearing the rows afterwards is harmless, but leaving out a clear would repeat
    // the earlier rows in the next table.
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
        // Three cells to match the three headings, with the duration in the middle so that it is
        // right-aligned like the time.
        rows.push_back(
            {Seconds(message.time), std::to_string(message.seconds) + " s", Escape(message.text)});
    }
    TimeTable(out, "On-screen messages", {"time", "shown for", "text"}, rows);
}

} // namespace hsim
