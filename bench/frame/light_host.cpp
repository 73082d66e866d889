/*
 * Plays a cruise back through the host table. FlyCruise points the file-wide state at the caller's
 * cycle, and InstallLightSlots puts the handlers into the table. From then on each call of the
 * situation-active slot moves to the next set of values, which the orientation and speed slots
 * read until the following call. FloorFrame goes through the same handlers, so plug-in frames and
 * floor frames advance one shared position. FlyCruise has to run before the value slots are
 * called, because they read through g_now.
 */
#include "bench/frame/light_host.h"

#include <cstring>

namespace framebench {

namespace {

const CruiseValues* g_cycle = nullptr;
// Cycle length minus one: 1024 frames give 1023, so frame 1023 wraps to 0, while a one-frame cycle
// gives 0 and stays on its only entry.
unsigned g_cycleMask = 0;
unsigned g_frame = 0;
const CruiseValues* g_now = nullptr;

// Advances before it answers, so the first frame after FlyCruise sees entry 1 of a longer cycle,
// and entry 0 comes up after the wrap.
int __cdecl IsSituationActive() {
    g_frame = (g_frame + 1) & g_cycleMask;
    g_now = g_cycle + g_frame;
    return 1;
}

int __cdecl IsPaused() {
    return 0;
}

int __cdecl CheckObject(HostObjectRef* /*ref*/) {
    return 1;
}

void __cdecl GetObjectOrientation(HostObjectRef* /*ref*/, double* orientation3) {
    orientation3[0] = g_now->orientation[0];
    orientation3[1] = g_now->orientation[1];
    orientation3[2] = g_now->orientation[2];
}

void __cdecl GetObjectVerticalSpeed(HostObjectRef* /*ref*/, float* verticalSpeed) {
    *verticalSpeed = g_now->verticalSpeed;
}

void __cdecl IsGearUp(HostObjectRef* /*ref*/, std::int32_t* gearUp) {
    *gearUp = 1;
}

void __cdecl IsGearDown(HostObjectRef* /*ref*/, std::int32_t* gearDown) {
    *gearDown = 0;
}

void __cdecl GetObjectSpeed(HostObjectRef* /*ref*/, float* speed) {
    *speed = g_now->airSpeed;
}

void __cdecl GetOnGround(HostObjectRef* /*ref*/, std::int32_t* onGround) {
    *onGround = 0;
}

// Gives the same answer to every message without reading the request.
int __cdecl SendFlapsAnswer(HostMessage* message) {
    message->lAnswer = 0;
    return 1;
}

template <typename Fn>
void Put(HostApiTable& table, int slot, Fn fn) {
    table.pfn[slot] = reinterpret_cast<HostApiFunction>(fn);
}

// Must name the signature and calling convention that Put's function really has, since the table
// keeps only the generic pointer type.
template <typename Fn>
Fn Slot(const HostApiTable& table, int slot) {
    return reinterpret_cast<Fn>(table.pfn[slot]);
}

} // namespace

void FlyCruise(const std::vector<CruiseValues>& cycle) {
    g_cycle = cycle.data();
    g_cycleMask = static_cast<unsigned>(cycle.size() - 1);
    g_frame = 0;
    g_now = g_cycle;
}

void InstallLightSlots(HostApiTable& table) {
    using namespace host_slot;
    Put(table, kIsSituationActive, &IsSituationActive);
    Put(table, kIsPaused, &IsPaused);
    Put(table, kCheckObject, &CheckObject);
    Put(table, kGetObjectOrientation, &GetObjectOrientation);
    Put(table, kGetObjectVerticalSpeed, &GetObjectVerticalSpeed);
    Put(table, kIsGearUp, &IsGearUp);
    Put(table, kIsGearDown, &IsGearDown);
    Put(table, kGetObjectSpeed, &GetObjectSpeed);
    Put(table, kGetOnGround, &GetOnGround);
    Put(table, kSendMessage, &SendFlapsAnswer);
}

void PrepareFloorBuffers(FloorBuffers& buffers) {
    // Needed once only: a floor frame changes just the message's lAnswer, so the request can be
    // sent again as it stands.
    std::memset(&buffers, 0, sizeof buffers);
    buffers.flaps.dwRequest = FourCC("getd");
    buffers.flaps.dwItem = FourCC("flap");
    buffers.flaps.dwAnswerType = FourCC("int ");
}

void FloorFrame(const HostApiTable& table, FloorBuffers& buffers) {
    using namespace host_slot;
    HostObjectRef* aircraft = &buffers.aircraft;
    Slot<IsSituationActiveFn>(table, kIsSituationActive)();
    Slot<IsPausedFn>(table, kIsPaused)();
    Slot<CheckObjectFn>(table, kCheckObject)(aircraft);
    Slot<GetObjectOrientationFn>(table, kGetObjectOrientation)(aircraft, buffers.orientation);
    Slot<GetObjectVerticalSpeedFn>(table, kGetObjectVerticalSpeed)(aircraft,
                                                                   &buffers.verticalSpeed);
    Slot<GetFlagFn>(table, kIsGearUp)(aircraft, &buffers.gearUp);
    Slot<GetFlagFn>(table, kIsGearDown)(aircraft, &buffers.gearDown);
    Slot<GetObjectSpeedFn>(table, kGetObjectSpeed)(aircraft, &buffers.airSpeed);
    Slot<GetFlagFn>(table, kGetOnGround)(aircraft, &buffers.onGround);
    Slot<SendMessageFn>(table, kSendMessage)(&buffers.flaps);
}

} // namespace framebench
