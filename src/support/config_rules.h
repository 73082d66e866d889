// What the values read from the INI file become: the keys with their
// defaults, the gain's limits, the speed scaling, the scales, the count of
// defaults and the found/not-found decision. Pure functions, used by the
// plug-in's configuration and by the replay tool's check-ini.
#pragma once

#include "support/config.h"

#include <cstdint>
#include <limits>

inline constexpr char kOptionsSection[] = "Haptiwing options";

// The options section's values as GetPrivateProfileIntA hands them back.
struct OptionValues {
    UINT UseJoystickState;
    UINT UseBuffetingEffect;
    UINT GlobalJoystickGain;
    UINT RecordFlights;
    UINT RecordFlightsKeep;
};

// An aircraft section's values as GetPrivateProfileIntA hands them back.
struct AircraftValues {
    UINT LowestSpeed;
    UINT LowestFlapSpeed;
    UINT HighestSpeed;
    UINT AccelerationRollFactor;
    UINT AccelerationPitchFactor;
    UINT FlapsPositionNbr;
};

template <typename Values>
struct IniKey {
    const char* name;
    UINT Values::*value;
    UINT defaultValue;
};

// In the order they are read.
inline constexpr IniKey<OptionValues> kOptionKeys[] = {
    {"UseJoystickState", &OptionValues::UseJoystickState, 0},
    {"UseBuffetingEffect", &OptionValues::UseBuffetingEffect, 1},
    {"GlobalJoystickGain", &OptionValues::GlobalJoystickGain, 10},
    {"RecordFlights", &OptionValues::RecordFlights, 0},
    {"RecordFlightsKeep", &OptionValues::RecordFlightsKeep, kDefaultRecordingsKept},
};
inline constexpr IniKey<AircraftValues> kAircraftKeys[] = {
    {"LowestSpeed", &AircraftValues::LowestSpeed, 0},
    {"LowestFlapSpeed", &AircraftValues::LowestFlapSpeed, 0},
    {"HighestSpeed", &AircraftValues::HighestSpeed, 500},
    {"AccelerationRollFactor", &AircraftValues::AccelerationRollFactor, 9},
    {"AccelerationPitchFactor", &AircraftValues::AccelerationPitchFactor, 9},
    {"FlapsPositionNbr", &AircraftValues::FlapsPositionNbr, 1},
};

inline constexpr UINT kLowestGain = 1;
inline constexpr UINT kHighestGain = 10;
inline constexpr DWORD kGainUnit = 1000; // DirectInput units per step of the file's gain
inline constexpr float kSpeedScale = 1.8f;
inline constexpr double kSpringScaleSpan = 8000.0;
inline constexpr double kRollScalePerFactor = 900.0;
inline constexpr double kPitchScalePerFactor = 1100.0;
inline constexpr std::int32_t kSpeedNotSet = -1;
// A section with this many keys missing or at their defaults counts as absent.
inline constexpr int kDefaultsOfAMissingSection = 5;

// Reads every key of `keys` with `read(name, default)`, in order.
template <typename Values, std::size_t N, typename Read>
Values ReadIniKeys(const IniKey<Values> (&keys)[N], Read read) {
    Values values{};
    for (const IniKey<Values>& key : keys) {
        values.*key.value = read(key.name, key.defaultValue);
    }
    return values;
}

// A count of 0 would remove the recording about to start: at least one stays.
inline UINT RecordingsKeptFor(UINT value) {
    return value == 0 ? 1 : value;
}

// 0 counts as 1 and anything above 10 as 10; each step is 1000 units.
inline DWORD JoystickGainFor(UINT value) {
    const UINT limited = value > kHighestGain ? kHighestGain : value == 0 ? kLowestGain : value;
    return limited * kGainUnit;
}

inline GlobalOptions OptionsFrom(const OptionValues& values) {
    return {static_cast<std::int32_t>(values.UseJoystickState),
            static_cast<std::int32_t>(values.UseBuffetingEffect),
            JoystickGainFor(values.GlobalJoystickGain), values.RecordFlights,
            RecordingsKeptFor(values.RecordFlightsKeep)};
}

// The file's speeds become the host's airspeed unit: the single-precision 1.8
// applied in double precision, truncated. A product beyond the 32-bit range
// (only from an absurd value) is held at the largest speed rather than left to
// the processor's conversion, which would make it negative.
inline std::int32_t ScaleSpeed(UINT value) {
    const double scaled = static_cast<double>(value) * static_cast<double>(kSpeedScale);
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    return scaled >= kLargest ? std::numeric_limits<std::int32_t>::max()
                              : static_cast<std::int32_t>(scaled);
}

// A speed whose value 0 means "not set".
inline std::int32_t ScaleSpeedOrNotSet(UINT value) {
    return value == 0 ? kSpeedNotSet : ScaleSpeed(value);
}

// No speed range gives an infinite scale, which the mapping turns into no
// force at all.
inline float SpringScaleFor(std::int32_t highestSpeed) {
    if (highestSpeed == 0) {
        return std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(kSpringScaleSpan / static_cast<double>(highestSpeed));
}

// Every field of the profile but the name.
inline void ApplyAircraftValues(const AircraftValues& values, AircraftProfile& profile) {
    profile.LowestSpeed = ScaleSpeedOrNotSet(values.LowestSpeed);
    profile.StallSpeed = profile.LowestSpeed;
    profile.LowestFlapSpeed = ScaleSpeedOrNotSet(values.LowestFlapSpeed);
    profile.HighestSpeed = ScaleSpeed(values.HighestSpeed);
    profile.SpringScale = SpringScaleFor(profile.HighestSpeed);
    profile.RollScale = static_cast<float>(static_cast<double>(values.AccelerationRollFactor) *
                                           kRollScalePerFactor);
    profile.PitchScale = static_cast<float>(static_cast<double>(values.AccelerationPitchFactor) *
                                            kPitchScalePerFactor);
    profile.FlapsPositionNbr = static_cast<std::int32_t>(values.FlapsPositionNbr);
}

// How many keys were missing or held their default value.
inline int CountDefaults(const AircraftValues& values) {
    int defaults = 0;
    for (const IniKey<AircraftValues>& key : kAircraftKeys) {
        defaults += values.*key.value == key.defaultValue;
    }
    return defaults;
}

inline bool CountsAsMissing(int defaults) {
    return defaults >= kDefaultsOfAMissingSection;
}
