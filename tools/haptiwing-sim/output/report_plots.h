// The report's two plots over the flight's time, each one SVG for one layout:
// the lanes with the phases shaded and named above them, the device's pauses,
// the events marked across them and named below the time axis.
#pragma once

#include "output/plot_area.h"

#include <string>

namespace hsim {

// What each effect made the stick feel, one lane per effect, then what each
// stick axis felt in all; `droppedLabels`, when given, receives how many
// phase and event names found no room.
std::string EffectsPlot(const ReportBuilder& report, const Layout& layout,
                        int* droppedLabels = nullptr);

// The flight values, one lane per value.
std::string ValuesPlot(const ReportBuilder& report, const Layout& layout);

} // namespace hsim
