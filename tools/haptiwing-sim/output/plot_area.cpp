/*
 * Maps the flight's time grid onto the pixel columns of a plot and writes the small SVG pieces
 * that lanes share. The constructor works out once which grid columns each screen column gathers,
 * and At later merges their ranges on demand. Columns keeps references to the report and the
 * layout, so both must outlive it. A flight of no duration yields no columns.
 */
#include "output/plot_area.h"

#include "output/html_text.h"
#include "output/report_builder.h"

#include <algorithm>
#include <cmath>

namespace hsim {

Columns::Columns(const ReportBuilder& report, const Layout& layout)
    : report_(report), layout_(layout) {
    const double duration = report.Duration();
    const double seconds = report.Grid().ColumnSeconds();
    const auto count = static_cast<std::size_t>(layout.PlotWidth());
    for (std::size_t c = 0; c < count && duration > 0; ++c) {
        const double t0 = duration * static_cast<double>(c) / static_cast<double>(count);
        const double t1 = duration * static_cast<double>(c + 1) / static_cast<double>(count);
        const auto first =
            std::min(static_cast<std::size_t>(t0 / seconds), ColumnGrid::kColumns - 1);
        // At least one grid column is gathered, even where the screen is finer than the grid. With
        // screen columns of 1 s and grid columns of 0.4 s, screen column 1 covers 1 to 2 s and
        // gathers grid columns 2, 3 and 4.
        const auto end = std::clamp(static_cast<std::size_t>(std::ceil(t1 / seconds)), first + 1,
                                    ColumnGrid::kColumns);
        spans_.push_back({first, end});
    }
}

ColumnGrid::Range Columns::At(std::size_t series, std::size_t column) const {
    ColumnGrid::Range range;
    for (std::size_t g = spans_[column].first; g < spans_[column].second; ++g) {
        const ColumnGrid::Range& r = report_.Grid().At(series, g);
        if (!r.any) {
            continue;
        }
        if (!range.any) {
            // The first filled range is copied whole, so the low and high of an empty Range never
            // enter the result.
            range = r;
        }
        range.low = std::min(range.low, r.low);
        range.high = std::max(range.high, r.high);
    }
    return range;
}

double Columns::X(double time) const {
    const double duration = report_.Duration();
    return layout_.left +
           (duration > 0 ? layout_.PlotWidth() * std::clamp(time / duration, 0.0, 1.0) : 0.0);
}

double Columns::ColumnX(std::size_t column) const {
    return layout_.left + static_cast<double>(column);
}

std::string PlotArea::ScaleText(double y, const std::string& text) const {
    return "<text class=\"scale\" x=\"" + Num(Right() + 4) + "\" y=\"" + Num(y) + "\">" +
           Escape(text) + "</text>\n";
}

std::string PlotArea::Across(const char* cssClass, double y) const {
    return "<line class=\"" + std::string(cssClass) + "\" x1=\"" + Num(layout.left) + "\" y1=\"" +
           Num(y) + "\" x2=\"" + Num(Right()) + "\" y2=\"" + Num(y) + "\"/>\n";
}

} // namespace hsim
