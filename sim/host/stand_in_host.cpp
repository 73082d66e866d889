/*
 * Answers the plug-in's calls through a table of plain functions that reach their data through one
 * global pointer to the current host. The constructor first fills every slot with a function that
 * records an unexpected call, then puts real answers over the slots in use. Each answer counts its
 * call, then reads the host's FlightState or adds to its records. Hosts nest: each remembers the
 * one before it and restores it on destruction, so they must be destroyed in reverse order of
 * construction.
 */
#include "sim/host/stand_in_host.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace standin {

namespace {

StandInHost* g_current = nullptr;

// Needs a live host. UnexpectedSlot tests g_current itself and so also tolerates a call when there
// is none.
StandInHost& Host() {
    return *g_current;
}

void Count(int slot) {
    ++Host().slotCalls[slot];
}

// A slot function is not told which slot it was called through, so the number is compiled in: one
// function per N. With cdecl the caller removes the arguments, so this empty parameter list can
// stand in for any of them.
template <int N>
void __cdecl UnexpectedSlot() {
    if (g_current != nullptr) {
        ++g_current->slotCalls[N];
        g_current->RecordUnexpected(N);
    }
}

// Expands 0, 1, 2 and so on into the matching UnexpectedSlot functions, so that array index and
// recorded slot number agree.
template <std::size_t... I>
std::array<HostApiFunction, sizeof...(I)> MakeUnexpectedSlots(std::index_sequence<I...>) {
    return {{&UnexpectedSlot<static_cast<int>(I)>...}};
}

bool IsUserAircraft(const HostObjectRef* ref) {
    return ref != nullptr && ref->dwWords[0] == kUserAircraftTag;
}

// --- the slots the plug-in uses ---

HostObjectRecord* __cdecl NewPluginObject(DWORD referenceNumber) {
    Count(host_slot::kNewPluginObject);
    return Host().NewObjectRecord(referenceNumber);
}

void __cdecl RegisterObjectType(DWORD hostValue, DWORD code1, DWORD code2) {
    Count(host_slot::kRegisterObjectType);
    Host().registrations.push_back({hostValue, code1, code2});
}

int __cdecl SendHostMessage(HostMessage* message) {
    Count(host_slot::kSendMessage);
    // Copied before the answer is written, so the record shows the message as the plug-in sent it.
    Host().sentMessages.push_back(*message);
    const FlightState& state = Host().state;
    // Just this one question gets an answer. For anything else lAnswer keeps what the caller put
    // there, while the return value is 1 in both cases.
    if (message->dwRequest == FourCC("getd") && message->dwItem == FourCC("flap") &&
        message->dwAnswerType == FourCC("int ") && state.flapsAnswered) {
        message->lAnswer = state.flapsPosition;
    }
    return 1;
}

int __cdecl GetUserAircraft(HostObjectRef* ref) {
    Count(host_slot::kGetUserAircraft);
    const auto& exact = Host().state.exactAnswers;
    // exactAnswers, when set, replaces the flag with a raw number. An answer of 2, for example,
    // fills the reference and is returned as 2, not as 1.
    const int answer = exact ? exact->userAircraft : (Host().state.hasUserAircraft ? 1 : 0);
    if (answer == 0) {
        return 0;
    }
    ref->dwWords[0] = kUserAircraftTag;
    ref->dwWords[1] = 1;
    ref->dwWords[2] = 0;
    ref->dwWords[3] = 0;
    return answer;
}

int __cdecl CheckObject(HostObjectRef* ref) {
    Count(host_slot::kCheckObject);
    // An exact answer is given without looking at the reference at all.
    if (const auto& exact = Host().state.exactAnswers) {
        return exact->check;
    }
    return IsUserAircraft(ref) && Host().state.hasUserAircraft && Host().state.aircraftUsable;
}

// Writes 24 bytes, three doubles. GetGroundType takes the first one back out, so a ground type of
// 7 travels as 7.0 and returns as 7; the two functions must agree on this layout.
void __cdecl GetObjectPosition(HostObjectRef* /*ref*/, void* position24) {
    Count(host_slot::kGetObjectPosition);
    // The position is opaque to the plug-in; the ground type travels in it.
    const double position[3] = {static_cast<double>(Host().state.groundType), 0.0, 0.0};
    std::memcpy(position24, position, sizeof position);
}

void __cdecl GetObjectOrientation(HostObjectRef* /*ref*/, double* orientation3) {
    Count(host_slot::kGetObjectOrientation);
    std::memcpy(orientation3, Host().state.orientation, sizeof Host().state.orientation);
}

void __cdecl GetObjectSpeed(HostObjectRef* /*ref*/, float* speed) {
    Count(host_slot::kGetObjectSpeed);
    *speed = Host().state.airSpeed;
}

void __cdecl GetObjectVerticalSpeed(HostObjectRef* /*ref*/, float* verticalSpeed) {
    Count(host_slot::kGetObjectVerticalSpeed);
    *verticalSpeed = Host().state.verticalSpeed;
}

void __cdecl GetObjectName(HostObjectRef* /*ref*/, char* name, int size) {
    Count(host_slot::kGetObjectName);
    if (size <= 0) {
        return;
    }
    const std::string& text = Host().state.aircraftName;
    const std::size_t capacity = static_cast<std::size_t>(size);
    if (Host().state.nameUnterminated) {
        // Every byte holds a character: the name, repeated to fill.
        for (std::size_t i = 0; i < capacity; ++i) {
            // With the name ABC and a size of 5 this writes ABCAB and no terminator. The test for
            // an empty name also keeps the remainder from dividing by zero.
            name[i] = text.empty() ? 'X' : text[i % text.size()];
        }
        return;
    }
    // One byte is kept for the terminator: a size of 8 takes at most 7 characters, and a size of 1
    // gives an empty string.
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(name, text.data(), length);
    name[length] = '\0';
}

void __cdecl GetObjectInfo(HostObjectRef* /*ref*/, void* info4) {
    Count(host_slot::kGetObjectInfo);
    const std::uint32_t info = 0x494E464F; // 'INFO'
    std::memcpy(info4, &info, sizeof info);
}

void __cdecl GetOnGround(HostObjectRef* /*ref*/, std::int32_t* flag) {
    Count(host_slot::kGetOnGround);
    *flag = Host().state.onGround;
}

void __cdecl IsGearUp(HostObjectRef* /*ref*/, std::int32_t* flag) {
    Count(host_slot::kIsGearUp);
    *flag = Host().state.gearUp;
}

void __cdecl IsGearDown(HostObjectRef* /*ref*/, std::int32_t* flag) {
    Count(host_slot::kIsGearDown);
    *flag = Host().state.gearDown;
}

int __cdecl IsSituationActive() {
    Count(host_slot::kIsSituationActive);
    if (const auto& exact = Host().state.exactAnswers) {
        return exact->situationActive;
    }
    return Host().state.situationActive ? 1 : 0;
}

void __cdecl ShowMessage(const char* text, int seconds) {
    Count(host_slot::kShowMessage);
    Host().messages.push_back({text != nullptr ? text : "", seconds});
    if (Host().onMessage) {
        // The reference points into the messages vector, so it holds only until another message is
        // added.
        Host().onMessage(Host().messages.back());
    }
}

void* __cdecl AllocBlock(DWORD size) {
    Count(host_slot::kAlloc);
    return Host().Alloc(size);
}

void __cdecl FreeBlock(void* block) {
    Count(host_slot::kFree);
    Host().Free(block);
}

int __cdecl IsPaused() {
    Count(host_slot::kIsPaused);
    if (const auto& exact = Host().state.exactAnswers) {
        return exact->paused;
    }
    return Host().state.paused ? 1 : 0;
}

int __cdecl GetGroundType(void* position24) {
    Count(host_slot::kGetGroundType);
    double position[3];
    std::memcpy(position, position24, sizeof position);
    return static_cast<int>(position[0]);
}

// Erases the signature so that functions of different types fit one table. The caller must convert
// the pointer back to the slot's true type before calling it.
template <typename Fn>
HostApiFunction AsSlot(Fn fn) {
    return reinterpret_cast<HostApiFunction>(fn);
}

} // namespace

