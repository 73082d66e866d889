/*
 * Prints the time right-aligned to seven characters and flushes each line, so it shows at once.
 */
#include "output/live_progress.h"

#include "shared/number_format.h"

namespace hsim {

void LiveProgress::Line(double seconds, const std::string& text) {
    std::string line = Fixed(seconds, 1);
    line.insert(0, line.size() < 7 ? 7 - line.size() : 0, ' ');
    out_ << line << " s  " << text << std::endl;
}

} // namespace hsim
