// Where a replay sends what it sees, as the flight goes, so that nothing
// needs to hold a whole flight. For each frame, in order: OnFrameBegin,
// OnPhase when a phase begins with it, the device calls and messages of its
// stages as they happen, then OnFrame with the frame's values and the effect
// levels after its call. The calls and messages before the first frame come
// first (frame 0, time 0); those of the end after the last; the log last.
#pragma once

#include "input/flight.h"
#include "shared/flight_record.h"

#include <cstddef>
#include <string>
#include <vector>

namespace hsim {

class FlightSink {
public:
    virtual ~FlightSink() = default;
    // `endTime`: the flight's time at the end of frame `number` (from 1).
    virtual void OnFrameBegin(std::size_t number, double endTime) {
        static_cast<void>(number);
        static_cast<void>(endTime);
    }
    virtual void OnCall(const DeviceCallRecord& call) { static_cast<void>(call); }
    virtual void OnMessage(const MessageRecord& message) { static_cast<void>(message); }
    virtual void OnPhase(const std::string& name) { static_cast<void>(name); }
    // `index`: the frame's place in the flight, from 0; `frameTime`: the
    // time since the frame before, as the plug-in was given it.
    virtual void OnFrame(std::size_t index, const FlightFrame& values, float frameTime,
                         const FrameRecord& levels) {
        static_cast<void>(index);
        static_cast<void>(values);
        static_cast<void>(frameTime);
        static_cast<void>(levels);
    }
    // The plug-in's log as it left it, once the plug-in is unloaded.
    virtual void OnLog(const std::string& log) { static_cast<void>(log); }
};

// Keeps what a replay saw in a FlightRecord; the device calls only when asked.
class RecordingSink : public FlightSink {
public:
    RecordingSink(FlightRecord& record, bool keepCalls) : record_(record), keepCalls_(keepCalls) {}
    void OnCall(const DeviceCallRecord& call) override {
        if (keepCalls_) {
            record_.calls.push_back(call);
        }
    }
    void OnMessage(const MessageRecord& message) override { record_.messages.push_back(message); }
    void OnFrame(std::size_t, const FlightFrame&, float, const FrameRecord& levels) override {
        record_.frames.push_back(levels);
    }
    void OnLog(const std::string& log) override { record_.log = log; }

private:
    FlightRecord& record_;
    bool keepCalls_;
};

// Hands everything on to several sinks, in their order.
class SinkFanOut : public FlightSink {
public:
    explicit SinkFanOut(std::vector<FlightSink*> sinks) : sinks_(std::move(sinks)) {}
    void OnFrameBegin(std::size_t number, double endTime) override {
        for (FlightSink* sink : sinks_) {
            sink->OnFrameBegin(number, endTime);
        }
    }
    void OnCall(const DeviceCallRecord& call) override {
        for (FlightSink* sink : sinks_) {
            sink->OnCall(call);
        }
    }
    void OnMessage(const MessageRecord& message) override {
        for (FlightSink* sink : sinks_) {
            sink->OnMessage(message);
        }
    }
    void OnPhase(const std::string& name) override {
        for (FlightSink* sink : sinks_) {
            sink->OnPhase(name);
        }
    }
    void OnFrame(std::size_t index, const FlightFrame& values, float frameTime,
                 const FrameRecord& levels) override {
        for (FlightSink* sink : sinks_) {
            sink->OnFrame(index, values, frameTime, levels);
        }
    }
    void OnLog(const std::string& log) override {
        for (FlightSink* sink : sinks_) {
            sink->OnLog(log);
        }
    }

private:
    std::vector<FlightSink*> sinks_;
};

} // namespace hsim