StandInHost::StandInHost() : previous_(g_current) {
    const auto unexpected = MakeUnexpectedSlots(std::make_index_sequence<kHostApiSlotCount>{});
    // Must come before the assignments below, which it would otherwise overwrite.
    std::copy(unexpected.begin(), unexpected.end(), table_.pfn);
    using namespace host_slot;
    table_.pfn[kNewPluginObject] = AsSlot(&NewPluginObject);
    table_.pfn[kRegisterObjectType] = AsSlot(&RegisterObjectType);
    table_.pfn[kSendMessage] = AsSlot(&SendHostMessage);
    table_.pfn[kGetUserAircraft] = AsSlot(&GetUserAircraft);
    table_.pfn[kCheckObject] = AsSlot(&CheckObject);
    table_.pfn[kGetObjectPosition] = AsSlot(&GetObjectPosition);
    table_.pfn[kGetObjectOrientation] = AsSlot(&GetObjectOrientation);
    table_.pfn[kGetObjectSpeed] = AsSlot(&GetObjectSpeed);
    table_.pfn[kGetObjectVerticalSpeed] = AsSlot(&GetObjectVerticalSpeed);
    table_.pfn[kGetObjectName] = AsSlot(&GetObjectName);
    table_.pfn[kGetObjectInfo] = AsSlot(&GetObjectInfo);
    table_.pfn[kGetOnGround] = AsSlot(&GetOnGround);
    table_.pfn[kIsGearUp] = AsSlot(&IsGearUp);
    table_.pfn[kIsGearDown] = AsSlot(&IsGearDown);
    table_.pfn[kIsSituationActive] = AsSlot(&IsSituationActive);
    table_.pfn[kShowMessage] = AsSlot(&ShowMessage);
    table_.pfn[kAlloc] = AsSlot(&AllocBlock);
    table_.pfn[kFree] = AsSlot(&FreeBlock);
    table_.pfn[kIsPaused] = AsSlot(&IsPaused);
    table_.pfn[kGetGroundType] = AsSlot(&GetGroundType);
    g_current = this;
    OpenWindow();
}

