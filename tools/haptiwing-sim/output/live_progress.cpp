#include "output/live_progress.h"

#include "output/number_format.h"

namespace hsim {

void LiveProgress::OnMessage(const MessageRecord& message) {
    // Shown during frame n (from 1), which belongs to the phases so far.
    if (message.frame > 0) {
        PhasesUpTo(message.frame - 1);
    }
    Line(FrameEndTime(flight_, message.frame), "on screen: " + message.text);
}

void LiveProgress::OnFrame(std::size_t index, const FrameRecord&) {
    PhasesUpTo(index);
}

void LiveProgress::PhasesUpTo(std::size_t index) {
    while (nextPhase_ < flight_.phases.size() && flight_.phases[nextPhase_].firstFrame <= index) {
        const FlightPhase& phase = flight_.phases[nextPhase_++];
        Line(FrameEndTime(flight_, phase.firstFrame), phase.name);
    }
}

void LiveProgress::Line(double seconds, const std::string& text) {
    std::string line = Fixed(seconds, 1);
    line.insert(0, line.size() < 7 ? 7 - line.size() : 0, ' ');
    out_ << line << " s  " << text << std::endl;
}

} // namespace hsim
