#include "recorder/host_answer_taps.h"

#include "host/host_api.h"

#include <cstring>

FrameNotes* g_pTappedFrame = nullptr;

namespace {

using namespace host_slot;

// The host's own functions of the tapped slots, as the table held them.
HostApiFunction g_HostFunctions[kHostApiSlotCount];

template <typename Fn>
Fn HostFunction(int slot) {
    return reinterpret_cast<Fn>(g_HostFunctions[slot]);
}

template <int Answer>
void Note(std::uint64_t bits) {
    static_assert(Answer >= 0, "every tapped slot has its answer");
    g_pTappedFrame->answers.bits[Answer] = bits;
    g_pTappedFrame->asked |= 1u << Answer;
}

std::uint64_t BitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t BitsOf(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

template <int Slot>
int __cdecl TapNoArguments() {
    const auto fn = HostFunction<IsSituationActiveFn>(Slot);
    const int answer = fn ? fn() : 0;
    Note<AnswerOf(Slot)>(BitsOf(static_cast<std::int32_t>(answer)));
    return answer;
}

template <int Slot>
int __cdecl TapReference(HostObjectRef* ref) {
    const auto fn = HostFunction<CheckObjectFn>(Slot);
    const int answer = fn ? fn(ref) : 0;
    Note<AnswerOf(Slot)>(BitsOf(static_cast<std::int32_t>(answer)));
    return answer;
}

template <int Slot, typename Value>
void __cdecl TapValue(HostObjectRef* ref, Value* value) {
    using Fn = void(__cdecl*)(HostObjectRef*, Value*);
    if (const auto fn = HostFunction<Fn>(Slot)) {
        fn(ref, value);
    }
    Note<AnswerOf(Slot)>(BitsOf(*value));
}

void __cdecl TapOrientation(HostObjectRef* ref, double* orientation) {
    if (const auto fn = HostFunction<GetObjectOrientationFn>(kGetObjectOrientation)) {
        fn(ref, orientation);
    }
    Note<AnswerOf(kGetObjectOrientation, 0)>(BitsOf(orientation[0]));
    Note<AnswerOf(kGetObjectOrientation, 1)>(BitsOf(orientation[1]));
    Note<AnswerOf(kGetObjectOrientation, 2)>(BitsOf(orientation[2]));
}

void __cdecl TapObjectName(HostObjectRef* ref, char* name, int size) {
    if (const auto fn = HostFunction<GetObjectNameFn>(kGetObjectName)) {
        fn(ref, name, size);
    }
    RecordedName& recorded = g_pTappedFrame->answers.aircraft;
    const int room = size < kRecordedNameSize ? (size < 0 ? 0 : size) : kRecordedNameSize;
    recorded.length = 0;
    while (recorded.length < room && name[recorded.length] != '\0') {
        ++recorded.length;
    }
    std::memcpy(recorded.bytes, name, static_cast<std::size_t>(recorded.length));
    g_pTappedFrame->asked |= 1u << kAircraftAnswer;
}

int __cdecl TapSendMessage(HostMessage* message) {
    const auto fn = HostFunction<SendMessageFn>(kSendMessage);
    const int result = fn ? fn(message) : 0;
    // The plug-in sends one request, the flaps'.
    if (message->dwItem == FourCC("flap")) {
        Note<AnswerOf(kSendMessage)>(BitsOf(message->lAnswer));
    }
    return result;
}

int __cdecl TapGroundType(void* position) {
    const auto fn = HostFunction<GetGroundTypeFn>(kGetGroundType);
    const int answer = fn ? fn(position) : 0;
    Note<AnswerOf(kGetGroundType)>(BitsOf(static_cast<std::int32_t>(answer)));
    return answer;
}

struct Tap {
    int slot;
    HostApiFunction function;
};

template <typename Fn>
HostApiFunction AsEntry(Fn fn) {
    return reinterpret_cast<HostApiFunction>(fn);
}

const Tap kTaps[] = {
    {kIsSituationActive, AsEntry(&TapNoArguments<kIsSituationActive>)},
    {kIsPaused, AsEntry(&TapNoArguments<kIsPaused>)},
    {kCheckObject, AsEntry(&TapReference<kCheckObject>)},
    {kGetUserAircraft, AsEntry(&TapReference<kGetUserAircraft>)},
    {kGetObjectName, AsEntry(&TapObjectName)},
    {kGetObjectOrientation, AsEntry(&TapOrientation)},
    {kGetObjectSpeed, AsEntry(&TapValue<kGetObjectSpeed, float>)},
    {kGetObjectVerticalSpeed, AsEntry(&TapValue<kGetObjectVerticalSpeed, float>)},
    {kGetOnGround, AsEntry(&TapValue<kGetOnGround, std::int32_t>)},
    {kIsGearUp, AsEntry(&TapValue<kIsGearUp, std::int32_t>)},
    {kIsGearDown, AsEntry(&TapValue<kIsGearDown, std::int32_t>)},
    {kSendMessage, AsEntry(&TapSendMessage)},
    {kGetGroundType, AsEntry(&TapGroundType)},
};

} // namespace

void InstallHostAnswerTaps() {
    for (const Tap& tap : kTaps) {
        g_HostFunctions[tap.slot] = g_HostApiTable.pfn[tap.slot];
        g_HostApiTable.pfn[tap.slot] = tap.function;
    }
}

void RemoveHostAnswerTaps() {
    for (const Tap& tap : kTaps) {
        g_HostApiTable.pfn[tap.slot] = g_HostFunctions[tap.slot];
    }
}
