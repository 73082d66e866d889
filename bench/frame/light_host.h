// The host side of the frame benchmark: the ten slots a running frame calls,
// each as light as a host slot can be (it hands over the cruise's values for
// the frame and nothing more), and the floor, which makes exactly those ten
// calls through the same table and does nothing else.
#pragma once

#include "bench/frame/cruise.h"
#include "host/host_api.h"

#include <cstdint>
#include <vector>

namespace framebench {

// The aircraft in cruise: in the air, gear up, flaps 0. `cycle` must hold a
// power-of-two count of frames and outlive the flying; the host moves to the
// next frame's values when the frame starts (slot 189, the first question of
// every frame).
void FlyCruise(const std::vector<CruiseValues>& cycle);

// Replaces the ten slots of a running frame in `table` by the light ones.
void InstallLightSlots(HostApiTable& table);

// Buffers of the shapes the plug-in hands to the ten slots.
struct FloorBuffers {
    HostObjectRef aircraft;
    double orientation[3];
    float verticalSpeed;
    std::int32_t gearUp;
    std::int32_t gearDown;
    float airSpeed;
    std::int32_t onGround;
    HostMessage flaps;
};

// A request for the flaps position, as the plug-in sends it.
void PrepareFloorBuffers(FloorBuffers& buffers);

// One frame of the floor: the ten calls, in the plug-in's order, through
// `table`.
void FloorFrame(const HostApiTable& table, FloorBuffers& buffers);

} // namespace framebench
