/*
 * Builds SVG path strings from the range a series has in each screen column. HighestPath hands the
 * heights to the StepPath template; AreaPath collects top and bottom edges, widens them, and
 * traces them as one closed outline. Paths use H and V steps only, and a new step is written just
 * where the height changes, which keeps them short.
 */
#include "output/plot_paths.h"

#include <algorithm>
#include <vector>

namespace hsim {

namespace {

// The top and bottom edge of an area, one height per column.
struct AreaEdges {
    std::vector<double> top;
    std::vector<double> bottom;
};

AreaEdges ColumnEdges(const Columns& columns, std::size_t series, double base,
                      const std::function<double(double)>& y) {
    AreaEdges edges{std::vector<double>(columns.Count(), base),
                    std::vector<double>(columns.Count(), base)};
    for (std::size_t c = 0; c < columns.Count(); ++c) {
        const ColumnGrid::Range r = columns.At(series, c);
        if (r.any) {
            // SVG heights grow downwards, so the highest value has the smallest y. Including the
            // base ties the area to it: with base 100 and a range drawn from 60 to 80, the top is
            // 60 and the bottom 100.
            edges.top[c] = std::min(base, y(r.high));
            edges.bottom[c] = std::max(base, y(r.low));
        }
    }
    return edges;
}

// A pulse shorter than a column still shows: three columns wide at least.
void WidenPulses(AreaEdges& edges) {
    // Neighbours are read from copies; reading the edges being changed would carry a pulse on to
    // the right, column after column.
    const std::vector<double> top1 = edges.top;
    const std::vector<double> bottom1 = edges.bottom;
    for (std::size_t c = 0; c < edges.top.size(); ++c) {
        // At column 0, c - 1 wraps round to a huge number, which the size test below rejects.
        for (std::size_t n : {c - 1, c + 1}) {
            if (n < edges.top.size()) {
                edges.top[c] = std::min(edges.top[c], top1[n]);
                edges.bottom[c] = std::max(edges.bottom[c], bottom1[n]);
            }
        }
    }
}

bool AllAt(const std::vector<double>& heights, double base) {
    return std::all_of(heights.begin(), heights.end(), [&](double v) { return v == base; });
}

// Along the top from the left, down the right edge, back along the bottom.
std::string Outline(const Columns& columns, double right, double base, const AreaEdges& edges) {
    const std::vector<double>& top = edges.top;
    const std::vector<double>& bottom = edges.bottom;
    std::string path = "M" + Num(columns.ColumnX(0)) + " " + Num(base);
    double current = base;
    for (std::size_t c = 0; c < top.size(); ++c) {
        if (top[c] != current) {
            path += " H" + Num(columns.ColumnX(c)) + " V" + Num(top[c]);
            current = top[c];
        }
    }
    // Taking the last column needs at least one to exist; with none, AllAt is true of the empty
    // lists and AreaPath has already returned.
    path += " H" + Num(right) + " V" + Num(bottom.back());
    current = bottom.back();
    for (std::size_t c = bottom.size(); c-- > 0;) {
        if (bottom[c] != current) {
            // Going from right to left, column c is entered at its right edge, which is where
            // column c + 1 starts.
            path += " H" + Num(columns.ColumnX(c + 1)) + " V" + Num(bottom[c]);
            current = bottom[c];
        }
    }
    path += " H" + Num(columns.ColumnX(0)) + " Z";
    return path;
}

} // namespace

std::string HighestPath(const Columns& columns, double right, std::size_t series,
                        const std::function<double(double)>& y) {
    return StepPath(columns, right, [&](std::size_t c, double& value) {
        const ColumnGrid::Range r = columns.At(series, c);
        value = y(r.high);
        return r.any;
    });
}

std::string AreaPath(const Columns& columns, double right, std::size_t series, double base,
                     const std::function<double(double)>& y) {
    AreaEdges edges = ColumnEdges(columns, series, base, y);
    WidenPulses(edges);
    if (AllAt(edges.top, base) && AllAt(edges.bottom, base)) {
        return std::string();
    }
    return Outline(columns, right, base, edges);
}

} // namespace hsim