StandInHost::~StandInHost() {
    // Releases what the plug-in allocated and never gave back.
    for (void* block : liveBlocks) {
        std::free(block);
    }
    g_current = previous_;
}

void StandInHost::OpenWindow(const std::string& title) {
    // Closes the old window first; assignment alone would create the new one while the old still
    // existed.
    window_.reset();
    window_ = std::make_unique<HostWindow>(title);
}

void StandInHost::CloseWindow() {
    window_.reset();
}

HWND StandInHost::window() const {
    return window_ ? window_->handle() : nullptr;
}

HostObjectRecord* StandInHost::NewObjectRecord(DWORD referenceNumber) {
    // Recorded before the refusal below, so refused requests are listed too.
    objectRequests.push_back(referenceNumber);
    if (giveNoObjectRecord) {
        return nullptr;
    }
    // A deque leaves its elements in place when it grows at the end, so record pointers handed out
    // earlier stay valid until the host is destroyed.
    records_.push_back(HostObjectRecord{nullptr});
    return &records_.back();
}

void* StandInHost::Alloc(DWORD size) {
    // malloc may answer null for a size of 0; asking for one byte gives such a request a block of
    // its own.
    void* block = std::malloc(size == 0 ? 1 : size);
    liveBlocks.insert(block);
    return block;
}

void StandInHost::Free(void* block) {
    freedBlocks.push_back(block);
    // Only a block still listed as live is released. A pointer given twice, or one that never came
    // from Alloc, is recorded above and otherwise left alone.
    if (liveBlocks.erase(block) != 0) {
        std::free(block);
    }
}

} // namespace standin
