/*
 * Keeps the start and end of an effect's current play from the device calls, for Span to cut each
 * frame's time against. Calls must come in order of time, as each Start replaces the play before
 * it and works from the duration and delay last accepted.
 */
#include "output/effect_tally.h"

#include <algorithm>
#include <limits>

namespace hsim {

namespace {

constexpr std::uint32_t kDurationFlag = 0x00000001;   // DIEP_DURATION
constexpr std::uint32_t kStartDelayFlag = 0x00000200; // DIEP_STARTDELAY
constexpr std::uint32_t kStartFlag = 0x20000000;      // DIEP_START

bool Succeeded(std::int32_t result) {
    return result >= 0;
}

} // namespace

void EffectTally::OnCall(const DeviceCallRecord& call, double time) {
    const bool ok = Succeeded(call.code);
    std::uint32_t iterations = 0;
    switch (call.kind) {
    case CallKind::CreateEffect:
        createTried = true;
        createResult = call.code;
        if (ok) {
            duration_ = call.duration;
            startDelay_ = call.startDelay;
        }
        return;
    case CallKind::SetParameters:
        if (!ok) {
            return;
        }
        // Only fields named in the flags are taken over; the others keep their earlier values.
        if (call.flags & kDurationFlag) {
            duration_ = call.duration;
        }
        if (call.flags & kStartDelayFlag) {
            startDelay_ = call.startDelay;
        }
        if ((call.flags & kStartFlag) == 0) {
            return;
        }
        // DIEP_START acts as a Start with one iteration.
        iterations = 1;
        break;
    case CallKind::Start:
        if (!ok) {
            ++failedStarts;
            lastStartResult = call.code;
            return;
        }
        iterations = call.value;
        break;
    case CallKind::Stop:
        if (ok && inPlay_) {
            // The earlier end wins, so a Stop after the effect has run out does not lengthen it.
            // inPlay_ stays set; until_ alone ends the play.
            until_ = std::min(until_, time);
        }
        if (ok && call.stage == kEndSituationStage) {
            stoppedBySituationEnd = time;
        }
        return;
    default:
        return;
    }
    ++starts;
    stoppedBySituationEnd = -1;
    inPlay_ = true;
    // Times are in microseconds. A Start at 10 s with a delay of 200000, a duration of 500000 and
    // 3 iterations plays from 10.2 to 11.7 s.
    from_ = time + startDelay_ / 1.0e6;
    endless_ = duration_ == kInfinite || iterations == kInfinite;
    until_ = endless_ ? std::numeric_limits<double>::infinity()
                      : from_ + static_cast<double>(duration_) * iterations / 1.0e6;
}

void EffectTally::OnDevicePause(double time) {
    if (inPlay_ && time < until_) {
        ++pauses;
    }
}

void EffectTally::OnStopAll(double time) {
    if (inPlay_) {
        until_ = std::min(until_, time);
    }
}

} // namespace hsim
