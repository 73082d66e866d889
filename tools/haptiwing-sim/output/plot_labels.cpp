/*
 * Turns named spots on the time axis into rows of SVG text. Each label first gets a slot beside
 * its spot, PlaceLabels then picks a row for every slot, and those given a row are drawn. Slots,
 * rows and labels share one index, so their order must not change in between.
 */
#include "output/plot_labels.h"

#include "output/html_text.h"
#include "output/label_rows.h"
#include "output/report_builder.h"

#include <algorithm>

namespace hsim {

namespace {

// Beside the spot each label names: after it, or before it near the right edge.
std::vector<LabelSlot> LabelSlots(const Layout& layout, const std::vector<Label>& labels,
                                  double limit) {
    std::vector<LabelSlot> slots;
    for (const Label& label : labels) {
        const double width = LabelWidth(label.text, layout.font);
        const double after = label.x + 2;
        // With a limit of 998, a label 60 wide at x 950 would end at 1012, so it starts at 888 and
        // ends just before its spot.
        slots.push_back(
            {after + width <= limit ? after : std::max(0.0, label.x - 2 - width), width});
    }
    return slots;
}

} // namespace

PlacedLabels DrawLabelRows(std::string& out, const Layout& layout, const std::vector<Label>& labels,
                           int rowCount, double firstRowY, double step, const char* cssClass,
                           bool marker) {
    const double limit = layout.width - 2;
    const std::vector<LabelSlot> slots = LabelSlots(layout, labels, limit);
    const std::vector<int> rows = PlaceLabels(slots, rowCount, limit, layout.font * 0.6);
    PlacedLabels placed;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (rows[i] < 0) {
            ++placed.dropped;
            continue;
        }
        // Counts up to the furthest row in use, so the caller can tell how much height the labels
        // took.
        placed.rows = std::max(placed.rows, rows[i] + 1);
        const double y = firstRowY + rows[i] * step;
        if (marker) {
            out += "<line class=\"mark\" x1=\"" + Num(labels[i].x) + "\" y1=\"" +
                   Num(y - layout.font) + "\" x2=\"" + Num(labels[i].x) + "\" y2=\"" + Num(y + 2) +
                   "\"/>\n";
        }
        out += "<text class=\"" + std::string(cssClass) + "\" x=\"" + Num(slots[i].x) + "\" y=\"" +
               Num(y) + "\">" + Escape(labels[i].text) + "</text>\n";
    }
    return placed;
}

std::vector<Label> EventLabels(const ReportBuilder& report, const Columns& columns) {
    std::vector<Label> labels;
    for (const TimedEvent& event : report.Events()) {
        const double x = columns.X(event.time);
        // Measured from the first event of the label, so a chain of close events cannot drift
        // along the axis: at 10, 11 and 12.5 the third starts a new label. Events are expected in
        // time order, since one lying further back would join the last label.
        if (!labels.empty() && x - labels.back().x < 2) {
            labels.back().text += ", " + event.label;
        } else {
            labels.push_back({x, event.label});
        }
    }
    return labels;
}

} // namespace hsim
