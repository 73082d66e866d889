// Places text labels along an axis so that none overlaps another: each
// label goes into the first of a few rows where it clears the label before
// it; a label that fits in no row is left out (the page lists every one in
// a table).
#pragma once

#include <string>
#include <vector>

namespace hsim {

// The width a label of `text` takes at `fontSize`, estimated generously for
// the sans-serif fonts a browser picks, so that estimates never overlap.
double LabelWidth(const std::string& text, double fontSize);

struct LabelSlot {
    double x; // where the label starts
    double width;
};

// The row of each label (0 is the nearest the axis), or -1 for one left
// out; labels earlier in the list win. Every label must lie within
// [0, limit]; two in a row keep at least `gap` between them.
std::vector<int> PlaceLabels(const std::vector<LabelSlot>& labels, int rows, double limit,
                             double gap);

} // namespace hsim
