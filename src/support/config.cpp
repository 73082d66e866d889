#include "support/config.h"

#include "host/flight_records.h"
#include "host/host_api.h"
#include "support/config_rules.h"
#include "support/log_file.h"
#include "support/log_lines.h"
#include "support/plugin_state.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

GlobalOptions g_GlobalOptions = {0, 1, 0, 0, kDefaultRecordingsKept};
AircraftProfile g_AircraftProfile;
BOOL g_bAircraftSectionFound = FALSE;

namespace {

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

// Loads the six keys of the aircraft's section; the result is how many of
// them were missing or held their default value.
int ReadAircraftSection(const char* section) {
    const AircraftValues values = ReadIniKeys(kAircraftKeys, [&](const char* key, UINT fallback) {
        return ReadIniValue(section, key, fallback);
    });
    ApplyAircraftValues(values, g_AircraftProfile);
    return CountDefaults(values);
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
    g_GlobalOptions = OptionsFrom(ReadIniKeys(kOptionKeys, [](const char* key, UINT fallback) {
        return ReadIniValue(kOptionsSection, key, fallback);
    }));
}

void GetCurrentPlane() {
    ResetFlightRecords();
    std::memset(&g_AircraftProfile, 0, sizeof g_AircraftProfile);
    char* const name = g_AircraftProfile.szAircraftName;
    g_bAircraftSectionFound = TRUE;

    if (HostGetUserAircraft(&g_UserAircraft) == 0) {
        LogWrite(kLogPlaneFound);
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

    if (CountsAsMissing(defaults)) {
        g_bAircraftSectionFound = FALSE;
        char message[kMessageSize];
        std::snprintf(message, sizeof message,
                      "Plane [%s] not found in HAPTIWING.INI, you could add it !", name);
        HostShowMessage(message, kMessageSeconds);
        LogWrite(message);
        LogWrite(kLogPlaneNotFound);
        LogWrite(name);
        return;
    }
    LogWrite(kLogPlaneFound);
    LogWrite(name);
}
