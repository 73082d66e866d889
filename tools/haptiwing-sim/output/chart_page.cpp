/*
 * Writes the interactive chart of a report page as HTML text: the controls, empty boxes for the
 * lanes, the data as JSON, then the charting library and the page's own script. ChartHead()
 * supplies the styles for the page's head and ChartSection() the rest, so a page needs both. The
 * JSON is built by hand in one growing string, to which each Append function adds one complete
 * value. Keys, ids and classes are plain literals here, so renaming one means changing it wherever
 * a script or style uses it.
 */
#include "output/chart_page.h"

#include "output/chart_library.h"
#include "output/html_text.h"
#include "shared/number_format.h"

namespace hsim {

namespace {

// A JSON string that is also safe inside a <script> element.
void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        // Plain char may be signed: a byte of a UTF-8 character would then be negative, count as
        // below 0x20 and index kHex out of its range.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '<' || c == '>' || c == '&' || byte < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            // Bytes from 0x80 up pass unchanged, so UTF-8 text stays as it is.
            out += c;
        }
    }
    out += '"';
}

// textKey is written without escaping, so it must be a plain literal. An empty list gives [].
void AppendMarks(std::string& out, const std::vector<ChartMark>& marks, const char* textKey) {
    out += '[';
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // The comma goes before each entry but the first, because JSON allows none after the last.
        out += i > 0 ? ",{\"t\":" : "{\"t\":";
        AppendFixed(out, marks[i].time, 4);
        out += ",\"";
        out += textKey;
        out += "\":";
        AppendJsonString(out, marks[i].text);
        out += '}';
    }
    out += ']';
}

void AppendLane(std::string& out, const ChartLane& lane) {
    out += "{\"id\":";
    AppendJsonString(out, lane.id);
    out += ",\"name\":";
    AppendJsonString(out, lane.name);
    out += ",\"unit\":";
    AppendJsonString(out, lane.unit);
    out += ",\"colour\":";
    AppendJsonString(out, lane.colour);
    out += ",\"series\":[";
    for (std::size_t i = 0; i < lane.series.size(); ++i) {
        out += i > 0 ? "," : "";
        // A position in the samples, so the page's lanes and guides must be numbered for the same
        // ChartSamples that ChartData() writes out with them.
        out += std::to_string(lane.series[i]);
    }
    out += "],\"scale\":";
    AppendFixed(out, lane.scale, 9);
    out += ",\"decimals\":" + std::to_string(lane.decimals);
    out += lane.force ? ",\"force\":true" : ",\"force\":false";
    out += lane.band ? ",\"band\":true" : ",\"band\":false";
    out += ",\"guides\":[";
    for (std::size_t i = 0; i < lane.guides.size(); ++i) {
        out += i > 0 ? ",{\"name\":" : "{\"name\":";
        AppendJsonString(out, lane.guides[i].name);
        out += ",\"series\":" + std::to_string(lane.guides[i].series) + ",\"colour\":";
        AppendJsonString(out, lane.guides[i].colour);
        out += '}';
    }
    out += "]}";
}

std::string ChartData(const ChartPage& page, const ChartSamples& samples) {
    std::string out = "{\"runs\":[";
    for (std::size_t i = 0; i < page.runs.size(); ++i) {
        out += i > 0 ? ",{\"tag\":" : "{\"tag\":";
        AppendJsonString(out, page.runs[i].tag);
        out += ",\"name\":";
        AppendJsonString(out, page.runs[i].name);
        out += '}';
    }
    out += "],\"lanes\":[";
    for (std::size_t i = 0; i < page.lanes.size(); ++i) {
        out += i > 0 ? "," : "";
        AppendLane(out, page.lanes[i]);
    }
    out += "],\"events\":";
    AppendMarks(out, page.events, "label");
    out += ",\"phases\":";
    AppendMarks(out, page.phases, "name");
    out += ",\"pauses\":[";
    for (std::size_t i = 0; i < page.pauses.size(); ++i) {
        out += i > 0 ? ",[" : "[";
        AppendFixed(out, page.pauses[i].first, 4);
        out += ',';
        AppendFixed(out, page.pauses[i].second, 4);
        out += ']';
    }
    out += ']';
    out += ",\"spanSeconds\":";
    // Zero stands for samples that hold every frame, which tells them apart from samples taken per
    // span.
    AppendFixed(out, samples.EveryFrame() ? 0.0 : samples.SpanSeconds(), 4);
    out += ",\"samples\":";
    // Has to add exactly one JSON value, since the key stands before it and the closing brace
    // follows.
    samples.AppendJson(out);
    out += '}';
    return out;
}

