// Feeds a ReportBuilder from a replay as it goes: the runner's calls,
// messages and log as they come, and with each frame the flight's own values
// for it and the phases that begin with it.
#pragma once

#include "input/flight.h"
#include "output/report_builder.h"
#include "run/flight_sink.h"

#include <cstddef>

namespace hsim {

class ReportSink : public FlightSink {
public:
    ReportSink(ReportBuilder& report, const Flight& flight) : report_(report), flight_(flight) {}

    void OnCall(const DeviceCallRecord& call) override { report_.AddCall(call); }
    void OnMessage(const MessageRecord& message) override { report_.AddMessage(message); }
    void OnFrame(std::size_t index, const FrameRecord& frame) override;
    void OnLog(const std::string& log) override { report_.AddLog(log); }

private:
    ReportBuilder& report_;
    const Flight& flight_;
    std::size_t nextPhase_ = 0;
};

} // namespace hsim
