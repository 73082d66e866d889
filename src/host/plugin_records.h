// The two records the host hands to DLLInit for the plug-in to fill, and the
// signatures of the callbacks registered in them. Their layouts are part of
// the host interface: 32-bit in the windows build; natively every pointer
// field is pointer-sized, so an offset is its slot index times the size of a
// pointer.
#pragma once

#include "host/host_api.h"

#include <cstddef>
#include <cstdint>

constexpr std::size_t kPluginInfoTextSize = 128;

struct PluginInfo {
    char szName[kPluginInfoTextSize];
    char szShortAuthor[kPluginInfoTextSize];
    char szAuthor[kPluginInfoTextSize];
    char szVersion[kPluginInfoTextSize];
    char szComment[kPluginInfoTextSize];
    std::int32_t lValue;
};
static_assert(offsetof(PluginInfo, lValue) == 640, "host layout");

using StartSituationFn = void(__cdecl*)();
using EndSituationFn = void(__cdecl*)();
using DestroyObjectFn = void(__cdecl*)(HostObjectRecord* object);
using InstantiateFn = void(__cdecl*)(DWORD code1, DWORD code2, HostObjectRecord** objectOut);
using IdleFn = void(__cdecl*)(float fFrameTime);
using ControlCanBeUsedFn = int(__cdecl*)();

// Fields the plug-in never writes keep what the host put there.
struct PluginCallbacks {
    StartSituationFn pfnStartSituation;     // slot 0
    EndSituationFn pfnEndSituation;         // slot 1
    DestroyObjectFn pfnDestroyObject;       // slot 2
    void* pReserved3;                       // slot 3
    InstantiateFn pfnInstantiate;           // slot 4
    void* pReserved5;                       // slot 5
    IdleFn pfnIdle;                         // slot 6
    void* pReserved7to29[23];               // slots 7 to 29
    ControlCanBeUsedFn pfnControlCanBeUsed; // slot 30
};
static_assert(offsetof(PluginCallbacks, pfnInstantiate) == 4 * sizeof(void*), "host layout");
static_assert(offsetof(PluginCallbacks, pfnIdle) == 6 * sizeof(void*), "host layout");
static_assert(offsetof(PluginCallbacks, pfnControlCanBeUsed) == 30 * sizeof(void*), "host layout");

// The codes of the plug-in's registered object type.
constexpr std::uint32_t kObjectTypeCode1 = 0x636F6E74; // 'cont'
constexpr std::uint32_t kObjectTypeCode2 = 0x666F6665; // 'fofe'
// Size of the host block each object of that type holds.
constexpr DWORD kObjectBlockSize = 72;
