// One lane per effect in the report's plot of what the stick felt: the force
// while the effect plays as a share of full force (0 to 100 %, down to
// -100 % for a push that changes direction), the level the device holds, and
// a note where the effect was not felt.
#pragma once

#include "output/plot_area.h"

#include <string>

namespace hsim {

// The lane's height: twice the unit where the effect went below 0.
double EffectLaneHeight(const PlotArea& area, int effect);

void DrawEffectLane(std::string& out, const PlotArea& area, int effect, double top);

} // namespace hsim
