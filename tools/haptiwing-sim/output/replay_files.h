// The files of a replay written as the flight goes, row by row into an
// output set: trace.csv, events.csv, messages.txt and Haptiwing.log.
#pragma once

#include "input/flight.h"
#include "output/output_set.h"
#include "run/flight_sink.h"

namespace hsim {

class ReplayFiles : public FlightSink {
public:
    ReplayFiles(OutputSet& set, const Flight& flight);

    void OnCall(const DeviceCallRecord& call) override;
    void OnMessage(const MessageRecord& message) override;
    void OnFrame(std::size_t index, const FrameRecord& frame) override;
    void OnLog(const std::string& log) override;
    // Once the flight is over: what is left to write.
    void Finish();

private:
    const Flight& flight_;
    OutputFile& trace_;
    OutputFile& events_;
    OutputFile& log_;
    OutputFile& messages_;
    bool anyMessage_ = false;
};

} // namespace hsim
