// What a pilot holding the stick is told while a flight plays in real time:
// each phase as it begins and each message the plug-in shows on the host's
// screen, with the flight's time, a line each as it happens.
#pragma once

#include "input/flight.h"
#include "run/flight_sink.h"

#include <ostream>

namespace hsim {

class LiveProgress : public FlightSink {
public:
    LiveProgress(const Flight& flight, std::ostream& out) : flight_(flight), out_(out) {}
    void OnMessage(const MessageRecord& message) override;
    void OnFrame(std::size_t index, const FrameRecord& frame) override;

private:
    // The phases that begin at frame `index` (from 0) or before, not yet told.
    void PhasesUpTo(std::size_t index);
    void Line(double seconds, const std::string& text);

    const Flight& flight_;
    std::ostream& out_;
    std::size_t nextPhase_ = 0;
};

} // namespace hsim
