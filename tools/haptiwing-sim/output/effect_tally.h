// One effect of the set as the pilot would have felt it, followed call by
// call and frame by frame: whether the device took it, how often it was
// started, when it played and how strongly.
//
// An effect plays from a Start the device accepted (after the effect's start
// delay) for its duration times the iterations asked, or for ever when either
// is infinite, until it is stopped; it is not felt while the device is
// paused. Continuous plays are also held to what the device reports after
// each frame, so that whatever stops an effect without a Stop shows.
#pragma once

#include "shared/flight_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace hsim {

class EffectTally {
public:
    // A call that concerns this effect, made at `time` (seconds).
    void OnCall(const DeviceCallRecord& call, double time);
    // The device was paused at `time` (not called for a pause while paused).
    void OnDevicePause(double time);
    // The device stopped every effect (DISFFC_STOPALL, DISFFC_RESET).
    void OnStopAll(double time);

    struct Felt {
        bool plays = false;
        double from = 0; // the part of the span in which it plays
        double to = 0;
    };
    // Where in [from, to) it plays, held at `magnitude`, given what the device
    // reported after the frame that began the span; counts it in the tally.
    // A span of no length (the last frame's) is a point in time. Inline: it
    // is asked of every effect in every frame, and its answer is best kept
    // in registers.
    Felt Span(double from, double to, bool devicePlays, bool devicePaused, std::int32_t magnitude);

    bool createTried = false;
    std::int32_t createResult = 0;
    std::size_t starts = 0; // Start calls the device accepted
    std::size_t failedStarts = 0;
    std::int32_t lastStartResult = 0;
    std::size_t pauses = 0; // device pauses that came while it played
    bool everPlayed = false;
    std::int32_t lowest = 0; // magnitude while it played
    std::int32_t highest = 0;
    double secondsPlaying = 0;
    double secondsClipped = 0; // playing past full force after the gain (the report counts it)
    // When the end of a situation stopped it with no Start since, else -1.
    double stoppedBySituationEnd = -1;

private:
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
    std::uint32_t duration_ = kInfinite; // microseconds, as the plug-in set it
    std::uint32_t startDelay_ = 0;
    bool inPlay_ = false;
    bool endless_ = false;
    double from_ = 0;
    double until_ = 0;
};

inline EffectTally::Felt EffectTally::Span(double from, double to, bool devicePlays,
                                           bool devicePaused, std::int32_t magnitude) {
    Felt felt;
    if (!inPlay_ || devicePaused || (endless_ && !devicePlays)) {
        return felt;
    }
    felt.from = std::max(from, from_);
    felt.to = std::min(to, until_);
    felt.plays = to > from ? felt.to > felt.from : from >= from_ && from < until_;
    if (!felt.plays) {
        return felt;
    }
    felt.to = std::max(felt.to, felt.from);
    secondsPlaying += felt.to - felt.from;
    if (!everPlayed) {
        lowest = highest = magnitude;
    }
    everPlayed = true;
    lowest = std::min(lowest, magnitude);
    highest = std::max(highest, magnitude);
    return felt;
}

} // namespace hsim
