// The files of a replay written as the flight goes, row by row into an
// output set: trace.csv, events.csv, messages.txt and Haptiwing.log.
#pragma once

#include "output/output_set.h"
#include "output/trace_writer.h"
#include "shared/flight_sink.h"

namespace hsim {

class ReplayFiles : public FlightSink {
public:
    explicit ReplayFiles(OutputSet& set);

    void OnFrameBegin(std::size_t, double endTime) override { time_ = endTime; }
    void OnCall(const DeviceCallRecord& call) override;
    void OnMessage(const MessageRecord& message) override;
    void OnFrame(std::size_t index, const FlightFrame& values, float frameTime,
                 const FrameRecord& levels) override;
    void OnLog(const std::string& log) override;
    // Once the flight is over: what is left to write.
    void Finish();

private:
    double time_ = 0.0; // at the end of the frame being flown
    OutputFile& trace_;
    OutputFile& events_;
    OutputFile& log_;
    OutputFile& messages_;
    TraceRowWriter traceRows_;
    EventRowWriter eventRows_;
    bool anyMessage_ = false;
};

} // namespace hsim
