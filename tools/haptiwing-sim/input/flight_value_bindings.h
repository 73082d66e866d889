// Where the tool keeps each flight value of kFlightValues (host/flight_values.h):
// its field in a FlightFrame, the stand-in host's field it is applied to, its
// decimals in trace.csv and its lane in the report. The flight files' columns,
// the trace's columns, the report's value series and the values the host is
// given each frame are all read from here; a new value is a row here, one in
// kFlightValues and its field in FlightFrame.
#pragma once

#include "host/flight_values.h"
#include "input/flight.h"
#include "sim/host/flight_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace hsim {

// A value's field in a FlightFrame, of the value's type; none for the phase,
// which a flight keeps apart (Flight::phases).
struct FrameField {
    double FlightFrame::*asDouble = nullptr;
    float FlightFrame::*asFloat = nullptr;
    std::int32_t FlightFrame::*asInt32 = nullptr;
    unsigned FlightFrame::*asEvents = nullptr;

    // Whether the frame keeps the value at all.
    constexpr bool Kept() const {
        return asDouble != nullptr || asFloat != nullptr || asInt32 != nullptr ||
               asEvents != nullptr;
    }

    // A numeric value, exactly (every float and 32-bit integer is a double).
    constexpr double Number(const FlightFrame& frame) const {
        if (asDouble != nullptr) {
            return frame.*asDouble;
        }
        if (asFloat != nullptr) {
            return frame.*asFloat;
        }
        return asInt32 != nullptr ? frame.*asInt32 : 0.0;
    }
};

constexpr FrameField Kept(double FlightFrame::*field) {
    FrameField kept;
    kept.asDouble = field;
    return kept;
}
constexpr FrameField Kept(float FlightFrame::*field) {
    FrameField kept;
    kept.asFloat = field;
    return kept;
}
constexpr FrameField Kept(std::int32_t FlightFrame::*field) {
    FrameField kept;
    kept.asInt32 = field;
    return kept;
}
constexpr FrameField Kept(unsigned FlightFrame::*field) {
    FrameField kept;
    kept.asEvents = field;
    return kept;
}
inline constexpr FrameField kNotInTheFrame{};

// The stand-in host's field that answers the value's host slot; none for a
// value the host does not answer from its state (the time is DLLIdle's
// argument, the events are applied as events, the phase is the tool's).
struct StandInField {
    float standin::FlightState::*asFloat = nullptr;
    std::int32_t standin::FlightState::*asInt32 = nullptr;
    double (standin::FlightState::*asElement)[3] = nullptr;
    int element = 0;

    void Write(standin::FlightState& state, double value) const {
        if (asFloat != nullptr) {
            state.*asFloat = static_cast<float>(value);
        }
        if (asInt32 != nullptr) {
            state.*asInt32 = static_cast<std::int32_t>(value);
        }
        if (asElement != nullptr) {
            (state.*asElement)[element] = value;
        }
    }
};

constexpr StandInField Onto(float standin::FlightState::*field) {
    StandInField onto;
    onto.asFloat = field;
    return onto;
}
constexpr StandInField Onto(std::int32_t standin::FlightState::*field) {
    StandInField onto;
    onto.asInt32 = field;
    return onto;
}
constexpr StandInField Onto(double (standin::FlightState::*field)[3], int element) {
    StandInField onto;
    onto.asElement = field;
    onto.element = element;
    return onto;
}
inline constexpr StandInField kNotOnTheHost{};

// Decimals of a decimal column in trace.csv (0 for the other columns).
inline constexpr int kNotTraced = -1;

// A lane of the report's flight value plot; its unit is the value's own.
struct ValueLane {
    const char* label; // null: not drawn
    const char* colour;
};
inline constexpr ValueLane kNotDrawn{nullptr, nullptr};

struct FlightValueBinding {
    FlightValueId id;
    FrameField frame;
    StandInField host;
    int traceDecimals;
    ValueLane lane;
};

using StandIn = standin::FlightState;

// In the order of kFlightValues.
inline constexpr FlightValueBinding kFlightValueBindings[] = {
    {FlightValueId::Time, Kept(&FlightFrame::time), kNotOnTheHost, 4, kNotDrawn},
    {FlightValueId::AirSpeed,
     Kept(&FlightFrame::airSpeed),
     Onto(&StandIn::airSpeed),
     3,
     {"air speed", "#1f77b4"}},
    {FlightValueId::VerticalSpeed,
     Kept(&FlightFrame::verticalSpeed),
     Onto(&StandIn::verticalSpeed),
     3,
     {"vertical speed", "#ff7f0e"}},
    {FlightValueId::Pitch,
     Kept(&FlightFrame::pitch),
     Onto(&StandIn::orientation, 0),
     5,
     {"pitch", "#17becf"}},
    {FlightValueId::Heading, Kept(&FlightFrame::heading), Onto(&StandIn::orientation, 1), 5,
     kNotDrawn},
    {FlightValueId::Roll,
     Kept(&FlightFrame::roll),
     Onto(&StandIn::orientation, 2),
     5,
     {"roll", "#9467bd"}},
    {FlightValueId::OnGround,
     Kept(&FlightFrame::onGround),
     Onto(&StandIn::onGround),
     0,
     {"on ground", "#8c564b"}},
    {FlightValueId::GearUp,
     Kept(&FlightFrame::gearUp),
     Onto(&StandIn::gearUp),
     0,
     {"gear up", "#e377c2"}},
    {FlightValueId::GearDown,
     Kept(&FlightFrame::gearDown),
     Onto(&StandIn::gearDown),
     0,
     {"gear down", "#e377c2"}},
    {FlightValueId::Flaps,
     Kept(&FlightFrame::flaps),
     Onto(&StandIn::flapsPosition),
     0,
     {"flaps", "#2ca02c"}},
    {FlightValueId::GroundType,
     Kept(&FlightFrame::groundType),
     Onto(&StandIn::groundType),
     0,
     {"surface kind", "#7f7f7f"}},
    {FlightValueId::Event, Kept(&FlightFrame::events), kNotOnTheHost, 0, kNotDrawn},
    {FlightValueId::Phase, kNotInTheFrame, kNotOnTheHost, kNotTraced, kNotDrawn},
};

