// Counts the instructions of one call by single-stepping it (the trap flag),
// split by where each instruction lies: in the plug-in's image, in this
// program (the host's slots) or elsewhere. i686 Windows (and Wine) only.
#pragma once

#include <cstdint>
#include <map>

namespace framebench {

struct StepCounts {
    std::uint64_t plugin = 0;
    std::uint64_t host = 0;
    std::uint64_t other = 0;
    // The plug-in's instructions by their offset in its image.
    std::map<std::uint32_t, std::uint64_t> pluginOffsets;
};

// Steps idle(frameTime); `pluginCode` is any address inside the plug-in.
StepCounts StepIdle(void(__cdecl* idle)(float), float frameTime, const void* pluginCode);

} // namespace framebench
