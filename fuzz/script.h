// A fuzz input as a script: what the host, the joystick and the INI file are
// at load, then the host's calls in order with what it reports in between.
// One script is one load of the plug-in (one session).
#pragma once

#include "sim/dinput/simdi.h"
#include "sim/host/flight_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

// One line of the INI file. Names and keys are picked from the ones the
// plug-in reads (or given verbatim), so that mutations stay meaningful.
struct IniLine {
    enum Kind : std::uint8_t { kSection, kKey, kRaw, kKindCount };
    Kind kind = kRaw;
    // kSection: an index into kSectionNames, past its end `text` itself;
    // kKey: likewise into kKeyNames.
    std::uint8_t name = 0;
    std::string text;  // a custom name, or the whole line for kRaw
    std::string value; // kKey: the text after '='
    enum Spacing : std::uint8_t { kTight, kSpaced, kLowerCase, kSpacingCount };
    Spacing spacing = kTight;
    enum End : std::uint8_t { kCrLf, kLf, kCr, kNone, kEndCount };
    End end = kCrLf;
};

struct IniFile {
    bool present = true;
    bool byteOrderMark = false;
    std::vector<IniLine> lines;
};

extern const std::vector<std::string> kSectionNames;
extern const std::vector<std::string> kKeyNames;

// The file's bytes.
std::string RenderIni(const IniFile& ini);

// A DirectInput method made to fail, as simdi's failure API offers.
struct StickFailure {
    simdi::Method method = simdi::Method::CreateEffect;
    enum Mode : std::uint8_t { kOnce, kNth, kFrom, kAlways, kModeCount };
    Mode mode = kOnce;
    std::uint16_t nth = 0;
    HRESULT result = E_FAIL;
};

struct Setup {
    IniFile ini;
    // The working folder: its path length (0 for a short one) and whether it
    // has the Modules/Pc folder the plug-in writes into.
    std::uint16_t directoryLength = 0;
    bool modulesFolder = true;
    std::vector<simdi::Joystick> joysticks;
    std::vector<StickFailure> failures;
    // The nth nothrow allocation of the session fails; -1 for none.
    std::int32_t failingAllocation = -1;
    bool windowOpen = true;
    std::string windowTitle = "Haptiwing stand-in host";
    bool giveNoObjectRecord = false;
    standin::FlightState state;
};

// What the host reports: one field of its flight state.
enum class Field : std::uint8_t {
    SituationActive,
    Paused,
    HasUserAircraft,
    AircraftUsable,
    Pitch,
    Heading,
    Roll,
    AirSpeed,
    VerticalSpeed,
    OnGround,
    GearUp,
    GearDown,
    FlapsPosition,
    FlapsAnswered,
    GroundType,
    Count
};

struct Step {
    enum Kind : std::uint8_t {
        kInit, // DLLInitPrivate then DLLInit, when not initialised
        kKill,
        kStartSituation,
        kEndSituation,
        kInstantiate,
        kDestroyObject, // the last instantiated record, or null
        kControlCanBeUsed,
        kFrames,
        kSet,         // a flight state field
        kSwitchStick, // the actuator word the device reports from now on
        kFailStick,   // a DirectInput failure from now on
        kFailAllocation,
        kWindow, // the host's window: reopened with a title, or closed
        kAdvanceDeviceClock,
        kQueryExports, // DLLGetSDKVersion and DLLGetReferenceNumber, at any time
        kKindCount
    };
    Kind kind = kFrames;
    std::uint32_t count = 1; // kFrames: how many frames; kFailAllocation: n
    float frameTime = 1.0f / 30.0f;
    Field field = Field::AirSpeed;
    double number = 0.0;     // kSet: the value (converted to the field's type)
    std::uint32_t word = 0;  // kSwitchStick, kInstantiate (code 1), kAdvanceDeviceClock
    std::uint32_t word2 = 0; // kInstantiate (code 2)
    bool flag = false;       // kWindow: open
    std::string text;        // kWindow: the title
    StickFailure failure;    // kFailStick
};

struct Script {
    Setup setup;
    std::vector<Step> steps;
};

// Bounds that keep one input fast.
constexpr std::size_t kMaxFramesPerScript = 6000;
constexpr std::size_t kMaxSteps = 512;

} // namespace fuzzing
