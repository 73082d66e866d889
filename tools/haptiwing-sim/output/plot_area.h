// What every plot of the report draws against: its layout (the page draws
// each plot twice, for wide and for narrow screens), the columns of screen
// space it gathers the grid into, and the numbers written into the SVG.
#pragma once

#include "output/column_grid.h"
#include "shared/number_format.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace hsim {

class ReportBuilder;

// The page draws each plot twice, for wide and for narrow screens, and CSS
// shows one: text stays legible either way and no label runs into another.
struct Layout {
    const char* name;
    double width;     // of the viewBox
    double left;      // room for the lane names
    double right;     // room for the scale
    double font;      // label size
    double laneUnit;  // the height of 100 % of full force
    double valueLane; // the height of a flight value lane
    double laneGap;
    int phaseRows; // rows for the phase names above the plot
    int eventRows; // ... and for the event names below it
    double PlotWidth() const { return width - left - right; }
};

constexpr Layout kWide{"wide", 1000, 110, 64, 11, 32, 26, 6, 3, 4};
constexpr Layout kNarrow{"narrow", 480, 100, 62, 12, 28, 26, 5, 3, 4};

// A coordinate or a size in the SVG: one decimal.
inline std::string Num(double value) {
    return Fixed(value, 1);
}

// The plot's columns of screen space and the grid columns each one gathers.
class Columns {
public:
    Columns(const ReportBuilder& report, const Layout& layout);

    std::size_t Count() const { return spans_.size(); }
    // The range of `series` over the grid columns screen column `column` gathers.
    ColumnGrid::Range At(std::size_t series, std::size_t column) const;
    // Where `time` falls on the plot.
    double X(double time) const;
    double ColumnX(std::size_t column) const;

private:
    const ReportBuilder& report_;
    const Layout& layout_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
};

// One plot as its lanes see it.
struct PlotArea {
    const ReportBuilder& report;
    const Layout& layout;
    const Columns& columns;

    double Right() const { return layout.left + layout.PlotWidth(); }
    // A label of the scale, right of the lanes at height `y`.
    std::string ScaleText(double y, const std::string& text) const;
    // A line across the whole plot at height `y`.
    std::string Across(const char* cssClass, double y) const;
};

} // namespace hsim
