#include "output/report_writer.h"

#include "output/chart_page.h"
#include "output/html_text.h"
#include "output/replay_findings.h"
#include "output/report_builder.h"
#include "output/report_chart.h"
#include "output/report_plots.h"
#include "output/report_style.h"
#include "output/report_tables.h"
#include "shared/number_format.h"

namespace hsim {

namespace {

void Head(std::string& out, const ReportBuilder& report) {
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>Haptiwing replay: " + Escape(report.Heading().flightName) + "</title>\n";
    out += kReportStyle;
    out += ChartHead();
    out += "</head>\n";
}

void Heading(std::string& out, const ReportBuilder& report) {
    const ReportHeading& heading = report.Heading();
    out += "<h1>What the stick felt: " + Escape(heading.flightName) + "</h1>\n";
    out += "<p class=\"meta\">" + std::to_string(report.Frames()) + " frames, " +
           Fixed(report.Duration(), 1) + " s &middot; " + Escape(AircraftLine(report)) +
           " &middot; stick " + Escape(heading.stick) + " &middot; " + Escape(GainText(report)) +
           "</p>\n";
    if (!heading.recording.empty()) {
        out += "<p class=\"meta\">" + Escape(heading.recording) + "</p>\n";
    }
}

// What a pilot should know before reading the plots, highlighted: a flight
// cut short, no window or joystick, an axis the stick cannot move, effects
// the device refused, forces clipped, effects stopped for good, what the INI
// file explains.
void Findings(std::string& out, const ReportBuilder& report) {
    for (const Finding& finding : FlightFindings(report)) {
        out += std::string("<p class=\"finding") + (finding.alert ? " alert" : "") + "\"><strong>" +
               Escape(finding.lead) + "</strong> " + Escape(finding.text) + "</p>\n";
    }
}

void EffectLegend(std::string& out) {
    out += "<div class=\"legend\">"
           "<span><i class=\"swatch felt\"></i>felt: the force while the effect plays, as a "
           "share of full force after the device gain (each lane runs from 0 to 100 %; a push "
           "that changes direction also down to -100 %); the last four lanes add up what each "
           "axis felt</span>"
           "<span><i class=\"swatch clip\"></i>past full force: clipped</span>"
           "<span><i class=\"swatch held\"></i>held: the level the device holds, also while "
           "the effect does not play</span>"
           "<span><i class=\"swatch phase\"></i>phases (names above)</span>"
           "<span><i class=\"swatch paused\"></i>device paused</span>"
           "<span><i class=\"swatch event\"></i>events (names below the time axis)</span>"
           "</div>\n";
}

} // namespace

std::string ReportHtml(const ReportBuilder& report) {
    std::string out;
    Head(out, report);
    out += "<body>\n";
    Heading(out, report);
    Findings(out, report);

    // The interactive charts, where scripts run. The drawings of the whole
    // flight stand in for them where scripts do not run, and on paper (the
    // chart's style): the charts show the same, and the drawings' phase and
    // event names stay in the lists.
    out += "<h2 class=\"chart-only\">Zoom, read and compare: each effect as felt, the axes' "
           "sums and the flight values</h2>\n";
    out += ChartSection(ReportChart(report), report.Chart());
    out += "<div class=\"static-only\">\n<h2>What each effect made the stick feel</h2>\n";
    EffectLegend(out);
    int droppedOnWide = 0;
    out += EffectsPlot(report, kWide, &droppedOnWide);
    out += EffectsPlot(report, kNarrow);
    out += "</div>\n";
    LabelList(out, report, droppedOnWide > 0);

    out += "<div class=\"static-only\">\n<h2>Flight values</h2>\n";
    if (report.ProfileKnown()) {
        out += "<div class=\"legend\"><span><i class=\"swatch stall\"></i>the stall speed the "
               "plug-in works with, moving with the flaps</span><span><i class=\"swatch "
               "buffet-onset\"></i>the buffet's onset (20 km/h above it; none when the buffet "
               "is off)</span></div>\n";
    }
    out += ValuesPlot(report, kWide);
    out += ValuesPlot(report, kNarrow);
    out += "</div>\n";

    out += "<h2>Effects</h2>\n";
    EffectTable(out, report);
    AxisTable(out, report);
    TimeTables(out, report);
    out += "</body>\n</html>\n";
    return out;
}

} // namespace hsim
