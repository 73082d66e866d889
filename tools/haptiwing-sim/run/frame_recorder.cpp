#include "run/frame_recorder.h"

#include "run/device_call_format.h"

namespace hsim {

void FrameRecorder::Collect(std::size_t frame, const char* stage) {
    for (const simdi::Call& call : simdi::Calls()) {
        int effect = EffectOf(call);
        if (call.method == simdi::Method::CreateDevice && call.created != 0) {
            deviceOpened_ = true;
        }
        if (call.method == simdi::Method::CreateEffect && created_ < kEffectCount) {
            // Refused or not, the call was for the next effect of the
            // roster's creation order.
            effect = static_cast<int>(kCreationOrder[created_]);
            if (call.created != 0) {
                if (effectOf_.size() <= call.created) {
                    effectOf_.resize(call.created + 1, -1);
                }
                effectOf_[call.created] = effect;
            }
            ++created_;
        }
        if (recordCalls_) {
            sink_.OnCall(FormatDeviceCall(call, effect, frame, stage));
        }
    }
    simdi::ClearCalls();
    if (!recordCalls_ && created_ == kEffectCount) {
        // The effects are known; the rest of the record is not wanted.
        simdi::SetRecording(false);
        created_ = kEffectCount + 1;
    }
    for (const standin::ShownMessage& message : host_.messages) {
        sink_.OnMessage({frame, message.text, message.seconds});
    }
    host_.messages.clear();
    // The flaps request of every frame, which the replay does not show.
    host_.sentMessages.clear();
}

void FrameRecorder::RecordLevels(std::size_t index, const FlightFrame& values, float frameTime) {
    simdi::ReadLevels(levels_);
    FrameRecord frame;
    for (const simdi::EffectLevel& level : levels_) {
        if (level.effect < effectOf_.size() && effectOf_[level.effect] >= 0) {
            const int e = effectOf_[level.effect];
            frame.magnitude[e] = level.magnitude;
            if (level.playing && !level.paused) {
                frame.playing = static_cast<std::uint16_t>(frame.playing | 1u << e);
            }
        }
    }
    sink_.OnFrame(index, values, frameTime, frame);
}

} // namespace hsim
