// The plug-in's configuration, read from the INI file with
// GetPrivateProfileIntA: the options that apply to everything, read once at
// DLLInit, and the user aircraft's profile, read from the section named after
// the aircraft whenever the plug-in (re)learns which aircraft the user flies.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// How many recordings of flights are kept when the file does not say.
constexpr UINT kDefaultRecordingsKept = 20;

// The options section, "Haptiwing options".
struct GlobalOptions {
    std::int32_t UseJoystickState;   // as read; 0 at load
    std::int32_t UseBuffetingEffect; // as read; 1 at load
    DWORD JoystickGain;              // DirectInput gain units, 1000..10000; 0 at load
    UINT RecordFlights;              // nonzero: record each load's flight; 0 at load
    UINT RecordFlightsKeep;          // recordings kept, at least 1; 20 at load
};

constexpr int kAircraftNameSize = 64;

// The user aircraft's settings, rebuilt from zero by each GetCurrentPlane.
struct AircraftProfile {
    // The name as the host writes it. A host may fill all 64 bytes without a
    // terminator, so the last byte is always set to NUL: this is a string of
    // at most 63 characters.
    char szAircraftName[kAircraftNameSize];
    std::int32_t LowestSpeed;      // scaled "LowestSpeed"; -1 when not set
    std::int32_t LowestFlapSpeed;  // scaled "LowestFlapSpeed"; -1 when not set
    std::int32_t HighestSpeed;     // scaled "HighestSpeed"
    float SpringScale;             // 8000 / HighestSpeed (infinite for 0)
    float RollScale;               // "AccelerationRollFactor" x 900
    float PitchScale;              // "AccelerationPitchFactor" x 1100
    std::int32_t FlapsPositionNbr; // "FlapsPositionNbr" as read
    std::int32_t StallSpeed;       // buffet threshold; LowestSpeed here, moved with the flaps
};

extern GlobalOptions g_GlobalOptions;
extern AircraftProfile g_AircraftProfile;
// Whether the last GetCurrentPlane counted the aircraft's section as found (1
// also when the host gave no aircraft); 0 before the first.
extern BOOL g_bAircraftSectionFound;

// Reads the options section into g_GlobalOptions. Writes no log line.
void ReadGlobalOptions();

// Asks the host for the user aircraft and its name, resets the flight records
// and loads the aircraft's section into g_AircraftProfile; an aircraft whose
// section is missing (five or more keys at their defaults) is reported on
// screen and in the log. Clears g_bSituationReady when the host gave an
// aircraft.
void GetCurrentPlane();
