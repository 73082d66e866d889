// What a replay saw, frame by frame: each effect's state on the simulated
// joystick, every device call, the messages the plug-in showed and its log.
#pragma once

// Effects are numbered by the plug-in's roster (kEffectRoster).
#include "engine/effect_roster.h"
#include "shared/bounded_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hsim {

struct FrameRecord {
    std::uint16_t playing = 0; // bit i: effect i plays
    std::int32_t magnitude[kEffectCount] = {};
    bool Plays(int effect) const { return (playing >> effect & 1u) != 0; }
};

// The calls that change what an effect plays, told apart for the report.
enum class CallKind : std::uint8_t {
    Other,
    CreateDevice,
    CreateEffect,
    SetParameters,
    Start,
    Stop,
    Command, // SendForceFeedbackCommand
    SetGain, // SetProperty of DIPROP_FFGAIN: `value` is the gain (10000 = 100 %)
};

// The stage of the calls that DLLEndSituation makes.
inline constexpr char kEndSituationStage[] = "end-situation";

// Calls before the first frame (DLLInit) have frame 0; frame n is the n-th
// DLLIdle (1-based, the n-th row of the trace). A record is made for every
// call and copied to each sink: its texts are the program's own names
// (stage, method, effect), which live as long as it, and bounded text held
// in place, so that neither allocates.
struct DeviceCallRecord {
    // "0x80040201 DIERR_NOTEXCLUSIVEACQUIRED", the longest result there is.
    static constexpr std::size_t kResultChars = 48;
    // A created condition effect with every number at its longest takes 144.
    static constexpr std::size_t kDetailsChars = 160;

    std::size_t frame;
    std::string_view stage;   // "init", "frame", "end-situation", "kill"
    std::string_view method;  // e.g. "IDirectInputEffect::SetParameters"
    std::uint32_t object = 0; // the simulator's number for the object called
    std::string_view effect;  // the effect's roster name, when the call concerns one
    // The HRESULT in hex and its name (AddRef, Release: the count).
    BoundedText<kResultChars> result;
    BoundedText<kDetailsChars> details; // what was asked: flags, parameters

    // The same call in numbers, for the report.
    CallKind kind = CallKind::Other;
    int effectIndex = -1;       // into kEffectRoster, or -1
    std::int32_t code = 0;      // the HRESULT
    std::uint32_t flags = 0;    // SetParameters: the DIEP flags; CreateEffect: all of them
    std::uint32_t value = 0;    // Start: the iterations; Command: the command; SetGain: the gain
    std::uint32_t duration = 0; // CreateEffect, SetParameters: as given (microseconds)
    std::uint32_t startDelay = 0;
};

struct MessageRecord {
    std::size_t frame;
    std::string text;
    int seconds;
};

struct FlightRecord {
    std::string flightName;
    std::string aircraft;
    std::string stick;
    std::string iniName;
    // The aircraft's section as the INI file writes it (the host's name
    // matches it whatever the case); empty when the file has none.
    std::string iniSection;
    std::vector<FrameRecord> frames;
    std::vector<DeviceCallRecord> calls;
    std::vector<MessageRecord> messages;
    std::string log; // the plug-in's log file as it left it
};

} // namespace hsim
