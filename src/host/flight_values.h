// The values of one frame of a flight, as flight files and recordings carry
// them: per value its column, how it is stored, its value before any frame
// gives one, its unit and where the host gives it. Plain data: the replay
// tool reads and writes its files from this table, and so can the plug-in.
#pragma once

#include "host/host_api.h"

#include <cstdint>
#include <iterator>

// Also each value's index in kFlightValues: the order of the columns.
enum class FlightValueId : int {
    Time,
    AirSpeed,
    VerticalSpeed,
    Pitch,
    Heading,
    Roll,
    OnGround,
    GearUp,
    GearDown,
    Flaps,
    GroundType,
    Event,
    Phase,
};
inline constexpr int kFlightValueCount = 13;

enum class FlightValueType : unsigned char {
    Double,
    Float,
    Int32,
    EventNames, // the host's events in this frame, by name
    Text,
};

enum class HostSourceKind : unsigned char {
    FrameTimes, // the sum of the frame times the host hands to DLLIdle
    Slot,       // what a host slot writes (`element` of an array)
    Message,    // the answer to a HostSendMessage request for `item`
    Events,     // pause (slot 321), the situation callbacks, a lost aircraft (slot 117)
    None,       // the flight's own: no host gives it
};

struct HostSource {
    HostSourceKind kind = HostSourceKind::None;
    int slot = -1;
    int element = 0;
    std::uint32_t item = 0;
};

constexpr HostSource FromSlot(int slot, int element = 0) {
    return {HostSourceKind::Slot, slot, element, 0};
}

constexpr HostSource FromMessage(const char (&item)[5]) {
    return {HostSourceKind::Message, host_slot::kSendMessage, 0, FourCC(item)};
}

struct FlightValue {
    FlightValueId id;
    const char* column; // in flight files and traces
    FlightValueType type;
    double defaultValue; // before any frame gives one; exact in every type
    const char* unit;    // empty: a flag, a position or a kind
    HostSource source;
};

// clang-format off
inline constexpr FlightValue kFlightValues[] = {
    {FlightValueId::Time,          "time",           FlightValueType::Double,     0, "s",
     {HostSourceKind::FrameTimes}},
    {FlightValueId::AirSpeed,      "air_speed",      FlightValueType::Float,      0, "km/h",
     FromSlot(host_slot::kGetObjectSpeed)},
    {FlightValueId::VerticalSpeed, "vertical_speed", FlightValueType::Float,      0, "m/s",
     FromSlot(host_slot::kGetObjectVerticalSpeed)},
    {FlightValueId::Pitch,         "pitch",          FlightValueType::Double,     0, "rad",
     FromSlot(host_slot::kGetObjectOrientation, 0)},
    {FlightValueId::Heading,       "heading",        FlightValueType::Double,     0, "rad",
     FromSlot(host_slot::kGetObjectOrientation, 1)},
    {FlightValueId::Roll,          "roll",           FlightValueType::Double,     0, "rad",
     FromSlot(host_slot::kGetObjectOrientation, 2)},
    {FlightValueId::OnGround,      "on_ground",      FlightValueType::Int32,      1, "",
     FromSlot(host_slot::kGetOnGround)},
    {FlightValueId::GearUp,        "gear_up",        FlightValueType::Int32,      0, "",
     FromSlot(host_slot::kIsGearUp)},
    {FlightValueId::GearDown,      "gear_down",      FlightValueType::Int32,      1, "",
     FromSlot(host_slot::kIsGearDown)},
    {FlightValueId::Flaps,         "flaps",          FlightValueType::Int32,      0, "",
     FromMessage("flap")},
    {FlightValueId::GroundType,    "ground",         FlightValueType::Int32,      0, "",
     FromSlot(host_slot::kGetGroundType)},
    {FlightValueId::Event,         "event",          FlightValueType::EventNames, 0, "",
     {HostSourceKind::Events}},
    {FlightValueId::Phase,         "phase",          FlightValueType::Text,       0, "",
     {HostSourceKind::None}},
};
// clang-format on

constexpr const FlightValue& FlightValueOf(FlightValueId id) {
    return kFlightValues[static_cast<int>(id)];
}

// The values a host slot or message answers: what a recording keeps of each frame.
constexpr bool GivenByTheHost(const FlightValue& value) {
    return value.source.kind == HostSourceKind::Slot ||
           value.source.kind == HostSourceKind::Message;
}

constexpr bool EveryFlightValueInItsPlace() {
    for (int i = 0; i < kFlightValueCount; ++i) {
        if (static_cast<int>(kFlightValues[i].id) != i) {
            return false;
        }
    }
    return true;
}
constexpr bool ColumnsEqual(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// A file names each value by its column: no two may share one.
constexpr bool EveryColumnNamedOnce() {
    for (int i = 0; i < kFlightValueCount; ++i) {
        for (int j = i + 1; j < kFlightValueCount; ++j) {
            if (ColumnsEqual(kFlightValues[i].column, kFlightValues[j].column)) {
                return false;
            }
        }
    }
    return true;
}

static_assert(std::size(kFlightValues) == kFlightValueCount, "one row per flight value");
static_assert(EveryFlightValueInItsPlace(), "each row at its value's index");
static_assert(EveryColumnNamedOnce(), "each column name once");