// The class "interactive" on the body swaps the static content for the chart; without it, as when
// no script runs, the static content stays visible. Printing swaps them back. The print rules
// weigh the same as those above them and win only by coming later, so they must stay last.
const char kChartStyle[] = R"(<style>
#chart .chart-controls { display: flex; flex-wrap: wrap; gap: 6px 8px; align-items: center;
  margin: 6px 0; }
#chart button, #chart select { font: inherit; font-size: 13px; padding: 2px 8px; }
#chart select { max-width: 100%; }
#chart .chart-status { color: #555; font-size: 13px; margin: 2px 0; }
#chart #chart-readout { font-variant-numeric: tabular-nums; font-weight: 600; color: #333; }
#chart .chart-toggles { display: flex; flex-wrap: wrap; gap: 2px 14px; font-size: 13px;
  margin: 4px 0 8px; }
#chart .chart-runs { display: flex; flex-wrap: wrap; gap: 4px 18px; font-size: 13px; }
#chart .chart-lane-head { display: flex; justify-content: space-between; gap: 8px;
  font-size: 12px; color: #444; margin-top: 2px; }
#chart .chart-lane-value { font-variant-numeric: tabular-nums; white-space: pre; }
#chart .chart-lane-guides { font-variant-numeric: tabular-nums; color: #666; }
#chart .chart-lane-value.clipped { color: #c00; }
#chart .chart-lanes { width: 100%; }
.chart-only { display: none; }
body.interactive .chart-only { display: block; }
body.interactive .static-only { display: none; }
@media print {
  body.interactive .static-only { display: block; }
  body.interactive .chart-only { display: none; }
}
</style>
)";

} // namespace

std::string ChartHead() {
    // kChartStyle brings its own style element. It follows the library's sheet so that the page's
    // rule wins where two weigh the same.
    return "<style>\n" + std::string(kChartLibraryStyle) + "\n</style>\n" + kChartStyle;
}

std::string ChartSection(const ChartPage& page, const ChartSamples& samples) {
    std::string out = "<div id=\"chart\" class=\"chart-only\">\n";
    // With a single run there is nothing to tell apart, so no legend is written.
    if (page.runs.size() > 1) {
        out += "<div class=\"chart-runs\">";
        for (std::size_t r = 0; r < page.runs.size(); ++r) {
            // These names are HTML text and go through Escape(); the same names in the data go
            // through AppendJsonString().
            out += std::string("<span>") + (r == 0 ? "solid line" : "dashed line") + ": <strong>" +
                   Escape(page.runs[r].tag) + "</strong> " + Escape(page.runs[r].name) + "</span>";
        }
        out += "</div>\n";
    }
    // The event list holds only its prompt here, with an empty value; the events themselves are in
    // the data.
    out += "<div class=\"chart-controls\">"
           "<button type=\"button\" data-action=\"whole\">Whole flight</button>"
           "<button type=\"button\" data-action=\"zoom-in\">Zoom in</button>"
           "<button type=\"button\" data-action=\"zoom-out\">Zoom out</button>"
           "<button type=\"button\" data-action=\"left\" aria-label=\"earlier\">&#9664;</button>"
           "<button type=\"button\" data-action=\"right\" aria-label=\"later\">&#9654;</button>"
           "<select id=\"chart-event\" aria-label=\"go to an event\">"
           "<option value=\"\">Go to an event&hellip;</option></select></div>\n";
    out += "<p class=\"chart-status\">Drag across a chart to zoom, double-click for the whole "
           "flight. <span id=\"chart-range\"></span></p>\n";
    out += "<p class=\"chart-status\">Grey bands: the phases; red dashes: the events; pink: "
           "the device paused; a red bar on a lane's edge: past full force there.</p>\n";
    out += "<p class=\"chart-status\" id=\"chart-readout\"></p>\n";
    out += "<div class=\"chart-toggles\" aria-label=\"lanes shown\"></div>\n";
    out += "<div class=\"chart-lanes\"></div>\n";
    // The JSON type keeps the browser from running this as a script. Entities are not decoded
    // inside a script element, so HTML escaping would show up in the names. It stands ahead of the
    // scripts so that it is already in the document when they run.
    out += "<script type=\"application/json\" id=\"chart-data\">" + ChartData(page, samples) +
           "</script>\n";
    // The licence sits inside a script comment, so its text must not contain the mark that ends
    // one.
    out += "<script>\n/* uPlot, the charting library of this page.\n\n" +
           std::string(kChartLibraryLicence) + "\n*/\n" + kChartLibraryScript + "\n</script>\n";
    // Comes after the library because inline scripts run in document order, so the library's
    // definitions are there by then.
    out += "<script>\n" + std::string(kChartScript) + "\n</script>\n";
    out += "</div>\n";
    return out;
}

} // namespace hsim
