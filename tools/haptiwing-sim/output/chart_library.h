// The texts a report page embeds, generated at build time: the charting
// library (uPlot, installed by scripts/setup.sh into
// tools/haptiwing-sim/web/node_modules) with its style sheet and licence, and the page's
// own chart script (output/chart_script.js).
#pragma once

namespace hsim {

extern const char kChartLibraryScript[];
extern const char kChartLibraryStyle[];
extern const char kChartLibraryLicence[]; // goes with the library into every page
extern const char kChartScript[];

} // namespace hsim
