// Series over time kept at a bounded resolution: for each of a fixed number
// of columns of time, each series' lowest and highest value. When a value
// arrives past the last column, neighbouring columns merge in pairs and each
// column covers twice the time, so the memory stays the same however long
// the flight, the flight's length need not be known in advance, and at the
// end between half and all of the columns are in use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hsim {

class ColumnGrid {
public:
    static constexpr std::size_t kColumns = 2048;

    struct Range {
        bool any = false;
        float low = 0.0f;
        float high = 0.0f;
    };

    explicit ColumnGrid(std::size_t seriesCount);

    // `value` held over [from, to) in seconds; a point when to <= from.
    void Add(std::size_t series, double from, double to, double value) {
        AddBand(series, from, to, value, value);
    }
    // Every value from `low` to `high` over [from, to), as a swinging force.
    void AddBand(std::size_t series, double from, double to, double low, double high) {
        // A frame adds every series over the same span: its columns are found once.
        const bool same = located_ && from == locatedFrom_ && to == locatedTo_;
        if (!same && !Locate(from, to)) {
            return;
        }
        const auto lowest = static_cast<float>(low);
        const auto highest = static_cast<float>(high);
        std::size_t at = first_ * seriesCount_ + series;
        for (std::size_t c = first_; c < end_; ++c, at += seriesCount_) {
            const bool had = any_[at] != 0;
            low_[at] = had ? std::min(low_[at], lowest) : lowest;
            high_[at] = had ? std::max(high_[at], highest) : highest;
            any_[at] = 1;
        }
    }

    // One value (or band) for each of some series over one span, gathered
    // and then added at once: a frame's every series over the frame's span.
    class Row {
    public:
        explicit Row(std::size_t seriesCount)
            : low_(seriesCount), high_(seriesCount), set_(seriesCount) {}
        void Set(std::size_t series, double value) { SetBand(series, value, value); }
        void SetBand(std::size_t series, double low, double high) {
            low_[series] = static_cast<float>(low);
            high_[series] = static_cast<float>(high);
            set_[series] = 1;
        }

    private:
        friend class ColumnGrid;
        std::vector<float> low_;
        std::vector<float> high_;
        // 1: the series has a value. Not a char: a store to one would have to
        // be taken to change anything, and every member be read again.
        std::vector<std::int32_t> set_;
    };
    // The row's series over [from, to), as AddBand of each would add them,
    // and the row emptied for the next span.
    void AddRow(double from, double to, Row& row);
    // `value` over [from, to) instead of what was added there: the columns
    // wholly inside hold only it, the one holding `from` gets it added.
    void Replace(std::size_t series, double from, double to, double value);

    double ColumnSeconds() const { return columnSeconds_; }
    Range At(std::size_t series, std::size_t column) const {
        const std::size_t at = column * seriesCount_ + series;
        return {any_[at] != 0, low_[at], high_[at]};
    }

private:
    void Cover(double time);
    // The columns [first_, end_) that [from, to) touches, the grid widened
    // to hold it; false for a span that cannot be placed.
    bool Locate(double from, double to);

    std::size_t seriesCount_;
    double columnSeconds_ = 0.001;
    // Each range's parts, column-major: a frame's values, one per series over
    // the same columns, fall side by side and are added as vectors. `any_`
    // is 1 where a value was added.
    std::vector<float> low_;
    std::vector<float> high_;
    std::vector<std::int32_t> any_;
    // The last span located; the columns change only when a span is located.
    bool located_ = false;
    double locatedFrom_ = 0.0;
    double locatedTo_ = 0.0;
    std::size_t first_ = 0;
    std::size_t end_ = 0;
};

} // namespace hsim
