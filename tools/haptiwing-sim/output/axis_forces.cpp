/*
 * Turns the shares of single effects into the band felt in each view, either at one instant
 * (AxisBandsOf) or over a span of time (AxisSums). For a span, the effects are added first and
 * then flushed: Flush cuts the span and sums each piece, while FlushWhole takes the one piece that
 * AddWhole has summed already. Both add to the caller's tallies and leave nothing behind for the
 * next span's sums.
 */
#include "output/axis_forces.h"

#include "device/joy_effect.h"
#include "output/felt_force.h"

#include <algorithm>
#include <cmath>

namespace hsim {

namespace {

bool IsCondition(int effect) {
    return EffectFamilyOf(kEffectRoster[effect].kind) == EffectFamily::Condition;
}

// Effects of the other families, conditions included, shift the band instead of widening it.
bool Swings(int effect) {
    const EffectFamily family = EffectFamilyOf(kEffectRoster[effect].kind);
    return family == EffectFamily::Periodic || family == EffectFamily::Ramp;
}

} // namespace

// Filled by calls at start-up, so static initialisers in other source files must not count on it
// being ready.
const EffectViews kEffectViews = [] {
    EffectViews views;
    for (int e = 0; e < kEffectCount; ++e) {
        views.view[static_cast<std::size_t>(e)] = AxisViewOf(e);
        views.swings[static_cast<std::size_t>(e)] = Swings(e);
    }
    return views;
}();

const char* AxisViewName(AxisView view) {
    switch (view) {
    case AxisView::XForce:
        return "X force";
    case AxisView::YForce:
        return "Y force";
    case AxisView::XConditions:
        return "X conditions";
    default:
        return "Y conditions";
    }
}

const char* AxisViewId(AxisView view) {
    switch (view) {
    case AxisView::XForce:
        return "x_force";
    case AxisView::YForce:
        return "y_force";
    case AxisView::XConditions:
        return "x_conditions";
    default:
        return "y_conditions";
    }
}

AxisView AxisViewOf(int effect) {
    const bool y = StickAxisOf(kEffectRoster[effect]) == 'Y';
    if (IsCondition(effect)) {
        return y ? AxisView::YConditions : AxisView::XConditions;
    }
    return y ? AxisView::YForce : AxisView::XForce;
}

// A constant push of 30 with a periodic effect of 20 gives middle 30 and swing 20, a band from 10
// to 50.
AxisBands AxisBandsOf(const double* shares) {
    AxisBands bands;
    for (int e = 0; e < kEffectCount; ++e) {
        const auto v = static_cast<std::size_t>(kEffectViews.view[e]);
        if (kEffectViews.swings[e]) {
            // A swing goes both ways whatever its sign: without fabs, shares of 20 and -20 would
            // cancel instead of adding up to 40.
            bands.swing[v] += std::fabs(shares[e]);
        } else {
            bands.middle[v] += shares[e];
        }
    }
    return bands;
}

std::size_t AxisSums::Flush(double from, double to,
                            std::array<AxisTally, kAxisViewCount>& tallies) {
    // The moments at which what is felt changes, within the span.
    std::array<double, kMostCuts> cuts;
    // Add() keeps at most kEffectCount parts, so two ends for each and the span's own two fit into
    // kMostCuts.
    std::size_t cutCount = 0;
    cuts[cutCount++] = from;
    cuts[cutCount++] = to;
    // Most spans have none inside: every effect plays through them.
    for (std::size_t p = 0; p < count_; ++p) {
        for (const double at : {parts_[p].from, parts_[p].to}) {
            // Strictly inside, because the span's ends are listed already and a part reaching past
            // them must not lengthen the span.
            if (at > from && at < to) {
                cuts[cutCount++] = at;
            }
        }
    }
    // With none, from and to are the one piece already (or the point).
    std::size_t unique = cutCount;
    // A part over 0..4 in a span 0..10 gives the cuts 0, 10, 4, sorted 0, 4, 10: two pieces. Parts
    // that begin or end together give equal cuts, which must go or a piece would have no length.
    if (cutCount > 2) {
        std::sort(cuts.begin(), cuts.begin() + cutCount);
        unique = static_cast<std::size_t>(std::unique(cuts.begin(), cuts.begin() + cutCount) -
                                          cuts.begin());
    }
    // A point can move the extremes, but having no length it adds no clipped seconds.
    const bool point = !(to > from);
    const std::size_t pieces = point ? 1 : unique - 1;
    for (std::size_t i = 0; i < pieces; ++i) {
        AxisPiece& piece = pieces_[i];
        piece.from = point ? from : cuts[i];
        piece.to = point ? from : cuts[i + 1];
        SumPiece(piece, point, tallies);
    }
    count_ = 0;
    return pieces;
}

const AxisPiece& AxisSums::FlushWhole(double from, double to,
                                      std::array<AxisTally, kAxisViewCount>& tallies) {
    // The piece of the span before, made ready for this one's effects.
    pieces_[0] = whole_;
    // Otherwise the next span's shares would pile up on these. The piece returned lives in
    // pieces_[0], which the next flush of either kind overwrites.
    whole_ = {};
    pieces_[0].from = from;
    pieces_[0].to = to;
    Tally(pieces_[0], tallies);
    return pieces_[0];
}

void AxisSums::SumPiece(AxisPiece& piece, bool point,
                        std::array<AxisTally, kAxisViewCount>& tallies) const {
    const double a = piece.from;
    const double b = piece.to;
    piece.low = {};
    piece.high = {};
    piece.felt = {};
    for (std::size_t p = 0; p < count_; ++p) {
        const Part& part = parts_[p];
        // The cuts stand at the parts' ends, so a part fills a piece or stays out of it
        // altogether. A point also takes in the parts that merely begin or end there.
        const bool covers = point ? part.from <= a && a <= part.to
                                  : part.from <= a && part.to >= b && part.to > part.from;
        if (covers) {
            AddTo(piece, part.effect, part.share);
        }
    }
    Tally(piece, tallies);
}

void AxisSums::Tally(const AxisPiece& piece, std::array<AxisTally, kAxisViewCount>& tallies) {
    for (std::size_t v = 0; v < kAxisViewCount; ++v) {
        // The zeros of a view without effects must not count as a force of 0 in its extremes.
        if (!piece.felt[v]) {
            continue;
        }
        const double low = piece.low[v];
        const double high = piece.high[v];
        AxisTally& tally = tallies[v];
        // The first band replaces the initial zeros; otherwise a push that stays within 20..30
        // would show a lowest of 0.
        if (!tally.everFelt) {
            tally.lowest = low;
            tally.highest = high;
        }
        tally.everFelt = true;
        tally.lowest = std::min(tally.lowest, low);
        tally.highest = std::max(tally.highest, high);
        // One test for both sides, so a piece that clips either way counts its length once.
        if (Clips(low) || Clips(high)) {
            tally.secondsClipped += piece.to - piece.from;
        }
    }
}

} // namespace hsim
