// What a pilot holding the stick is told while a flight plays in real time:
// each phase as it begins and each message the plug-in shows on the host's
// screen, with the flight's time, a line each as it happens.
#pragma once

#include "shared/flight_sink.h"

#include <ostream>

namespace hsim {

class LiveProgress : public FlightSink {
public:
    explicit LiveProgress(std::ostream& out) : out_(out) {}
    void OnFrameBegin(std::size_t, double endTime) override {
        start_ = end_;
        end_ = endTime;
    }
    // A phase begins with the frame: it is told at the frame's start.
    void OnPhase(const std::string& name) override { Line(start_, name); }
    // A message is told at the end of the frame that showed it.
    void OnMessage(const MessageRecord& message) override {
        Line(end_, "on screen: " + message.text);
    }

private:
    void Line(double seconds, const std::string& text);

    std::ostream& out_;
    double start_ = 0.0; // of the frame being flown
    double end_ = 0.0;
};

} // namespace hsim
