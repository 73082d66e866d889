#include "recorder/host_answer_taps.h"

#include "host/host_api.h"

#include <bit>
#include <cstring>

FrameNotes g_TappedFrame = {};

namespace {

using namespace host_slot;

// The host's own functions of the tapped slots, as the table held them (an
// empty slot as null), and what each tap calls: the host's function, or for
// an empty slot one that answers as the plug-in's wrapper would (0, nothing
// written), so that a tap calls without a test.
HostApiFunction g_HostFunctions[kHostApiSlotCount];
HostApiFunction g_Calls[kHostApiSlotCount];

template <typename Fn>
Fn HostFunction(int slot) {
    // Called through a register: GCC would otherwise call through the array's
    // word itself, which the frame benchmark under Wine timed at twice the
    // cost (150 against 78 ns a recorded frame; why was not traced).
    HostApiFunction fn = g_Calls[slot];
    asm("" : "+r"(fn));
    return reinterpret_cast<Fn>(fn);
}

// An answer's bits, as the host gave them: a 32-bit value into the low half of
// its word (the high half stays 0 for the load), a double whole.
template <int Answer, typename Value>
void Note(Value value) {
    static_assert(Answer >= 0, "every tapped slot has its answer");
    static_assert(sizeof value == 4 || sizeof value == 8, "a float, a double or a 32-bit integer");
    static_assert(std::endian::native == std::endian::little, "the low half comes first");
    std::memcpy(&g_TappedFrame.answers.bits[Answer], &value, sizeof value);
    g_TappedFrame.asked |= 1u << Answer;
}

template <int Slot>
int __cdecl TapNoArguments() {
    const int answer = HostFunction<IsSituationActiveFn>(Slot)();
    Note<AnswerOf(Slot)>(static_cast<std::int32_t>(answer));
    return answer;
}

template <int Slot>
int __cdecl TapReference(HostObjectRef* ref) {
    const int answer = HostFunction<CheckObjectFn>(Slot)(ref);
    Note<AnswerOf(Slot)>(static_cast<std::int32_t>(answer));
    return answer;
}

template <int Slot, typename Value>
void __cdecl TapValue(HostObjectRef* ref, Value* value) {
    using Fn = void(__cdecl*)(HostObjectRef*, Value*);
    HostFunction<Fn>(Slot)(ref, value);
    Note<AnswerOf(Slot)>(*value);
}

void __cdecl TapOrientation(HostObjectRef* ref, double* orientation) {
    HostFunction<GetObjectOrientationFn>(kGetObjectOrientation)(ref, orientation);
    Note<AnswerOf(kGetObjectOrientation, 0)>(orientation[0]);
    Note<AnswerOf(kGetObjectOrientation, 1)>(orientation[1]);
    Note<AnswerOf(kGetObjectOrientation, 2)>(orientation[2]);
}

void __cdecl TapObjectName(HostObjectRef* ref, char* name, int size) {
    HostFunction<GetObjectNameFn>(kGetObjectName)(ref, name, size);
    RecordedName& recorded = g_TappedFrame.answers.aircraft;
    const int room = size < kRecordedNameSize ? (size < 0 ? 0 : size) : kRecordedNameSize;
    recorded.length = 0;
    while (recorded.length < room && name[recorded.length] != '\0') {
        ++recorded.length;
    }
    std::memcpy(recorded.bytes, name, static_cast<std::size_t>(recorded.length));
    g_TappedFrame.asked |= 1u << kAircraftAnswer;
}

int __cdecl TapSendMessage(HostMessage* message) {
    const int result = HostFunction<SendMessageFn>(kSendMessage)(message);
    // The plug-in sends one request, the flaps'.
    if (message->dwItem == FourCC("flap")) {
        Note<AnswerOf(kSendMessage)>(message->lAnswer);
    }
    return result;
}

int __cdecl TapGroundType(void* position) {
    const int answer = HostFunction<GetGroundTypeFn>(kGetGroundType)(position);
    Note<AnswerOf(kGetGroundType)>(static_cast<std::int32_t>(answer));
    return answer;
}

// The answers of an empty slot, each of its slot's signature.
int __cdecl NoAnswer() {
    return 0;
}
template <typename Argument>
int __cdecl NoAnswerFor(Argument*) {
    return 0;
}
template <typename Value>
void __cdecl NothingWritten(HostObjectRef*, Value*) {}
void __cdecl NoNameWritten(HostObjectRef*, char*, int) {}

struct Tap {
    int slot;
    HostApiFunction function;
    HostApiFunction empty; // called for the slot the host left empty
};

template <typename Fn>
HostApiFunction AsEntry(Fn fn) {
    return reinterpret_cast<HostApiFunction>(fn);
}

const Tap kTaps[] = {
    {kIsSituationActive, AsEntry(&TapNoArguments<kIsSituationActive>), AsEntry(&NoAnswer)},
    {kIsPaused, AsEntry(&TapNoArguments<kIsPaused>), AsEntry(&NoAnswer)},
    {kCheckObject, AsEntry(&TapReference<kCheckObject>), AsEntry(&NoAnswerFor<HostObjectRef>)},
    {kGetUserAircraft, AsEntry(&TapReference<kGetUserAircraft>),
     AsEntry(&NoAnswerFor<HostObjectRef>)},
    {kGetObjectName, AsEntry(&TapObjectName), AsEntry(&NoNameWritten)},
    {kGetObjectOrientation, AsEntry(&TapOrientation), AsEntry(&NothingWritten<double>)},
    {kGetObjectSpeed, AsEntry(&TapValue<kGetObjectSpeed, float>), AsEntry(&NothingWritten<float>)},
    {kGetObjectVerticalSpeed, AsEntry(&TapValue<kGetObjectVerticalSpeed, float>),
     AsEntry(&NothingWritten<float>)},
    {kGetOnGround, AsEntry(&TapValue<kGetOnGround, std::int32_t>),
     AsEntry(&NothingWritten<std::int32_t>)},
    {kIsGearUp, AsEntry(&TapValue<kIsGearUp, std::int32_t>),
     AsEntry(&NothingWritten<std::int32_t>)},
    {kIsGearDown, AsEntry(&TapValue<kIsGearDown, std::int32_t>),
     AsEntry(&NothingWritten<std::int32_t>)},
    {kSendMessage, AsEntry(&TapSendMessage), AsEntry(&NoAnswerFor<HostMessage>)},
    {kGetGroundType, AsEntry(&TapGroundType), AsEntry(&NoAnswerFor<void>)},
};

} // namespace

void InstallHostAnswerTaps() {
    for (const Tap& tap : kTaps) {
        const HostApiFunction host = g_HostApiTable.pfn[tap.slot];
        g_HostFunctions[tap.slot] = host;
        g_Calls[tap.slot] = host != nullptr ? host : tap.empty;
        g_HostApiTable.pfn[tap.slot] = tap.function;
    }
}

void RemoveHostAnswerTaps() {
    for (const Tap& tap : kTaps) {
        g_HostApiTable.pfn[tap.slot] = g_HostFunctions[tap.slot];
    }
}
