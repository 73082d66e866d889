// The device gain a run's plug-in set, read back from its events.csv: each
// successful SetProperty of the gain, with the frame whose calls set it. A
// device whose gain was never set plays at full gain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hsim {

struct GainChange {
    std::size_t frame;  // from this frame's calls on
    std::uint32_t gain; // 10000 = 100 %
};

// False, with `error` saying why, when the file cannot be read.
bool ReadGainChanges(const std::string& eventsPath, std::vector<GainChange>& changes,
                     std::string& error);

// "30 %", or "100 %, then 30 % from frame 120, ..." where the gain changed.
std::string GainText(const std::vector<GainChange>& changes);

} // namespace hsim
