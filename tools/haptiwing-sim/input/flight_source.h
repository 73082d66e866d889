// A flight handed to the runner one frame at a time, so that a long flight
// need never be held whole.
#pragma once

#include "input/flight.h"
#include "input/recording.h"

#include <cstddef>
#include <string>

namespace hsim {

class FlightSource {
public:
    virtual ~FlightSource() = default;
    virtual const std::string& Name() const = 0;
    // The time at the end of the last frame.
    virtual double EndTime() const = 0;
    // The next frame, with the name of the phase that begins with it (empty
    // when the phase goes on); false after the last.
    virtual bool Next(FlightFrame& frame, std::string& phase) = 0;
    // A recording's frames carry the host's and the stick's exact answers
    // and every situation callback: the frame Next gave last; null for other
    // flights, whose values the host answers from and whose situation the
    // tool starts.
    virtual const RecordedFrame* Recorded() const { return nullptr; }
    // A whole recording's callbacks after its last frame; null for other
    // flights and a recording that was cut, which the tool ends itself.
    virtual const std::vector<SituationCallback>* ClosingCallbacks() const { return nullptr; }
};

// A flight held in memory: the built-in circuit, a test's flight.
class FlightInMemory : public FlightSource {
public:
    explicit FlightInMemory(const Flight& flight) : flight_(flight) {}
    const std::string& Name() const override { return flight_.name; }
    double EndTime() const override {
        return flight_.frames.empty() ? 0.0 : flight_.frames.back().time;
    }
    bool Next(FlightFrame& frame, std::string& phase) override {
        if (next_ >= flight_.frames.size()) {
            return false;
        }
        phase.clear();
        if (nextPhase_ < flight_.phases.size() && flight_.phases[nextPhase_].firstFrame <= next_) {
            phase = flight_.phases[nextPhase_++].name;
        }
        frame = flight_.frames[next_++];
        return true;
    }

private:
    const Flight& flight_;
    std::size_t next_ = 0;
    std::size_t nextPhase_ = 0;
};

} // namespace hsim
