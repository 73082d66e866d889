// One lane per flight value in the report's plot of the flight values, each
// scaled from its lowest to its highest value (from 0 where it stays above).
#pragma once

#include "output/plot_area.h"

#include <cstddef>
#include <string>

namespace hsim {

void DrawValueLane(std::string& out, const PlotArea& area, std::size_t value, double top);

} // namespace hsim
