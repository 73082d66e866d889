/*
 * Scans a run's event log line by line, keeps the successful settings of the device gain and words
 * them as percentages. A row counts only if it splits into all its fields, its method ends in
 * ::SetProperty, its details begin with the gain prefix and its result is no failure. The list
 * this builds, in file order, is what GainText reads: an empty list stands for the default gain.
 */
#include "output/gain_changes.h"

#include "output/felt_force.h"
#include "shared/device_gain.h"
#include "shared/number_format.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace hsim {

namespace {

constexpr std::size_t kDetailsField = 7; // frame,time,stage,method,object,effect,result,details

// The line's first fields up to its details, which are the rest of the line.
bool SplitFields(const std::string& line, std::string (&fields)[kDetailsField + 1]) {
    std::size_t start = 0;
    for (std::size_t f = 0; f < kDetailsField; ++f) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            return false;
        }
        fields[f] = line.substr(start, comma - start);
        start = comma + 1;
    }
    // The details may hold commas of their own, so splitting stops after the seventh comma and the
    // rest is taken whole.
    fields[kDetailsField] = line.substr(start);
    return true;
}

bool EndsWith(const std::string& text, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::string Percent(std::uint32_t gain) {
    // A whole percent is a multiple of 100: 3000 gives "30 %", while 3050 needs its two decimals,
    // "30.50 %".
    return Fixed(gain / kFullScale * kFullForceShare, gain % 100 == 0 ? 0 : 2) + " %";
}

} // namespace

bool ReadGainChanges(const std::string& eventsPath, std::vector<GainChange>& changes,
                     std::string& error) {
    std::ifstream in(eventsPath, std::ios::binary);
    if (!in) {
        error = eventsPath + ": cannot be read";
        return false;
    }
    std::string line;
    std::string fields[kDetailsField + 1];
    const std::size_t prefix = std::strlen(kGainDetailsPrefix);
    while (std::getline(in, line)) {
        // The stream is binary, so the '\r' of a CRLF line end is still here and would otherwise
        // stay in the details.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!SplitFields(line, fields) || !EndsWith(fields[3], "::SetProperty") ||
            fields[kDetailsField].compare(0, prefix, kGainDetailsPrefix) != 0) {
            continue;
        }
        // A failed call (its HRESULT's top bit set) left the gain as it was.
        const unsigned long code = std::strtoul(fields[6].c_str(), nullptr, 16);
        if ((code & 0x80000000ul) != 0) {
            continue;
        }
        const auto frame = static_cast<std::size_t>(std::strtoull(fields[0].c_str(), nullptr, 10));
        const auto gain = static_cast<std::uint32_t>(
            std::strtoul(fields[kDetailsField].c_str() + prefix, nullptr, 10));
        // Setting the same gain again adds nothing: 10000, 3000, 3000 leaves two entries, the
        // second with the frame that first set 3000.
        if (changes.empty() || changes.back().gain != gain) {
            changes.push_back({frame, gain});
        }
    }
    return true;
}

std::string GainText(const std::vector<GainChange>& changes) {
    if (changes.empty()) {
        return Percent(kDefaultDeviceGain) + " (never set)";
    }
    std::string text = Percent(changes.front().gain);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        text += ", then " + Percent(changes[i].gain) + " from frame " +
                std::to_string(changes[i].frame);
    }
    return text;
}

} // namespace hsim
