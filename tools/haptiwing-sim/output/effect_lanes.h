// The lanes of forces in the report's plot of what the stick felt: one per
// effect, then one per stick axis for what it felt in all. Each shows the
// force while it plays as a share of full force after the gain (0 to 100 %,
// down to -100 % for a push that changes direction), the level the device
// holds (an effect's), a red bar where it passes full force, and a note where
// the effect was not felt.
#pragma once

#include "output/axis_forces.h"
#include "output/plot_area.h"

#include <cstddef>
#include <string>

namespace hsim {

struct ForceLane {
    std::string id;    // data-series
    const char* name;  // beside the lane
    std::string title; // the hover text
    std::size_t felt;  // the series felt
    std::size_t held;  // the series held, or kNoSeries
    bool statesScale;  // the first lane says the scale
    const char* colour;
    std::string note;
    const char* clipTitle; // what the red bar says
};
inline constexpr std::size_t kNoSeries = static_cast<std::size_t>(-1);

ForceLane EffectLane(const PlotArea& area, int effect);
ForceLane AxisLane(AxisView view);

// The lane's height: twice the unit where it goes below 0.
double ForceLaneHeight(const PlotArea& area, const ForceLane& lane);

void DrawForceLane(std::string& out, const PlotArea& area, const ForceLane& lane, double top);

} // namespace hsim
