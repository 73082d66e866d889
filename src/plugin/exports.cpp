// The plug-in's face towards the host: the five exports and the callbacks it
// registers. Each entry point is a few lines that forward to the module that
// owns the work.
#include "device/force_joy.h"
#include "engine/effect_set.h"
#include "engine/frame_update.h"
#include "host/host_api.h"
#include "host/plugin_records.h"
#include "recorder/flight_recorder.h"
#include "support/config.h"
#include "support/log_file.h"
#include "support/plugin_state.h"

#include <cstring>
#include <new>

namespace {

constexpr int kSdkVersion = 200;
constexpr const char* kPluginName = "Vyro_Haptiwing.DLL";
constexpr const char* kPluginShortAuthor = "myself";
constexpr const char* kPluginAuthor = "Haptiwing developers";
constexpr const char* kPluginComment = " ";
constexpr std::int32_t kPluginInfoValue = 100;
// Shown in PluginInfo and in the log header.
constexpr const char* kVersionText = "1.00, 16/01/2003 - HWD";

DWORD g_dwReferenceNumber = 0;

// Copies a text with its terminator and leaves the bytes behind it alone.
void PutText(char (&field)[kPluginInfoTextSize], const char* text) {
    std::memcpy(field, text, std::strlen(text) + 1);
}

void FillPluginInfo(PluginInfo* info) {
    PutText(info->szName, kPluginName);
    PutText(info->szShortAuthor, kPluginShortAuthor);
    PutText(info->szAuthor, kPluginAuthor);
    PutText(info->szVersion, kVersionText);
    PutText(info->szComment, kPluginComment);
    info->lValue = kPluginInfoValue;
}

void __cdecl DLLStartSituation() {
    g_bSituationReady = TRUE;
}

void __cdecl DLLEndSituation() {
    StopAllEffects();
    LogWrite("===== DLLEndSituation( ) ======");
}

void __cdecl DLLInstantiate(DWORD code1, DWORD code2, HostObjectRecord** objectOut) {
    if (code1 == kObjectTypeCode1 && code2 == kObjectTypeCode2) {
        HostObjectRecord* record = HostNewPluginObject(g_dwReferenceNumber);
        if (objectOut != nullptr) {
            *objectOut = record;
        }
        // A host that gives no record gets no block: there is nowhere to keep it.
        if (record != nullptr) {
            record->pBlock = HostAlloc(kObjectBlockSize);
        }
    }
    LogWrite("**** DLLInstantiate( ) called ****");
}

void __cdecl DLLDestroyObject(HostObjectRecord* object) {
    if (object != nullptr) {
        HostFree(object->pBlock);
    }
    LogWrite("**** DLLDestroyObject( ) called ****");
}

int __cdecl DLLControlCanBeUsed() {
    LogWrite("***** DLLControlCanBeUsed( ) called *****");
    return 1;
}

// While the load records its flight, the situation callbacks are noted for the
// recording first.
void __cdecl RecordingStartSituation() {
    RecordHostEvent(HostEvent::StartSituation);
    DLLStartSituation();
}

void __cdecl RecordingEndSituation() {
    RecordHostEvent(HostEvent::EndSituation);
    DLLEndSituation();
    RecordSituationEnd();
}

} // namespace

extern "C" {

PLUGIN_EXPORT int __cdecl DLLGetSDKVersion() {
    return kSdkVersion;
}

PLUGIN_EXPORT DWORD __cdecl DLLInitPrivate(const HostApiTable* table, DWORD referenceNumber) {
    if (table != nullptr) {
        std::memcpy(&g_HostApiTable, table, sizeof g_HostApiTable);
    }
    g_dwReferenceNumber = referenceNumber;
    return g_dwReferenceNumber;
}

PLUGIN_EXPORT DWORD __cdecl DLLGetReferenceNumber() {
    return g_dwReferenceNumber;
}

PLUGIN_EXPORT int __cdecl DLLInit(PluginCallbacks* callbacks, PluginInfo* info, DWORD hostValue) {
    if (info != nullptr) {
        FillPluginInfo(info);
    }
    if (callbacks != nullptr) {
        callbacks->pfnStartSituation = DLLStartSituation;
        callbacks->pfnEndSituation = DLLEndSituation;
        callbacks->pfnDestroyObject = DLLDestroyObject;
        callbacks->pfnInstantiate = DLLInstantiate;
        callbacks->pfnControlCanBeUsed = DLLControlCanBeUsed;
    }

    BuildPluginPaths();
    g_pLog = new (std::nothrow) CLogFile(g_szLogPath, kVersionText);
    LogWrite("===== DLLInit( ) START =====");
    LogWrite(g_szIniPath);

    ReadGlobalOptions();
    LogWrite(g_GlobalOptions.UseJoystickState == 0 ? "UseJoystickState == 0"
                                                   : "UseJoystickState == 1");

    HostRegisterObjectType(hostValue, kObjectTypeCode1, kObjectTypeCode2);

    // The constructor opens nothing; the first frame connects the joystick.
    // Without the object there is nothing for DLLIdle to drive.
    g_pJoy = new (std::nothrow) CForceJoy;
    if (g_pJoy == nullptr) {
        return 0;
    }

    if (callbacks != nullptr) {
        callbacks->pfnIdle = DLLIdle;
        if (StartFlightRecorder(kVersionText)) {
            callbacks->pfnStartSituation = RecordingStartSituation;
            callbacks->pfnEndSituation = RecordingEndSituation;
            callbacks->pfnIdle = RecordingIdle;
        }
    }
    return 1;
}

PLUGIN_EXPORT void __cdecl DLLKill() {
    FinishFlightRecorder();
    if (g_pJoy != nullptr) {
        // The effects go before the device they live on.
        ReleaseAllEffects();
        g_pJoy->Reset();
        delete g_pJoy;
        g_pJoy = nullptr;
    }
    LogWrite("===== DLLKill( ) ======");
    delete g_pLog;
    g_pLog = nullptr;
}

} // extern "C"