constexpr const FlightValueBinding& BindingOf(FlightValueId id) {
    return kFlightValueBindings[static_cast<int>(id)];
}

namespace binding_checks {

constexpr bool KeptAsItsType(const FlightValue& value, const FrameField& field) {
    const int fields = (field.asDouble != nullptr) + (field.asFloat != nullptr) +
                       (field.asInt32 != nullptr) + (field.asEvents != nullptr);
    switch (value.type) {
    case FlightValueType::Double:
        return fields == 1 && field.asDouble != nullptr;
    case FlightValueType::Float:
        return fields == 1 && field.asFloat != nullptr;
    case FlightValueType::Int32:
        return fields == 1 && field.asInt32 != nullptr;
    case FlightValueType::EventNames:
        return fields == 1 && field.asEvents != nullptr;
    case FlightValueType::Text:
        return fields == 0;
    }
    return false;
}

// A value the host answers from a slot or a message has the stand-in field
// of its type behind it (an array element being the slot's element); no other.
constexpr bool AppliedAsItsSource(const FlightValue& value, const StandInField& field) {
    const bool answered =
        value.source.kind == HostSourceKind::Slot || value.source.kind == HostSourceKind::Message;
    const int fields =
        (field.asFloat != nullptr) + (field.asInt32 != nullptr) + (field.asElement != nullptr);
    if (!answered) {
        return fields == 0;
    }
    switch (value.type) {
    case FlightValueType::Double:
        return fields == 1 && field.asElement != nullptr && field.element == value.source.element;
    case FlightValueType::Float:
        return fields == 1 && field.asFloat != nullptr;
    case FlightValueType::Int32:
        return fields == 1 && field.asInt32 != nullptr;
    default:
        return false;
    }
}

constexpr bool TracedAsItsType(const FlightValue& value, int decimals) {
    switch (value.type) {
    case FlightValueType::Double:
    case FlightValueType::Float:
        return decimals >= 0 && decimals <= 9; // AppendFixed's range
    case FlightValueType::Text:
        return decimals == kNotTraced;
    default:
        return decimals == 0;
    }
}

constexpr bool DrawnAsANumber(const FlightValue& value, const ValueLane& lane) {
    const bool numeric = value.type == FlightValueType::Double ||
                         value.type == FlightValueType::Float ||
                         value.type == FlightValueType::Int32;
    return lane.label == nullptr ? lane.colour == nullptr : numeric && lane.colour != nullptr;
}

constexpr bool EveryBindingSound() {
    for (int i = 0; i < kFlightValueCount; ++i) {
        const FlightValueBinding& binding = kFlightValueBindings[i];
        const FlightValue& value = kFlightValues[i];
        if (binding.id != value.id || !KeptAsItsType(value, binding.frame) ||
            !AppliedAsItsSource(value, binding.host) ||
            !TracedAsItsType(value, binding.traceDecimals) ||
            !DrawnAsANumber(value, binding.lane)) {
            return false;
        }
    }
    return true;
}

} // namespace binding_checks

static_assert(std::size(kFlightValueBindings) == kFlightValueCount, "one binding per value");
static_assert(binding_checks::EveryBindingSound(),
              "each binding at its value's index, kept, applied, traced and drawn as its type");

// What the host answers in the frame: each value it gives from its state onto
// the stand-in host's field.
inline void ApplyValues(const FlightFrame& frame, standin::FlightState& state) {
    for (const FlightValueBinding& value : kFlightValueBindings) {
        value.host.Write(state, value.frame.Number(frame));
    }
}

// The values the report draws, in the order of their lanes.
constexpr std::size_t CountDrawnValues() {
    std::size_t count = 0;
    for (const FlightValueBinding& binding : kFlightValueBindings) {
        count += binding.lane.label != nullptr ? 1 : 0;
    }
    return count;
}
inline constexpr std::size_t kDrawnValueCount = CountDrawnValues();

constexpr std::array<FlightValueId, kDrawnValueCount> DrawnValues() {
    std::array<FlightValueId, kDrawnValueCount> drawn{};
    std::size_t next = 0;
    for (const FlightValueBinding& binding : kFlightValueBindings) {
        if (binding.lane.label != nullptr) {
            drawn[next++] = binding.id;
        }
    }
    return drawn;
}
inline constexpr std::array<FlightValueId, kDrawnValueCount> kDrawnValues = DrawnValues();

} // namespace hsim
