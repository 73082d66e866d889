// What the plug-in does in each stage of a frame, handed on to a sink: the
// simulated DirectInput's calls, each with the effect it concerns, the
// messages the host showed, and the level each effect holds after the frame.
#pragma once

#include "input/flight.h"
#include "shared/flight_record.h"
#include "shared/flight_sink.h"
#include "sim/dinput/simdi.h"
#include "sim/host/stand_in_host.h"

#include <cstddef>
#include <vector>

namespace hsim {

class FrameRecorder {
public:
    FrameRecorder(FlightSink& sink, standin::StandInHost& host, bool recordCalls)
        : sink_(sink), host_(host), recordCalls_(recordCalls) {}

    // Hands on the device calls and messages since the last time, as made in
    // `frame` during `stage`, and forgets them, so that a long flight holds
    // only one frame's worth.
    void Collect(std::size_t frame, const char* stage);

    // Whether the plug-in has opened a joystick.
    bool DeviceOpened() const { return deviceOpened_; }

    // The effect a call concerns, by the object called.
    int EffectOf(const simdi::Call& call) const {
        return call.object < effectOf_.size() ? effectOf_[call.object] : -1;
    }

    void RecordLevels(std::size_t index, const FlightFrame& values, float frameTime);

private:
    FlightSink& sink_;
    standin::StandInHost& host_;
    bool recordCalls_;
    int created_ = 0;
    bool deviceOpened_ = false;
    std::vector<int> effectOf_; // by device object id
    std::vector<simdi::EffectLevel> levels_;
};

} // namespace hsim
