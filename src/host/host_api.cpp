#include "host/host_api.h"

HostApiTable g_HostApiTable;

namespace {

template <typename Fn>
Fn Slot(int index) {
    return reinterpret_cast<Fn>(g_HostApiTable.pfn[index]);
}

} // namespace

using namespace host_slot;

HostObjectRecord* HostNewPluginObject(DWORD referenceNumber) {
    auto fn = Slot<NewPluginObjectFn>(kNewPluginObject);
    return fn ? fn(referenceNumber) : nullptr;
}

void HostRegisterObjectType(DWORD hostValue, DWORD code1, DWORD code2) {
    if (auto fn = Slot<RegisterObjectTypeFn>(kRegisterObjectType)) {
        fn(hostValue, code1, code2);
    }
}

void HostSendMessage(HostMessage* message) {
    if (auto fn = Slot<SendMessageFn>(kSendMessage)) {
        fn(message);
    }
}

int HostGetUserAircraft(HostObjectRef* ref) {
    auto fn = Slot<GetUserAircraftFn>(kGetUserAircraft);
    return fn ? fn(ref) : 0;
}

int HostCheckObject(HostObjectRef* ref) {
    auto fn = Slot<CheckObjectFn>(kCheckObject);
    return fn ? fn(ref) : 0;
}

void HostGetObjectPosition(HostObjectRef* ref, void* position24) {
    if (auto fn = Slot<GetObjectPositionFn>(kGetObjectPosition)) {
        fn(ref, position24);
    }
}

void HostGetObjectOrientation(HostObjectRef* ref, double* orientation3) {
    if (auto fn = Slot<GetObjectOrientationFn>(kGetObjectOrientation)) {
        fn(ref, orientation3);
    }
}

void HostGetObjectSpeed(HostObjectRef* ref, float* speed) {
    if (auto fn = Slot<GetObjectSpeedFn>(kGetObjectSpeed)) {
        fn(ref, speed);
    }
}

void HostGetObjectVerticalSpeed(HostObjectRef* ref, float* verticalSpeed) {
    if (auto fn = Slot<GetObjectVerticalSpeedFn>(kGetObjectVerticalSpeed)) {
        fn(ref, verticalSpeed);
    }
}

void HostGetObjectName(HostObjectRef* ref, char* name, int size) {
    if (auto fn = Slot<GetObjectNameFn>(kGetObjectName)) {
        fn(ref, name, size);
    }
}

void HostGetObjectInfo(HostObjectRef* ref, void* info4) {
    if (auto fn = Slot<GetObjectInfoFn>(kGetObjectInfo)) {
        fn(ref, info4);
    }
}

void HostGetOnGround(HostObjectRef* ref, std::int32_t* onGround) {
    if (auto fn = Slot<GetFlagFn>(kGetOnGround)) {
        fn(ref, onGround);
    }
}

void HostIsGearUp(HostObjectRef* ref, std::int32_t* gearUp) {
    if (auto fn = Slot<GetFlagFn>(kIsGearUp)) {
        fn(ref, gearUp);
    }
}

void HostIsGearDown(HostObjectRef* ref, std::int32_t* gearDown) {
    if (auto fn = Slot<GetFlagFn>(kIsGearDown)) {
        fn(ref, gearDown);
    }
}

int HostIsSituationActive() {
    auto fn = Slot<IsSituationActiveFn>(kIsSituationActive);
    return fn ? fn() : 0;
}

void HostShowMessage(const char* text, int seconds) {
    if (auto fn = Slot<ShowMessageFn>(kShowMessage)) {
        fn(text, seconds);
    }
}

void* HostAlloc(DWORD size) {
    auto fn = Slot<AllocFn>(kAlloc);
    return fn ? fn(size) : nullptr;
}

void HostFree(void* block) {
    if (auto fn = Slot<FreeFn>(kFree)) {
        fn(block);
    }
}

int HostIsPaused() {
    auto fn = Slot<IsPausedFn>(kIsPaused);
    return fn ? fn() : 0;
}

int HostGetGroundType(void* position24) {
    auto fn = Slot<GetGroundTypeFn>(kGetGroundType);
    return fn ? fn(position24) : 0;
}
