// The host's function table: 547 cdecl functions that the host hands over at
// load, and one wrapper per slot the plug-in uses. This is the bottom of the
// plug-in: every layer asks the host for flight data and shows messages here.
#pragma once

#include "platform/win32.h"

#include <cstdint>

constexpr int kHostApiSlotCount = 547;

// The host's opaque reference to an object; the plug-in only passes it back.
struct HostObjectRef {
    std::uint32_t dwWords[4];
};
static_assert(sizeof(HostObjectRef) == 16, "the host reserves 16 bytes for a reference");

// A request sent through HostSendMessage; the host writes the answer into
// lAnswer (bytes 24-27).
struct HostMessage {
    std::uint32_t dwRequest;
    std::uint32_t dwItem;
    std::uint32_t dwAnswerType;
    std::uint32_t dwReserved1[3];
    std::int32_t lAnswer;
    std::uint32_t dwReserved2[11];
};
static_assert(sizeof(HostMessage) == 72, "the host's message record is 72 bytes");

// Four-character codes: the first character is the most significant byte.
constexpr std::uint32_t FourCC(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// The first word of an object record of the host; the plug-in keeps its
// HostAlloc block there.
struct HostObjectRecord {
    void* pBlock;
};

using HostApiFunction = void(__cdecl*)();

struct HostApiTable {
    HostApiFunction pfn[kHostApiSlotCount];
};

// The plug-in's own copy of the host's table (filled by DLLInitPrivate).
extern HostApiTable g_HostApiTable;

// Slot numbers and the signature the host gives each slot.
namespace host_slot {

enum : int {
    kNewPluginObject = 0,
    kRegisterObjectType = 5,
    kSendMessage = 6,
    kGetUserAircraft = 115,
    kCheckObject = 117,
    kGetObjectPosition = 118,
    kGetObjectOrientation = 126,
    kGetObjectSpeed = 128,
    kGetObjectVerticalSpeed = 130,
    kGetObjectName = 144,
    kGetObjectInfo = 151,
    kGetOnGround = 169,
    kIsGearUp = 170,
    kIsGearDown = 171,
    kIsSituationActive = 189,
    kShowMessage = 229,
    kAlloc = 249,
    kFree = 250,
    kIsPaused = 321,
    kGetGroundType = 522,
};

using NewPluginObjectFn = HostObjectRecord*(__cdecl*)(DWORD referenceNumber);
using RegisterObjectTypeFn = void(__cdecl*)(DWORD hostValue, DWORD code1, DWORD code2);
using SendMessageFn = int(__cdecl*)(HostMessage* message);
using GetUserAircraftFn = int(__cdecl*)(HostObjectRef* ref);
using CheckObjectFn = int(__cdecl*)(HostObjectRef* ref);
using GetObjectPositionFn = void(__cdecl*)(HostObjectRef* ref, void* position24);
using GetObjectOrientationFn = void(__cdecl*)(HostObjectRef* ref, double* orientation3);
using GetObjectSpeedFn = void(__cdecl*)(HostObjectRef* ref, float* speed);
using GetObjectVerticalSpeedFn = void(__cdecl*)(HostObjectRef* ref, float* verticalSpeed);
using GetObjectNameFn = void(__cdecl*)(HostObjectRef* ref, char* name, int size);
using GetObjectInfoFn = void(__cdecl*)(HostObjectRef* ref, void* info4);
using GetFlagFn = void(__cdecl*)(HostObjectRef* ref, std::int32_t* flag);
using IsSituationActiveFn = int(__cdecl*)();
using ShowMessageFn = void(__cdecl*)(const char* text, int seconds);
using AllocFn = void*(__cdecl*)(DWORD size);
using FreeFn = void(__cdecl*)(void* block);
using IsPausedFn = int(__cdecl*)();
using GetGroundTypeFn = int(__cdecl*)(void* position24);

} // namespace host_slot

// One wrapper per slot. A slot the host left empty is not called: the wrapper
// returns 0 (or null) and writes nothing. They are inline: a running frame
// makes ten of these calls, and each is a load and a test around the call.
namespace host_slot {

template <typename Fn>
Fn Get(int index) {
    return reinterpret_cast<Fn>(g_HostApiTable.pfn[index]);
}

} // namespace host_slot

inline HostObjectRecord* HostNewPluginObject(DWORD referenceNumber) {
    auto fn = host_slot::Get<host_slot::NewPluginObjectFn>(host_slot::kNewPluginObject);
    return fn ? fn(referenceNumber) : nullptr;
}

inline void HostRegisterObjectType(DWORD hostValue, DWORD code1, DWORD code2) {
    if (auto fn = host_slot::Get<host_slot::RegisterObjectTypeFn>(host_slot::kRegisterObjectType)) {
        fn(hostValue, code1, code2);
    }
}

inline void HostSendMessage(HostMessage* message) {
    if (auto fn = host_slot::Get<host_slot::SendMessageFn>(host_slot::kSendMessage)) {
        fn(message);
    }
}

inline int HostGetUserAircraft(HostObjectRef* ref) {
    auto fn = host_slot::Get<host_slot::GetUserAircraftFn>(host_slot::kGetUserAircraft);
    return fn ? fn(ref) : 0;
}

inline int HostCheckObject(HostObjectRef* ref) {
    auto fn = host_slot::Get<host_slot::CheckObjectFn>(host_slot::kCheckObject);
    return fn ? fn(ref) : 0;
}

inline void HostGetObjectPosition(HostObjectRef* ref, void* position24) {
    if (auto fn = host_slot::Get<host_slot::GetObjectPositionFn>(host_slot::kGetObjectPosition)) {
        fn(ref, position24);
    }
}

inline void HostGetObjectOrientation(HostObjectRef* ref, double* orientation3) {
    if (auto fn =
            host_slot::Get<host_slot::GetObjectOrientationFn>(host_slot::kGetObjectOrientation)) {
        fn(ref, orientation3);
    }
}

inline void HostGetObjectSpeed(HostObjectRef* ref, float* speed) {
    if (auto fn = host_slot::Get<host_slot::GetObjectSpeedFn>(host_slot::kGetObjectSpeed)) {
        fn(ref, speed);
    }
}

inline void HostGetObjectVerticalSpeed(HostObjectRef* ref, float* verticalSpeed) {
    if (auto fn = host_slot::Get<host_slot::GetObjectVerticalSpeedFn>(
            host_slot::kGetObjectVerticalSpeed)) {
        fn(ref, verticalSpeed);
    }
}

inline void HostGetObjectName(HostObjectRef* ref, char* name, int size) {
    if (auto fn = host_slot::Get<host_slot::GetObjectNameFn>(host_slot::kGetObjectName)) {
        fn(ref, name, size);
    }
}

inline void HostGetObjectInfo(HostObjectRef* ref, void* info4) {
    if (auto fn = host_slot::Get<host_slot::GetObjectInfoFn>(host_slot::kGetObjectInfo)) {
        fn(ref, info4);
    }
}

inline void HostGetOnGround(HostObjectRef* ref, std::int32_t* onGround) {
    if (auto fn = host_slot::Get<host_slot::GetFlagFn>(host_slot::kGetOnGround)) {
        fn(ref, onGround);
    }
}

inline void HostIsGearUp(HostObjectRef* ref, std::int32_t* gearUp) {
    if (auto fn = host_slot::Get<host_slot::GetFlagFn>(host_slot::kIsGearUp)) {
        fn(ref, gearUp);
    }
}

inline void HostIsGearDown(HostObjectRef* ref, std::int32_t* gearDown) {
    if (auto fn = host_slot::Get<host_slot::GetFlagFn>(host_slot::kIsGearDown)) {
        fn(ref, gearDown);
    }
}

inline int HostIsSituationActive() {
    auto fn = host_slot::Get<host_slot::IsSituationActiveFn>(host_slot::kIsSituationActive);
    return fn ? fn() : 0;
}

inline void HostShowMessage(const char* text, int seconds) {
    if (auto fn = host_slot::Get<host_slot::ShowMessageFn>(host_slot::kShowMessage)) {
        fn(text, seconds);
    }
}

inline void* HostAlloc(DWORD size) {
    auto fn = host_slot::Get<host_slot::AllocFn>(host_slot::kAlloc);
    return fn ? fn(size) : nullptr;
}

inline void HostFree(void* block) {
    if (auto fn = host_slot::Get<host_slot::FreeFn>(host_slot::kFree)) {
        fn(block);
    }
}

inline int HostIsPaused() {
    auto fn = host_slot::Get<host_slot::IsPausedFn>(host_slot::kIsPaused);
    return fn ? fn() : 0;
}

inline int HostGetGroundType(void* position24) {
    auto fn = host_slot::Get<host_slot::GetGroundTypeFn>(host_slot::kGetGroundType);
    return fn ? fn(position24) : 0;
}
