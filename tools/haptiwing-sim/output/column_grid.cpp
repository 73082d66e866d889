#include "output/column_grid.h"

#include <algorithm>
#include <cmath>

namespace hsim {

ColumnGrid::ColumnGrid(std::size_t seriesCount)
    : seriesCount_(seriesCount), ranges_(seriesCount * kColumns) {}

void ColumnGrid::Cover(double time) {
    while (time >= columnSeconds_ * kColumns) {
        // Column c takes columns 2c and 2c + 1, which no earlier step wrote.
        for (std::size_t c = 0; c < kColumns / 2; ++c) {
            for (std::size_t s = 0; s < seriesCount_; ++s) {
                const Range& a = ranges_[2 * c * seriesCount_ + s];
                const Range& b = ranges_[(2 * c + 1) * seriesCount_ + s];
                Range merged;
                if (a.any && b.any) {
                    merged = {true, std::min(a.low, b.low), std::max(a.high, b.high)};
                } else {
                    const Range& kept = a.any ? a : b;
                    merged = {kept.any, kept.low, kept.high};
                }
                ranges_[c * seriesCount_ + s] = merged;
            }
        }
        std::fill(ranges_.begin() + kColumns / 2 * seriesCount_, ranges_.end(), Range{});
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

void ColumnGrid::AddRow(double from, double to, Row& row) {
    const bool same = located_ && from == locatedFrom_ && to == locatedTo_;
    if (same || Locate(from, to)) {
        for (std::size_t c = first_; c < end_; ++c) {
            Range* const column = &ranges_[c * seriesCount_];
            for (std::size_t s = 0; s < seriesCount_; ++s) {
                if (row.set_[s] != 0) {
                    Widen(column[s], row.low_[s], row.high_[s]);
                }
            }
        }
    }
    std::fill(row.set_.begin(), row.set_.end(), 0);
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
        ranges_[c * seriesCount_ + series] = {true, v, v};
    }
}

} // namespace hsim
