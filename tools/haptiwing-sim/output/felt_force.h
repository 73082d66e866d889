// A level as the hand feels it: the magnitude the plug-in sent, as a share of
// full force (DirectInput's 10000), scaled by the device gain the plug-in set.
// The device gives no more than full force: a share past 100 % clips.
#pragma once

#include <cstdint>

namespace hsim {

// DirectInput's full scale, of a magnitude and of the device gain alike.
inline constexpr double kFullScale = 10000.0;
// A device whose gain was never set plays at full gain.
inline constexpr std::uint32_t kDefaultDeviceGain = 10000;
inline constexpr double kFullForceShare = 100.0;

// The gain as a share of full scale: the same for every level while the gain
// stays, so worked out once per gain by whoever scales many levels.
inline double GainShare(std::uint32_t gain) {
    return gain / kFullScale;
}

inline double FeltShareAt(double magnitude, double gainShare) {
    return magnitude / kFullScale * gainShare * kFullForceShare;
}

inline double FeltShare(double magnitude, std::uint32_t gain) {
    return FeltShareAt(magnitude, GainShare(gain));
}

inline bool Clips(double share) {
    return share > kFullForceShare || share < -kFullForceShare;
}

} // namespace hsim
