// What the pattern of the device's answers says about the stick itself,
// beyond one refused call: that its effect memory is full, or that it stopped
// answering mid-flight (unplugged).
//
// Full: taken in the order the plug-in created its effects, the first N
// effects were accepted (created, and started whenever a start was asked)
// and every later one that the device was asked for was refused with the
// same answer, at its creation or at each of its starts; N is at least 1.
// A device that refuses one kind of effect shows no such pattern unless that
// kind comes last, which is why the finding says "probably".
//
// Lost: from one call on, every call to the device and its effects during the
// flight failed (or, for a change of parameters, was taken without reaching
// the device: DI_DOWNLOADSKIPPED, which says it is no longer acquired), the
// first failure, if any, with a lost-input or not-acquired answer, up to the
// end of the flight (the ending's own calls
// are not counted: a device may take them either way). Pause and continue
// failing alone prove nothing (Wine's evdev backend refuses them on a
// healthy stick); how the stick answered them is kept apart, as it tells
// Wine's backends apart.
#pragma once

#include "shared/flight_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hsim {

class StickAnswers {
public:
    // Each device call in order, made at `time` (seconds). True when this
    // call may be where the stick was lost: the first failure after an
    // answered call.
    bool OnCall(const DeviceCallRecord& call, double time);

    bool Lost() const;
    double LostAt() const { return lostAt_; }
    // The first refusal from then on; 0 when every call after it was a
    // download skipped.
    std::int32_t LostAnswer() const { return failures_ > 0 ? firstFailure_ : 0; }

    // How an answering stick took the plug-in's pauses and continues: the
    // first accepted, or else the first refused with a lost-input answer.
    enum class PauseAnswer { None, Accepted, RefusedAsLost };
    PauseAnswer Pauses() const { return pauses_; }

    struct Full {
        bool full = false;
        std::size_t accepted = 0; // N
        std::int32_t answer = 0;  // the refusal
        bool atStart = false;     // refused at Start, the creations all succeeded
        std::vector<int> refused; // the effects refused, in creation order
    };
    // Only what came before the stick was lost counts.
    Full MemoryFull() const;

private:
    struct EffectAnswers {
        int effect = -1;
        double createdAt = 0;
        std::int32_t createResult = 0;
        double startedAt = -1; // the first accepted start, -1 for none
        double refusedAt = -1; // the first refused start, -1 for none
        std::int32_t startRefusal = 0;
    };
    EffectAnswers* Created(int effect);
    void NoteEffectAnswer(const DeviceCallRecord& call, double time);
    void NotePauseAnswer(std::int32_t code);

    std::vector<EffectAnswers> created_; // in creation order
    bool failing_ = false;               // no call answered since lostAt_
    double lostAt_ = 0;
    std::size_t failures_ = 0;      // ... of which this many failed
    std::size_t skipped_ = 0;       // ... and this many were downloads skipped
    std::int32_t firstFailure_ = 0; // ... the first failure with this answer
    PauseAnswer pauses_ = PauseAnswer::None;
};

} // namespace hsim
