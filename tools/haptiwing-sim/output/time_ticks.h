// The marks of a time axis: a step chosen by the flight's span so that at
// most a given number of marks fit, labelled in seconds, minutes:seconds or
// hours:minutes as the span asks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hsim {

struct TimeTicks {
    double step = 1;
    std::vector<double> times;
    std::vector<std::string> labels;
    std::string title; // the axis's title, with its unit
};

TimeTicks ChooseTimeTicks(double span, std::size_t maxTicks);

} // namespace hsim
