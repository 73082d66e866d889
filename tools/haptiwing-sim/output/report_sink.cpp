/*
 * Hands the report each phase that has begun by the given frame, then that frame's flight values
 * with the device's levels.
 */
#include "output/report_sink.h"

namespace hsim {

void ReportSink::OnFrame(std::size_t index, const FrameRecord& frame) {
    for (; nextPhase_ < flight_.phases.size() && flight_.phases[nextPhase_].firstFrame <= index;
         ++nextPhase_) {
        report_.AddPhase(flight_.phases[nextPhase_].name);
    }
    if (index < flight_.frames.size()) {
        report_.AddFrame(flight_.frames[index], frame);
    }
}

} // namespace hsim
