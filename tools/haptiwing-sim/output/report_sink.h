// Feeds a ReportBuilder from a replay as it goes: the runner's calls,
// messages and log as they come, and with each frame the flight's own values
// for it and the phases that begin with it.
#pragma once

#include "output/report_builder.h"
#include "shared/flight_sink.h"

#include <cstddef>

namespace hsim {

class ReportSink : public FlightSink {
public:
    explicit ReportSink(ReportBuilder& report) : report_(report) {}

    void OnCall(const DeviceCallRecord& call) override { report_.AddCall(call); }
    void OnMessage(const MessageRecord& message) override { report_.AddMessage(message); }
    void OnPhase(const std::string& name) override { report_.AddPhase(name); }
    void OnFrame(std::size_t, const FlightFrame& values, float,
                 const FrameRecord& levels) override {
        report_.AddFrame(values, levels);
    }
    void OnLog(const std::string& log) override { report_.AddLog(log); }

private:
    ReportBuilder& report_;
};

} // namespace hsim
