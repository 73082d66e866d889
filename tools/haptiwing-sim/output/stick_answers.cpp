#include "output/stick_answers.h"

#include <limits>
#include <string_view>

namespace hsim {

namespace {

constexpr std::uint32_t kStartFlag = 0x20000000; // DIEP_START
constexpr std::uint32_t kPause = 0x04;           // DISFFC_PAUSE
constexpr std::uint32_t kContinue = 0x08;        // DISFFC_CONTINUE
constexpr std::int32_t kDownloadSkipped = 3;     // DI_DOWNLOADSKIPPED

bool AnswersAsLost(std::int32_t code) {
    switch (static_cast<std::uint32_t>(code)) {
    case 0x8007001Eu: // DIERR_INPUTLOST
    case 0x8007000Cu: // DIERR_NOTACQUIRED
    case 0x80040205u: // DIERR_NOTEXCLUSIVEACQUIRED
    case 0x80040209u: // DIERR_UNPLUGGED
        return true;
    default:
        return false;
    }
}

bool StartsEffect(const DeviceCallRecord& call) {
    return call.kind == CallKind::Start ||
           (call.kind == CallKind::SetParameters && (call.flags & kStartFlag) != 0);
}

// A call that asks the device for something (not the reference counting).
bool TalksToDevice(const DeviceCallRecord& call) {
    const std::string_view m = call.method;
    const bool onDevice = m.compare(0, 22, "IDirectInputDevice8A::") == 0 ||
                          m.compare(0, 20, "IDirectInputEffect::") == 0;
    if (!onDevice) {
        return false;
    }
    const std::size_t name = m.find("::") + 2;
    return m.compare(name, std::string_view::npos, "AddRef") != 0 &&
           m.compare(name, std::string_view::npos, "Release") != 0 &&
           m.compare(name, std::string_view::npos, "QueryInterface") != 0;
}

} // namespace

StickAnswers::EffectAnswers* StickAnswers::Created(int effect) {
    for (EffectAnswers& answers : created_) {
        if (answers.effect == effect) {
            return &answers;
        }
    }
    return nullptr;
}

void StickAnswers::NoteEffectAnswer(const DeviceCallRecord& call, double time) {
    const bool ok = call.code >= 0;
    if (call.kind == CallKind::CreateEffect && call.effectIndex >= 0 &&
        Created(call.effectIndex) == nullptr) {
        created_.push_back({call.effectIndex, time, call.code});
    } else if (StartsEffect(call)) {
        EffectAnswers* answers = Created(call.effectIndex);
        if (answers != nullptr && ok && answers->startedAt < 0) {
            answers->startedAt = time;
        } else if (answers != nullptr && !ok && answers->refusedAt < 0) {
            answers->refusedAt = time;
            answers->startRefusal = call.code;
        }
    }
}

bool StickAnswers::OnCall(const DeviceCallRecord& call, double time) {
    NoteEffectAnswer(call, time);
    const bool ok = call.code >= 0;
    if ((call.stage != "init" && call.stage != "frame") || !TalksToDevice(call)) {
        return false;
    }
    const bool pauseOrContinue =
        call.kind == CallKind::Command && (call.value & (kPause | kContinue)) != 0;
    if (pauseOrContinue && !failing_) {
        NotePauseAnswer(call.code);
    }
    if (ok && call.code != kDownloadSkipped) {
        failing_ = false;
        failures_ = 0;
        skipped_ = 0;
        return false;
    }
    if (pauseOrContinue && !failing_) {
        return false; // a refused pause alone says nothing of the stick
    }
    // A download skipped (the device is no longer acquired) or a failure:
    // the first since an answered call may be where the stick was lost.
    const bool first = !failing_;
    if (first) {
        failing_ = true;
        lostAt_ = time;
        firstFailure_ = 0;
        skipped_ = 0;
    }
    if (!ok) {
        if (failures_ == 0) {
            firstFailure_ = call.code;
        }
        ++failures_;
    } else {
        ++skipped_;
    }
    return first;
}

void StickAnswers::NotePauseAnswer(std::int32_t code) {
    if (code >= 0) {
        pauses_ = PauseAnswer::Accepted;
    } else if (AnswersAsLost(code) && pauses_ == PauseAnswer::None) {
        pauses_ = PauseAnswer::RefusedAsLost;
    }
}

bool StickAnswers::Lost() const {
    // One unanswered call at the very end is too little to tell.
    if (!failing_ || failures_ + skipped_ < 2) {
        return false;
    }
    // Only skipped downloads: the device is no longer acquired.
    return failures_ == 0 || AnswersAsLost(firstFailure_);
}

StickAnswers::Full StickAnswers::MemoryFull() const {
    const double until = Lost() ? lostAt_ : std::numeric_limits<double>::infinity();
    Full full;
    bool refusing = false;
    bool createsRefused = false;
    for (const EffectAnswers& answers : created_) {
        if (answers.createdAt >= until) {
            break; // the stick was gone by then
        }
        const bool createRefused = answers.createResult < 0;
        const bool started = answers.startedAt >= 0 && answers.startedAt < until;
        const bool startRefused =
            !createRefused && !started && answers.refusedAt >= 0 && answers.refusedAt < until;
        if (!createRefused && !startRefused) {
            // Taken after a refusal: no full memory. A creation after refused
            // creations is enough; after refused starts it must have played.
            if (refusing && (started || createsRefused)) {
                return Full{};
            }
            if (!refusing) {
                ++full.accepted;
            }
            continue;
        }
        const std::int32_t answer = createRefused ? answers.createResult : answers.startRefusal;
        if (refusing && answer != full.answer) {
            return Full{};
        }
        refusing = true;
        full.answer = answer;
        createsRefused = createsRefused || createRefused;
        full.refused.push_back(answers.effect);
    }
    full.full = refusing && full.accepted > 0;
    full.atStart = !createsRefused;
    if (!full.full) {
        return Full{};
    }
    return full;
}

} // namespace hsim
