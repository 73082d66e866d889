#include "run/recorded_answers.h"

#include "support/config.h"

#include <algorithm>
#include <vector>

namespace hsim {

namespace {

void ScriptTheStick(const RecordedFrame& frame) {
    std::vector<simdi::ScriptedAnswer> answers;
    if (frame.polled) {
        answers.push_back(
            {simdi::Method::GetForceFeedbackState, 0, frame.pollResult, frame.pollState});
    }
    for (const DeviceRefusal& refusal : frame.refusals) {
        const simdi::Method method = refusal.call == DeviceRefusal::Call::Create
                                         ? simdi::Method::CreateEffect
                                         : simdi::Method::Start;
        // The effect's place in the creation order is the number of the
        // CreateEffect call that was for it.
        answers.push_back(
            {method, static_cast<std::size_t>(refusal.effect - 1), refusal.result, 0});
    }
    simdi::ScriptAnswers(answers);
}

} // namespace

void GiveRecordedAnswers(const RecordedFrame& frame, standin::FlightState& state) {
    // Each value copied as it is, not through ApplyValues' double: widening
    // a float quiets a signalling NaN, and the host's bits are to arrive.
    const FlightFrame& values = frame.values;
    state.orientation[0] = values.pitch;
    state.orientation[1] = values.heading;
    state.orientation[2] = values.roll;
    state.airSpeed = values.airSpeed;
    state.verticalSpeed = values.verticalSpeed;
    state.onGround = values.onGround;
    state.gearUp = values.gearUp;
    state.gearDown = values.gearDown;
    state.flapsPosition = values.flaps;
    state.flapsAnswered = true;
    state.groundType = values.groundType;
    // A name that fills the host's whole field came without a terminator.
    state.aircraftName = frame.aircraft.substr(0, kAircraftNameSize);
    state.nameUnterminated = state.aircraftName.size() == kAircraftNameSize;
    state.exactAnswers = standin::FlightState::ExactAnswers{frame.situationActive, frame.paused,
                                                            frame.userAircraft, frame.check};
    ScriptTheStick(frame);
}

bool RecordedStick(const RecordingHeader& header, simdi::Joystick& stick) {
    if (!header.hasStick) {
        return false;
    }
    stick.productName = header.stick;
    stick.actuatedAxes = static_cast<DWORD>(header.stickAxes);
    stick.axes = std::max<DWORD>(stick.axes, stick.actuatedAxes);
    return true;
}

} // namespace hsim
