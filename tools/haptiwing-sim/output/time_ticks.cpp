/*
 * Picks round marks for a time axis. ChooseTimeTicks climbs a ladder of steps from a millisecond
 * upwards until the span fits into the marks allowed, then places the marks from zero and labels
 * them in the unit the span calls for.
 */
#include "output/time_ticks.h"

#include "shared/number_format.h"

#include <cmath>
#include <cstdint>

namespace hsim {

namespace {

constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;

double OneTwoFive(double step) {
    // The small addend keeps a step meant as an exact power of ten from falling a decade lower
    // through rounding. A step of 0.2 gives power 0.1 and mantissa 2, so the next is 0.5.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = step / power;
    return (mantissa < 1.5 ? 2 : mantissa < 3.5 ? 5 : 10) * power;
}

// Steps a reader counts in: 1, 2, 5 times a power of ten up to 5 s, then
// whole parts of a minute, an hour and a day, then days by 1, 2, 5.
double NextStep(double step) {
    // Just under 5, so that a 5 carrying rounding error still moves on to the clock steps, to 10.
    if (step < 4.999) {
        return OneTwoFive(step);
    }
    static const double kClock[] = {10,           15,          30,           kMinute,
                                    2 * kMinute,  5 * kMinute, 10 * kMinute, 15 * kMinute,
                                    30 * kMinute, kHour,       2 * kHour,    3 * kHour,
                                    6 * kHour,    12 * kHour,  kDay};
    for (double candidate : kClock) {
        // Strictly greater by a margin, or a step already in the table would return itself and the
        // caller's loop would never end.
        if (candidate > step * 1.0000001) {
            return candidate;
        }
    }
    return OneTwoFive(step / kDay) * kDay;
}

std::string TwoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

int DecimalsOf(double step) {
    int decimals = 0;
    // Multiplies by ten until the step is whole, at most three times: 0.05 becomes 0.5, then 5, so
    // two decimals.
    for (double s = step; decimals < 3 && std::fabs(s - std::round(s)) > 1e-9; s *= 10) {
        ++decimals;
    }
    return decimals;
}

} // namespace

TimeTicks ChooseTimeTicks(double span, std::size_t maxTicks) {
    TimeTicks ticks;
    // One mark would leave no interval to divide the span into, and zero would wrap around in the
    // subtraction below.
    if (maxTicks < 2) {
        maxTicks = 2;
    }
    // Written as a negation so that NaN is caught along with zero and negative spans.
    if (!(span > 0) || !std::isfinite(span)) {
        span = 1;
    }
    double step = 0.001;
    // Marks enclose one interval fewer than their number. With a span of 95 and 8 marks, 10 gives
    // 9.5 intervals, too many for 7; 15 gives 6.3 and is kept, with marks from 0 to 90.
    while (span / step > static_cast<double>(maxTicks - 1)) {
        step = NextStep(step);
    }
    ticks.step = step;
    const bool clock = span >= 2 * kMinute;
    const bool hours = span >= 2 * kHour;
    ticks.title = hours ? "time (h:mm)" : clock ? "time (min:s)" : "time (s)";
    const int decimals = DecimalsOf(step);
    for (std::size_t i = 0; i < maxTicks; ++i) {
        const double t = static_cast<double>(i) * step;
        // The tolerance keeps a last mark that rounding puts a hair past the span.
        if (t > span * (1 + 1e-9)) {
            break;
        }
        ticks.times.push_back(t);
        const auto whole = static_cast<std::int64_t>(std::llround(t));
        if (hours) {
            ticks.labels.push_back(std::to_string(whole / 3600) + ":" + TwoDigits(whole / 60 % 60));
        } else if (clock) {
            ticks.labels.push_back(std::to_string(whole / 60) + ":" + TwoDigits(whole % 60));
        } else {
            ticks.labels.push_back(Fixed(t, decimals));
        }
    }
    return ticks;
}

} // namespace hsim
