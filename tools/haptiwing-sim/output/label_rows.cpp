/*
 * Estimates how wide labels are and shares them out over rows without overlap. Each label takes
 * the lowest row with room beside the labels already there, so the order of the list decides who
 * wins.
 */
#include "output/label_rows.h"

namespace hsim {

double LabelWidth(const std::string& text, double fontSize) {
    double units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) {
            continue; // a continuation byte of a UTF-8 character
        }
        // Narrow and wide letters, against an average of 0.62 em.
        units += (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == ' ' ||
                  c == ':' || c == '\'' || c == '|' || c == '!')
                     ? 0.34
                 : (c == 'm' || c == 'w' || c == 'M' || c == 'W') ? 0.92
                 : (c >= 'A' && c <= 'Z')                         ? 0.72
                                                                  : 0.62;
    }
    // "Wing" at size 10 comes to 0.92 + 0.34 + 0.62 + 0.62 = 2.5 units, a width of 25.
    return units * fontSize;
}

std::vector<int> PlaceLabels(const std::vector<LabelSlot>& labels, int rows, double limit,
                             double gap) {
    std::vector<int> placed(labels.size(), -1);
    std::vector<std::vector<LabelSlot>> taken(static_cast<std::size_t>(rows));
    const auto clears = [gap](const std::vector<LabelSlot>& row, const LabelSlot& label) {
        for (const LabelSlot& other : row) {
            // With a gap of 5, a label at 10 of width 20 blocks the row up to 35: one starting at
            // 34 is refused, one at 35 fits.
            if (label.x < other.x + other.width + gap && other.x < label.x + label.width + gap) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // A label beyond the ends keeps its -1 and takes no room from others.
        if (labels[i].x < 0 || labels[i].x + labels[i].width > limit) {
            continue;
        }
        for (int r = 0; r < rows; ++r) {
            std::vector<LabelSlot>& row = taken[static_cast<std::size_t>(r)];
            if (clears(row, labels[i])) {
                placed[i] = r;
                row.push_back(labels[i]);
                break;
            }
        }
    }
    return placed;
}

} // namespace hsim
