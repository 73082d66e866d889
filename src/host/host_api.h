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
// returns 0 (or null) and writes nothing.
HostObjectRecord* HostNewPluginObject(DWORD referenceNumber);
void HostRegisterObjectType(DWORD hostValue, DWORD code1, DWORD code2);
void HostSendMessage(HostMessage* message);
int HostGetUserAircraft(HostObjectRef* ref);
int HostCheckObject(HostObjectRef* ref);
void HostGetObjectPosition(HostObjectRef* ref, void* position24);
void HostGetObjectOrientation(HostObjectRef* ref, double* orientation3);
void HostGetObjectSpeed(HostObjectRef* ref, float* speed);
void HostGetObjectVerticalSpeed(HostObjectRef* ref, float* verticalSpeed);
void HostGetObjectName(HostObjectRef* ref, char* name, int size);
void HostGetObjectInfo(HostObjectRef* ref, void* info4);
void HostGetOnGround(HostObjectRef* ref, std::int32_t* onGround);
void HostIsGearUp(HostObjectRef* ref, std::int32_t* gearUp);
void HostIsGearDown(HostObjectRef* ref, std::int32_t* gearDown);
int HostIsSituationActive();
void HostShowMessage(const char* text, int seconds);
void* HostAlloc(DWORD size);
void HostFree(void* block);
int HostIsPaused();
int HostGetGroundType(void* position24);
