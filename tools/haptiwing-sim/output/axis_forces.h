// What the hand feels along each stick axis: the force effects (constant,
// periodic, ramp) add up to one force, and the conditions (springs, dampers,
// inertia) to the most force with which the stick resists being moved (their
// saturations; their coefficients are full). A periodic effect swings
// between minus and plus its magnitude and the touchdown's ramp runs from one
// to the other, so a sum is a band: the constant pushes plus and minus the
// swings.
#pragma once

#include "engine/effect_roster.h"
#include "output/column_grid.h"

#include <array>
#include <cstddef>
#include <string>

namespace hsim {

enum class AxisView : int { XForce, YForce, XConditions, YConditions };
inline constexpr std::size_t kAxisViewCount = 4;

// "X force", "Y conditions", ...
const char* AxisViewName(AxisView view);
// "x_force", "y_conditions", ...: as the trace and the page name a series.
const char* AxisViewId(AxisView view);
// The springs', dampers' and inertia's view, rather than a force's.
inline bool IsConditionsView(AxisView view) {
    return view == AxisView::XConditions || view == AxisView::YConditions;
}
// The view an effect adds into.
AxisView AxisViewOf(int effect);

// The views at one instant from each effect's share felt (% of full force,
// kEffectRoster's order): the constant pushes summed as the band's middle,
// the swings of the periodic effects and ramps summed as its half width.
struct AxisBands {
    std::array<double, kAxisViewCount> middle{};
    std::array<double, kAxisViewCount> swing{};
};
AxisBands AxisBandsOf(const double* shares);

// One view over the flight, as felt: the band's extremes and how long it
// clipped (passed 100 % of full force either way).
struct AxisTally {
    bool everFelt = false;
    double lowest = 0; // % of full force
    double highest = 0;
    double secondsClipped = 0;
};

// The sums of one span of time: the felt part of each effect is added, then
// Flush puts the sums into the grid (series firstSeries + view) and the
// tallies, splitting the span where an effect begins or ends.
class AxisSums {
public:
    // `effect` felt at `share` (% of full force) over [from, to] of the span.
    void Add(int effect, double from, double to, double share);
    // A span of no length is a point in time, as in the grid.
    void Flush(double from, double to, ColumnGrid& grid, std::size_t firstSeries,
               std::array<AxisTally, kAxisViewCount>& tallies);

private:
    struct Part {
        int effect;
        double from;
        double to;
        double share;
    };
    std::array<Part, kEffectCount> parts_{};
    std::size_t count_ = 0;
};

} // namespace hsim
