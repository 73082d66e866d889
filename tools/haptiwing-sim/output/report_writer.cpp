#include "output/report_writer.h"

#include "output/html_text.h"
#include "output/replay_findings.h"
#include "output/report_builder.h"
#include "output/report_plots.h"
#include "output/report_style.h"
#include "output/report_tables.h"
#include "shared/number_format.h"
#include "support/log_lines.h"

namespace hsim {

namespace {

void Head(std::string& out, const ReportBuilder& report) {
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>Haptiwing replay: " + Escape(report.Heading().flightName) + "</title>\n";
    out += kReportStyle;
    out += "</head>\n";
}

void Heading(std::string& out, const ReportBuilder& report) {
    const ReportHeading& heading = report.Heading();
    out += "<h1>What the stick felt: " + Escape(heading.flightName) + "</h1>\n";
    out += "<p class=\"meta\">" + std::to_string(report.Frames()) + " frames, " +
           Fixed(report.Duration(), 1) + " s &middot; " + Escape(AircraftLine(report)) +
           " &middot; stick " + Escape(heading.stick) + "</p>\n";
}

// What a pilot should know before reading the plots: no joystick, an axis the
// stick cannot move, effects the device refused.
void Findings(std::string& out, const ReportBuilder& report) {
    if (!report.JoystickFound()) {
        std::string said;
        for (const TimedMessage& message : report.Messages()) {
            said += " The plug-in showed &ldquo;" + Escape(message.text) + "&rdquo;.";
        }
        out += "<p class=\"finding alert\"><strong>No joystick was found:</strong> the plug-in "
               "created no effect and the stick felt nothing." +
               said + "</p>\n";
        return;
    }
    if (report.OneActuatedAxis()) {
        std::string effects;
        for (int e = 0; e < kEffectCount; ++e) {
            if (StickAxisOf(kEffectRoster[e]) == 'Y') {
                effects += std::string(effects.empty() ? "" : ", ") + kEffectRoster[e].name;
            }
        }
        out += "<p class=\"finding\"><strong>The stick has only one actuated axis (X)</strong> "
               "(the plug-in logged &ldquo;" +
               Escape(kLogFewerThanTwoAxes) + "&rdquo;): the effects along Y (" + effects +
               ") are sent to the device but not felt.</p>\n";
    }
    const std::string refused = RefusedEffects(report);
    if (!refused.empty()) {
        out += "<p class=\"finding\"><strong>The device refused to create</strong> " + refused +
               ": these effects never played.</p>\n";
    }
}

void EffectLegend(std::string& out) {
    out += "<div class=\"legend\">"
           "<span><i class=\"swatch felt\"></i>felt: the force while the effect plays, as a "
           "share of full force (each lane runs from 0 to 100 %, DirectInput's 10000; a push "
           "that changes direction also down to -100 %)</span>"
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

    out += "<h2>What each effect made the stick feel</h2>\n";
    EffectLegend(out);
    out += EffectsPlot(report, kWide);
    out += EffectsPlot(report, kNarrow);

    out += "<h2>Flight values</h2>\n";
    out += ValuesPlot(report, kWide);
    out += ValuesPlot(report, kNarrow);

    out += "<h2>Effects</h2>\n";
    EffectTable(out, report);
    TimeTables(out, report);
    out += "</body>\n</html>\n";
    return out;
}

} // namespace hsim
