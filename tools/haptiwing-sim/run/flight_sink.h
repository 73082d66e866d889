// Where a replay sends what it sees, as the flight goes, so that nothing
// needs to hold a whole flight: each stage's device calls and messages as
// they happen, each frame's effect levels after its call, the log at the end.
#pragma once

#include "run/flight_record.h"

#include <cstddef>
#include <string>
#include <vector>

namespace hsim {

class FlightSink {
public:
    virtual ~FlightSink() = default;
    virtual void OnCall(const DeviceCallRecord& call) { static_cast<void>(call); }
    virtual void OnMessage(const MessageRecord& message) { static_cast<void>(message); }
    // `index`: the frame's place in the flight, from 0.
    virtual void OnFrame(std::size_t index, const FrameRecord& frame) {
        static_cast<void>(index);
        static_cast<void>(frame);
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
    void OnFrame(std::size_t, const FrameRecord& frame) override {
        record_.frames.push_back(frame);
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
    void OnFrame(std::size_t index, const FrameRecord& frame) override {
        for (FlightSink* sink : sinks_) {
            sink->OnFrame(index, frame);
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
