/*
 * Folds the values of each series into a fixed number of time columns, kept in three parallel
 * arrays indexed by column times series count plus series. Spans are placed by Locate, which has
 * Cover merge columns until the span's end fits and then remembers the column range, so that more
 * adds over the same span skip that work. As Cover moves the data and changes columnSeconds_, a
 * column index holds only until another span is located.
 */
#include "output/column_grid.h"

#include <algorithm>
#include <cmath>

namespace hsim {

ColumnGrid::ColumnGrid(std::size_t seriesCount)
    : seriesCount_(seriesCount), low_(seriesCount * kColumns), high_(seriesCount * kColumns),
      any_(seriesCount * kColumns) {}

void ColumnGrid::Cover(double time) {
    // The grid starts out reaching 0.001 * 2048 = 2.048 s. A time of 5 s takes two rounds: columns
    // of 0.002 s reach 4.096 s, then columns of 0.004 s reach 8.192 s. A time equal to the reach
    // widens too, as a column does not hold its own end.
    while (time >= columnSeconds_ * kColumns) {
        // Column c takes columns 2c and 2c + 1, which no earlier step wrote.
        for (std::size_t c = 0; c < kColumns / 2; ++c) {
            for (std::size_t s = 0; s < seriesCount_; ++s) {
                const std::size_t a = 2 * c * seriesCount_ + s;
                const std::size_t b = a + seriesCount_;
                const std::size_t to = c * seriesCount_ + s;
                if (any_[a] != 0 && any_[b] != 0) {
                    low_[to] = std::min(low_[a], low_[b]);
                    high_[to] = std::max(high_[a], high_[b]);
                } else {
                    // An unset side must not enter the minimum or maximum: its stored 0 is filler,
                    // which only any_ tells from a real 0.
                    const std::size_t kept = any_[a] != 0 ? a : b;
                    low_[to] = low_[kept];
                    high_[to] = high_[kept];
                }
                any_[to] = any_[a] | any_[b];
            }
        }
        const std::size_t half = kColumns / 2 * seriesCount_;
        std::fill(low_.begin() + half, low_.end(), 0.0f);
        std::fill(high_.begin() + half, high_.end(), 0.0f);
        std::fill(any_.begin() + half, any_.end(), 0);
        columnSeconds_ *= 2;
    }
}

bool ColumnGrid::Locate(double from, double to) {
    located_ = false;
    if (!std::isfinite(from) || !std::isfinite(to) || from < 0) {
        return false;
    }
    // Before the divisions below, as this may double columnSeconds_. The larger of the two also
    // places a point whose `to` lies before `from`.
    Cover(std::max(from, to));
    first_ = static_cast<std::size_t>(from / columnSeconds_);
    std::size_t end = first_ + 1;
    if (to > from) {
        // Rounded up to an exclusive end: with columns of 0.001 s, 0.0025 to 0.0042 gives first_ 2
        // and end 5, so columns 2, 3 and 4.
        end = std::max(end, static_cast<std::size_t>(std::ceil(to / columnSeconds_)));
    }
    end_ = std::min(end, kColumns);
    located_ = true;
    locatedFrom_ = from;
    locatedTo_ = to;
    return true;
}

// The row must have been made with at least the grid's series count, as that many of its entries
// are read.
void ColumnGrid::AddRow(double from, double to, Row& row) {
    const bool same = located_ && from == locatedFrom_ && to == locatedTo_;
    if (same || Locate(from, to)) {
        const float* const lows = row.low_.data();
        const float* const highs = row.high_.data();
        const std::int32_t* const set = row.set_.data();
        for (std::size_t c = first_; c < end_; ++c) {
            float* const low = low_.data() + c * seriesCount_;
            float* const high = high_.data() + c * seriesCount_;
            std::int32_t* const any = any_.data() + c * seriesCount_;
            // What AddBand does to a range, for every series of the row, as
            // selections without branches that the compiler makes vector
            // operations.
            for (std::size_t s = 0; s < seriesCount_; ++s) {
                // As std::min and std::max, by value: (b < a) ? b : a.
                const float l = low[s];
                const float h = high[s];
                const float addLow = lows[s];
                const float addHigh = highs[s];
                const float lower = addLow < l ? addLow : l;
                const float higher = h < addHigh ? addHigh : h;
                const std::int32_t had = any[s];
                const std::int32_t adds = set[s];
                const float newLow = had != 0 ? lower : addLow;
                const float newHigh = had != 0 ? higher : addHigh;
                low[s] = adds != 0 ? newLow : l;
                high[s] = adds != 0 ? newHigh : h;
                any[s] = had | adds; // each 0 or 1
            }
        }
    }
    // Emptied even when the span was refused, so its values cannot reach the next span. The old
    // lows and highs may stay: a 0 here masks them.
    std::fill(row.set_.begin(), row.set_.end(), 0);
}

void ColumnGrid::Replace(std::size_t series, double from, double to, double value) {
    // Adding first widens the grid, so columnSeconds_ is settled for the indices below.
    Add(series, from, to, value);
    if (!(to > from)) {
        return;
    }
    // Rounded up so that the column `from` falls inside keeps its earlier range: with columns of
    // 0.001 s and `from` at 0.0025, overwriting starts at column 3.
    const auto first = static_cast<std::size_t>(std::ceil(from / columnSeconds_));
    const auto end = std::min(kColumns, static_cast<std::size_t>(std::ceil(to / columnSeconds_)));
    const auto v = static_cast<float>(value);
    for (std::size_t c = first; c < end; ++c) {
        const std::size_t at = c * seriesCount_ + series;
        low_[at] = v;
        high_[at] = v;
        any_[at] = 1;
    }
}

} // namespace hsim
