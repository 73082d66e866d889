// The names written along a plot's time axis: the phases above the lanes,
// the events below the axis.
#pragma once

#include "output/plot_area.h"

#include <string>
#include <vector>

namespace hsim {

struct Label {
    double x;
    std::string text;
};

struct PlacedLabels {
    int rows = 0;    // used
    int dropped = 0; // labels that found no room
};

// Labels in rows from `firstRowY`, each `step` further, with a mark down to
// the spot each names when `marker`.
PlacedLabels DrawLabelRows(std::string& out, const Layout& layout, const std::vector<Label>& labels,
                           int rowCount, double firstRowY, double step, const char* cssClass,
                           bool marker);

// The events of the flight; those that fall on one spot of the axis share a label.
std::vector<Label> EventLabels(const ReportBuilder& report, const Columns& columns);

} // namespace hsim
