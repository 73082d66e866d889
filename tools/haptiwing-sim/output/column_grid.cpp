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

void ColumnGrid::AddBand(std::size_t series, double from, double to, double low, double high) {
    if (!std::isfinite(from) || !std::isfinite(to) || from < 0) {
        return;
    }
    Cover(std::max(from, to));
    const auto first = static_cast<std::size_t>(from / columnSeconds_);
    std::size_t end = first + 1;
    if (to > from) {
        end = std::max(end, static_cast<std::size_t>(std::ceil(to / columnSeconds_)));
    }
    end = std::min(end, kColumns);
    const auto lowest = static_cast<float>(low);
    const auto highest = static_cast<float>(high);
    for (Range* r = &ranges_[series * kColumns + first]; r != &ranges_[series * kColumns + end];
         ++r) {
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
