/*
 * Holds the report's style sheet as one string, style tags included, ready to be set into the page
 * as it stands. Its selectors are tied by name alone to the markup written elsewhere: the plots
 * use classes such as phase, paused, event and tick, the tables use scroll, n, note and reason.
 * Renaming a class on one side silently drops its styling.
 */
#include "output/report_style.h"

namespace hsim {

// The header's extern declaration gives this const array external linkage; without that include it
// would be local to this file. Rule order matters: svg.narrow follows svg.plot with equal
// specificity and so hides the narrow plot, and the closing media block reverses the choice up to
// 760px, so it has to stay last. The four-column rule for an "always" list wins over the later
// two-column one because it is more specific. The phase swatch repeats the two shades of
// kPhaseShades in report_plots.cpp, so the legend matches only while both are changed together.
const char kReportStyle[] = R"(<style>
body { font: 14px/1.45 system-ui, sans-serif; margin: 20px; color: #222; max-width: 1400px; }
h1 { font-size: 20px; margin: 0 0 4px; }
h2 { font-size: 16px; margin: 22px 0 6px; }
.meta { color: #555; margin: 0 0 10px; }
.finding { border-left: 4px solid #d08700; background: #fff6e0; padding: 6px 10px; margin: 8px 0; }
.finding.alert { border-color: #c0392b; background: #fdecea; }
.reason { display: block; border-left: 3px solid #d08700; background: #fff6e0; padding: 1px 6px; margin: 1px 0; }
.legend { display: flex; flex-wrap: wrap; gap: 4px 18px; margin: 4px 0 8px; color: #444; font-size: 13px; }
.legend span { display: inline-flex; align-items: center; gap: 6px; }
.swatch { display: inline-block; width: 22px; height: 12px; border: 1px solid #999; }
.swatch.felt { background: #1f77b4; opacity: 0.55; border-color: #1f77b4; }
.swatch.held { height: 0; border: 0; border-top: 2px dashed #1f77b4; opacity: 0.6; }
.swatch.phase { background: linear-gradient(90deg, #f3f5f9 50%, #e6eaf1 50%); }
.swatch.paused { background: #f6c7c7; border-color: #e29b9b; }
.swatch.stall { height: 0; border: 0; border-top: 2px dashed #c0392b; }
.swatch.buffet-onset { height: 0; border: 0; border-top: 2px dotted #bcbd22; }
.narrow-list { display: none; font-size: 13px; }
.narrow-list.always { display: block; }
@media (min-width: 761px) { .narrow-list.always ol { columns: 4; } }
.narrow-list ol { list-style: none; padding: 0; margin: 2px 0 8px; columns: 2; column-gap: 12px; }
.narrow-list p { margin: 6px 0 0; }
.swatch.clip { height: 0; border: 0; border-top: 3px solid #d00; }
.swatch.event { width: 0; height: 14px; border: 0; border-left: 2px dashed #c33; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; }
th, td { padding: 3px 10px; border-bottom: 1px solid #ddd; text-align: left; vertical-align: top;
         white-space: nowrap; }
td.note { white-space: normal; min-width: 14em; }
td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
svg.plot { display: block; width: 100%; height: auto; }
svg.narrow { display: none; }
svg text { font-family: system-ui, sans-serif; fill: #333; }
svg .lane-name { text-anchor: end; }
svg .lane-note { fill: #555; font-style: italic; }
svg .phase-name { fill: #555; }
svg .event-name { fill: #a33; }
svg .tick, svg .axis-title { text-anchor: middle; }
svg .axis-title { fill: #555; }
svg .lane { fill: none; stroke: #ccc; }
svg .half { stroke: #e4e4e4; }
svg .paused { fill: #f6c7c7; opacity: 0.7; }
svg .felt { fill-opacity: 0.45; stroke-width: 0.8; }
svg .held { fill: none; stroke-width: 1; stroke-dasharray: 3 2; opacity: 0.55; }
svg .level { fill: none; stroke-width: 1.3; }
svg .value-area { fill-opacity: 0.12; stroke: none; }
svg .zero { stroke: #bbb; stroke-dasharray: 2 2; }
svg .axis, svg .mark { stroke: #888; }
svg .stall { fill: none; stroke: #c0392b; stroke-width: 1.2; stroke-dasharray: 5 3; }
svg .buffet-onset { fill: none; stroke: #bcbd22; stroke-width: 1.2; stroke-dasharray: 2 2; }
svg .clip { stroke: #d00; stroke-width: 3; fill: none; }
svg .event { stroke: #c33; stroke-width: 0.8; stroke-dasharray: 3 3; }
@media (max-width: 760px) {
  body { margin: 10px; }
  svg.wide { display: none; }
  svg.narrow { display: block; }
  .narrow-list { display: block; }
}
</style>
)";

} // namespace hsim
