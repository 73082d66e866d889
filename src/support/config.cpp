#include "support/config.h"

#include "engine/flight_records.h"
#include "host/host_api.h"
#include "support/log_file.h"
#include "support/plugin_state.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

GlobalOptions g_GlobalOptions = {0, 1, 0};
AircraftProfile g_AircraftProfile;

namespace {

constexpr const char* kOptionsSection = "Haptiwing options";
constexpr int kMessageSize = 260;
constexpr int kMessageSeconds = 3;

// Windows hands the value back as unsigned 32 bits; a negative number in the
// file arrives as a large one, and every test below is made on that.
UINT ReadIniValue(const char* section, const char* key, UINT defaultValue) {
    // An empty path would make Windows look for the bare file name in its own
    // directory: with no path there is nothing to read.
    if (g_szIniPath[0] == '\0') {
        return defaultValue;
    }
    return GetPrivateProfileIntA(section, key, static_cast<INT>(defaultValue), g_szIniPath);
}

// The file's speeds become the host's airspeed unit: the single-precision 1.8
// applied in double precision, truncated. A product beyond the 32-bit range
// (only from an absurd value) is held at the largest speed rather than left to
// the processor's conversion, which would make it negative.
std::int32_t ScaleSpeed(UINT value) {
    const double scaled = static_cast<double>(value) * static_cast<double>(1.8f);
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    return scaled >= kLargest ? std::numeric_limits<std::int32_t>::max()
                              : static_cast<std::int32_t>(scaled);
}

float SpringScaleFor(std::int32_t highestSpeed) {
    // No speed range gives an infinite scale, which the mapping turns into
    // no force at all.
    if (highestSpeed == 0) {
        return std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(8000.0 / static_cast<double>(highestSpeed));
}

// Loads the six keys of the aircraft's section; the result is how many of
// them were missing or held their default value.
int ReadAircraftSection(const char* section) {
    AircraftProfile& profile = g_AircraftProfile;
    int defaults = 0;

    const UINT lowest = ReadIniValue(section, "LowestSpeed", 0);
    defaults += lowest == 0;
    profile.LowestSpeed = lowest == 0 ? -1 : ScaleSpeed(lowest);
    profile.StallSpeed = profile.LowestSpeed;

    const UINT lowestFlap = ReadIniValue(section, "LowestFlapSpeed", 0);
    defaults += lowestFlap == 0;
    profile.LowestFlapSpeed = lowestFlap == 0 ? -1 : ScaleSpeed(lowestFlap);

    const UINT highest = ReadIniValue(section, "HighestSpeed", 500);
    defaults += highest == 500;
    profile.HighestSpeed = ScaleSpeed(highest);
    profile.SpringScale = SpringScaleFor(profile.HighestSpeed);

    const UINT roll = ReadIniValue(section, "AccelerationRollFactor", 9);
    defaults += roll == 9;
    profile.RollScale = static_cast<float>(static_cast<double>(roll) * 900.0);

    const UINT pitch = ReadIniValue(section, "AccelerationPitchFactor", 9);
    defaults += pitch == 9;
    profile.PitchScale = static_cast<float>(static_cast<double>(pitch) * 1100.0);

    const UINT flaps = ReadIniValue(section, "FlapsPositionNbr", 1);
    defaults += flaps == 1;
    profile.FlapsPositionNbr = static_cast<std::int32_t>(flaps);

    return defaults;
}

void ResetFlightRecords() {
    std::memset(&g_CurSample, 0, sizeof g_CurSample);
    std::memset(&g_PrevSample, 0, sizeof g_PrevSample);
    std::memset(&g_CurFlags, 0, sizeof g_CurFlags);
    std::memset(&g_PrevFlags, 0, sizeof g_PrevFlags);
    g_CurFlags.bGearDown = 1;
    g_PrevFlags.bGearDown = 1;
    std::memset(&g_UserAircraft, 0, sizeof g_UserAircraft);
}

} // namespace

void ReadGlobalOptions() {
    g_GlobalOptions.UseJoystickState =
        static_cast<std::int32_t>(ReadIniValue(kOptionsSection, "UseJoystickState", 0));
    g_GlobalOptions.UseBuffetingEffect =
        static_cast<std::int32_t>(ReadIniValue(kOptionsSection, "UseBuffetingEffect", 1));

    UINT gain = ReadIniValue(kOptionsSection, "GlobalJoystickGain", 10);
    if (gain > 10) {
        gain = 10;
    } else if (gain == 0) {
        gain = 1;
    }
    g_GlobalOptions.JoystickGain = gain * 1000;
}

void GetCurrentPlane() {
    ResetFlightRecords();
    std::memset(&g_AircraftProfile, 0, sizeof g_AircraftProfile);
    char* const name = g_AircraftProfile.szAircraftName;

    if (HostGetUserAircraft(&g_UserAircraft) == 0) {
        LogWrite("===== GetCurrentPlane( ) SUCCEEDED");
        LogWrite(name);
        return;
    }

    HostGetObjectName(&g_UserAircraft, name, kAircraftNameSize);
    // A host may fill the whole buffer without a terminator; the name is
    // what fits before the last byte, so it is a string wherever it is used.
    name[kAircraftNameSize - 1] = '\0';
    std::uint32_t info = 0;
    HostGetObjectInfo(&g_UserAircraft, &info);

    const int defaults = ReadAircraftSection(name);
    g_bSituationReady = FALSE;

    if (defaults >= 5) {
        char message[kMessageSize];
        std::snprintf(message, sizeof message,
                      "Plane [%s] not found in HAPTIWING.INI, you could add it !", name);
        HostShowMessage(message, kMessageSeconds);
        LogWrite(message);
        LogWrite("***** GetCurrentPlane( ) FAILED with INI file");
        LogWrite(name);
        return;
    }
    LogWrite("===== GetCurrentPlane( ) SUCCEEDED");
    LogWrite(name);
}
