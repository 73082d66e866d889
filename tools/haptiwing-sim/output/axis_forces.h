// What the hand feels along each stick axis: the force effects (constant,
// periodic, ramp) add up to one force, and the conditions (springs, dampers,
// inertia) to the most force with which the stick resists being moved (their
// saturations; their coefficients are full). A periodic effect swings
// between minus and plus its magnitude and the touchdown's ramp runs from one
// to the other, so a sum is a band: the constant pushes plus and minus the
// swings.
#pragma once

#include "engine/effect_roster.h"

#include <array>
#include <cmath>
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

// Each effect's view and whether it swings (kEffectRoster's order), looked
// up once: the sums ask it of every effect in every frame.
struct EffectViews {
    std::array<AxisView, kEffectCount> view{};
    std::array<bool, kEffectCount> swings{};
};
extern const EffectViews kEffectViews;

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

// The sums over one piece of a span, per view (AxisView's order): the band's
// extremes, as felt.
struct AxisPiece {
    double from = 0;
    double to = 0;
    std::array<double, kAxisViewCount> low{};
    std::array<double, kAxisViewCount> high{};
    std::array<bool, kAxisViewCount> felt{}; // some effect of the view adds in
};

// The sums of one span of time: the felt part of each effect is added, then
// Flush splits the span where an effect begins or ends, sums each piece into
// the tallies and keeps the pieces for the caller's series (the grid's).
class AxisSums {
public:
    // `effect` felt at `share` (% of full force) over [from, to] of the span.
    void Add(int effect, double from, double to, double share) {
        if (count_ < parts_.size()) {
            parts_[count_++] = {effect, from, to, share};
        }
    }
    // The pieces of [from, to], in time order: a span of no length is a
    // point in time (one piece), as in the grid. Until the next Add.
    std::size_t Flush(double from, double to, std::array<AxisTally, kAxisViewCount>& tallies);
    const AxisPiece& Piece(std::size_t i) const { return pieces_[i]; }

    // The same for a span that each effect felt in it fills from end to end
    // (most frames): nothing cuts it, so its one piece is summed as the
    // effects come, in the order Flush would sum them.
    void AddWhole(int effect, double share) { AddTo(whole_, effect, share); }
    const AxisPiece& FlushWhole(double from, double to,
                                std::array<AxisTally, kAxisViewCount>& tallies);

private:
    struct Part {
        int effect;
        double from;
        double to;
        double share;
    };
    // Each part's ends inside the span cut it, and its two ends.
    static constexpr std::size_t kMostCuts = 2 * kEffectCount + 2;
    void SumPiece(AxisPiece& piece, bool point,
                  std::array<AxisTally, kAxisViewCount>& tallies) const;
    static void AddTo(AxisPiece& piece, int effect, double share) {
        const auto v = static_cast<std::size_t>(kEffectViews.view[effect]);
        piece.felt[v] = true;
        if (kEffectViews.swings[effect]) {
            piece.low[v] -= std::fabs(share);
            piece.high[v] += std::fabs(share);
        } else {
            piece.low[v] += share;
            piece.high[v] += share;
        }
    }
    static void Tally(const AxisPiece& piece, std::array<AxisTally, kAxisViewCount>& tallies);

    std::array<Part, kEffectCount> parts_{};
    std::size_t count_ = 0;
    std::array<AxisPiece, kMostCuts - 1> pieces_{};
    AxisPiece whole_;
};

} // namespace hsim
