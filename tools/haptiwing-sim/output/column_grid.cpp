#include "output/column_grid.h"

#include <algorithm>
#include <cmath>

namespace hsim {

ColumnGrid::ColumnGrid(std::size_t seriesCount)
    : seriesCount_(seriesCount), ranges_(seriesCount * kColumns) {}

void ColumnGrid::Cover(double time) {
    while (time >= columnSeconds_ * kColumns) {
        for (std::size_t s = 0; s < seriesCount_; ++s) {
            Range* column = &ranges_[s * kColumns];
            for (std::size_t c = 0; c < kColumns / 2; ++c) {
                const Range& a = column[2 * c];
                const Range& b = column[2 * c + 1];
                Range merged = a.any ? a : b;
                if (a.any && b.any) {
                    merged.low = std::min(a.low, b.low);
                    merged.high = std::max(a.high, b.high);
                }
                column[c] = merged;
            }
            std::fill(column + kColumns / 2, column + kColumns, Range{});
        }
        columnSeconds_ *= 2;
    }
}

bool ColumnGrid::Locate(double from, double to) {
    located_ = false;
    if (!std::isfinite(from) || !std::isfinite(to) || from < 0) {
        return false;
    }
    Cover(std::max(from, to));
    first_ = static_cast<std::size_t>(from / columnSeconds_);
    std::size_t end = first_ + 1;
    if (to > from) {
        end = std::max(end, static_cast<std::size_t>(std::ceil(to / columnSeconds_)));
    }
    end_ = std::min(end, kColumns);
    located_ = true;
    locatedFrom_ = from;
    locatedTo_ = to;
    return true;
}

void ColumnGrid::AddBand(std::size_t series, double from, double to, double low, double high) {
    // A frame adds every series over the same span: its columns are found once.
    const bool same = located_ && from == locatedFrom_ && to == locatedTo_;
    if (!same && !Locate(from, to)) {
        return;
    }
    const auto lowest = static_cast<float>(low);
    const auto highest = static_cast<float>(high);
    Range* const column = &ranges_[series * kColumns];
    for (Range* r = column + first_; r < column + end_; ++r) {
        if (!r->any) {
            *r = {true, lowest, highest};
        } else {
            r->low = std::min(r->low, lowest);
            r->high = std::max(r->high, highest);
        }
    }
}

void ColumnGrid::Replace(std::size_t series, double from, double to, double value) {
    Add(series, from, to, value);
    if (!(to > from)) {
        return;
    }
    const auto first = static_cast<std::size_t>(std::ceil(from / columnSeconds_));
    const auto end = std::min(kColumns, static_cast<std::size_t>(std::ceil(to / columnSeconds_)));
    const auto v = static_cast<float>(value);
    for (std::size_t c = first; c < end; ++c) {
        ranges_[series * kColumns + c] = {true, v, v};
    }
}

} // namespace hsim
