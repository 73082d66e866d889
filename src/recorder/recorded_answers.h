// What a recording keeps of one frame: the frame time, the host's answers to
// every slot the plug-in asked (the run test, the aircraft check and look-up,
// and each flight value of the one table that a host slot or message gives),
// the host's callbacks since the frame before, and the stick's answers that
// steer the plug-in. Each answer is kept as its bit pattern, so that NaN, -0
// and denormals come back exactly.
#pragma once

#include "host/flight_values.h"

#include <array>
#include <cstdint>

// The answers in the order of their columns: the recorder's own first, then
// the flight values the host gives, in the table's order.
struct AnswerColumn {
    const char* column;
    FlightValueType type;
    int slot;    // the host slot that gives it
    int element; // of the slot's array
};

inline constexpr AnswerColumn kOwnAnswerColumns[] = {
    {"frame_time", FlightValueType::Float, -1, 0},
    {"situation_active", FlightValueType::Int32, host_slot::kIsSituationActive, 0},
    {"paused", FlightValueType::Int32, host_slot::kIsPaused, 0},
    {"check", FlightValueType::Int32, host_slot::kCheckObject, 0},
    {"user_aircraft", FlightValueType::Int32, host_slot::kGetUserAircraft, 0},
    {"aircraft", FlightValueType::Text, host_slot::kGetObjectName, 0},
};

constexpr int CountHostFlightValues() {
    int count = 0;
    for (const FlightValue& value : kFlightValues) {
        count += GivenByTheHost(value) ? 1 : 0;
    }
    return count;
}

inline constexpr int kOwnAnswerCount = static_cast<int>(std::size(kOwnAnswerColumns));
inline constexpr int kAnswerCount = kOwnAnswerCount + CountHostFlightValues();

constexpr std::array<AnswerColumn, kAnswerCount> MakeAnswerColumns() {
    std::array<AnswerColumn, kAnswerCount> columns{};
    int next = 0;
    for (const AnswerColumn& own : kOwnAnswerColumns) {
        columns[next++] = own;
    }
    for (const FlightValue& value : kFlightValues) {
        if (GivenByTheHost(value)) {
            columns[next++] = {value.column, value.type, value.source.slot, value.source.element};
        }
    }
    return columns;
}

inline constexpr std::array<AnswerColumn, kAnswerCount> kAnswerColumns = MakeAnswerColumns();

// The answer that a slot (and element of its array) gives; -1 for none.
constexpr int AnswerOf(int slot, int element = 0) {
    for (int i = 0; i < kAnswerCount; ++i) {
        if (kAnswerColumns[i].slot == slot && kAnswerColumns[i].element == element) {
            return i;
        }
    }
    return -1;
}

inline constexpr int kFrameTimeAnswer = 0;
inline constexpr int kAircraftAnswer = AnswerOf(host_slot::kGetObjectName);
static_assert(AnswerOf(host_slot::kGetObjectOrientation, 2) > 0, "the roll is recorded");
static_assert(AnswerOf(host_slot::kSendMessage) > 0, "the flaps are recorded");
static_assert(kAnswerCount <= 32, "one bit per answer in a word");

// The host's name of an aircraft as it wrote it, up to its terminator.
inline constexpr int kRecordedNameSize = 64;
struct RecordedName {
    char bytes[kRecordedNameSize];
    int length;
};

struct HostAnswers {
    std::uint64_t bits[kAnswerCount]; // a float's or an integer's in the low 32
    RecordedName aircraft;
};

enum class HostEvent : unsigned char { EndSituation, StartSituation };

struct DeviceRefusalNote {
    bool start; // false: a creation
    int effect; // 1 to 13, in the creation order
    std::uint32_t result;
};

inline constexpr int kMaxEventsPerFrame = 32;
inline constexpr int kMaxRefusalsPerFrame = 32;

// One frame as it runs: the answers asked (a bit per answer), the events
// before it, the force-feedback poll and the refusals.
struct FrameNotes {
    HostAnswers answers;
    std::uint32_t asked;
    int eventCount;
    HostEvent events[kMaxEventsPerFrame];
    bool polled;
    std::uint32_t pollResult;
    std::uint32_t pollState;
    int refusalCount;
    DeviceRefusalNote refusals[kMaxRefusalsPerFrame];
};
