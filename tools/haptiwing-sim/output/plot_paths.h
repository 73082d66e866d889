// The SVG paths of the plots, one height per column of screen space.
#pragma once

#include "output/plot_area.h"

#include <cstddef>
#include <functional>
#include <string>

namespace hsim {

// A step line through one height per column: `value(c, y)` sets column c's,
// false where the column holds nothing.
template <typename Value>
std::string StepPath(const Columns& columns, double right, Value value) {
    std::string path;
    double current = 0;
    for (std::size_t c = 0; c < columns.Count(); ++c) {
        double y = 0;
        if (!value(c, y)) {
            continue;
        }
        if (path.empty()) {
            path = "M" + Num(columns.ColumnX(c)) + " " + Num(y);
        } else if (y != current) {
            path += " H" + Num(columns.ColumnX(c)) + " V" + Num(y);
        }
        current = y;
    }
    if (!path.empty()) {
        path += " H" + Num(right);
    }
    return path;
}

// The step line through the highest value of `series` in each column, at the
// height `y` gives it.
std::string HighestPath(const Columns& columns, double right, std::size_t series,
                        const std::function<double(double)>& y);

// The area between `base` and each column's range, as one closed path; empty
// where the series never leaves `base`.
std::string AreaPath(const Columns& columns, double right, std::size_t series, double base,
                     const std::function<double(double)>& y);

} // namespace hsim
