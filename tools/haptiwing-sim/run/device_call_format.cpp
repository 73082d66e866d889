#include "run/device_call_format.h"

#include "shared/device_gain.h"
#include "shared/number_format.h"
#include "shared/result_names.h"

#include <cstring>

namespace hsim {

namespace {

using Kind = EffectFamily;

void Add(std::string& details, const std::string& text) {
    if (!details.empty()) {
        details += ' ';
    }
    details += text;
}

std::string Int(std::int64_t value) {
    return std::to_string(value);
}

// What the type-specific bytes say, by the effect's kind.
std::string TypeSpecific(const simdi::EffectParams& e, Kind kind) {
    switch (kind) {
    case Kind::ConstantForce:
        return "magnitude " + Int(simdi::TypeSpecificAs<DICONSTANTFORCE>(e).lMagnitude);
    case Kind::Ramp: {
        const auto ramp = simdi::TypeSpecificAs<DIRAMPFORCE>(e);
        return "ramp " + Int(ramp.lStart) + " to " + Int(ramp.lEnd);
    }
    case Kind::Periodic: {
        const auto periodic = simdi::TypeSpecificAs<DIPERIODIC>(e);
        return "magnitude " + Int(periodic.dwMagnitude) + " period " + Int(periodic.dwPeriod);
    }
    case Kind::Condition: {
        const auto condition = simdi::TypeSpecificAs<DICONDITION>(e);
        return "coefficient " + Int(condition.lPositiveCoefficient) + " saturation " +
               Int(condition.dwPositiveSaturation) + " dead band " + Int(condition.lDeadBand);
    }
    case Kind::None:
        break;
    }
    return "type-specific " + Int(e.cbTypeSpecificParams) + " bytes";
}

std::string EffectDetails(const simdi::EffectParams& e, DWORD flags, Kind kind) {
    std::string details;
    if (flags & DIEP_DURATION) {
        Add(details,
            "duration " + (e.dwDuration == INFINITE ? std::string("infinite") : Int(e.dwDuration)));
    }
    if (flags & DIEP_GAIN) {
        Add(details, "gain " + Int(e.dwGain));
    }
    if (flags & DIEP_STARTDELAY) {
        Add(details, "start delay " + Int(e.dwStartDelay));
    }
    if (flags & DIEP_TYPESPECIFICPARAMS && e.cbTypeSpecificParams != 0) {
        Add(details, TypeSpecific(e, kind));
    }
    return details;
}

bool CountsReferences(simdi::Method method) {
    return method == simdi::Method::DirectInputAddRef ||
           method == simdi::Method::DirectInputRelease || method == simdi::Method::DeviceAddRef ||
           method == simdi::Method::DeviceRelease || method == simdi::Method::EffectAddRef ||
           method == simdi::Method::EffectRelease;
}

// The calls that set an effect's parameters; false for any other.
bool ParametersCall(DeviceCallRecord& record, const simdi::Call& call, Kind kind) {
    std::string& details = record.details;
    switch (call.method) {
    case simdi::Method::CreateEffect:
        record.kind = CallKind::CreateEffect;
        record.flags = DIEP_ALLPARAMS;
        record.duration = call.effect.dwDuration;
        record.startDelay = call.effect.dwStartDelay;
        Add(details, "created " + Int(call.created));
        Add(details, EffectDetails(call.effect, DIEP_ALLPARAMS, kind));
        return true;
    case simdi::Method::SetParameters:
        record.kind = CallKind::SetParameters;
        record.flags = call.flags;
        record.duration = call.effect.dwDuration;
        record.startDelay = call.effect.dwStartDelay;
        Add(details, "flags " + Hex32(call.flags));
        Add(details, EffectDetails(call.effect, call.flags, kind));
        return true;
    default:
        return false;
    }
}

// The calls that start and stop effects or the device; false for any other.
bool PlayCall(DeviceCallRecord& record, const simdi::Call& call) {
    std::string& details = record.details;
    switch (call.method) {
    case simdi::Method::Start:
        record.kind = CallKind::Start;
        record.value = call.iterations;
        Add(details, "iterations " + (call.iterations == INFINITE ? std::string("infinite")
                                                                  : Int(call.iterations)));
        Add(details, "flags " + Hex32(call.flags));
        return true;
    case simdi::Method::Stop:
        record.kind = CallKind::Stop;
        return true;
    case simdi::Method::SendForceFeedbackCommand:
        record.kind = CallKind::Command;
        record.value = call.flags;
        Add(details, "flags " + Hex32(call.flags));
        return true;
    default:
        return false;
    }
}

// The calls that find and set up the device, with what they pass.
void SetupCall(DeviceCallRecord& record, const simdi::Call& call) {
    std::string& details = record.details;
    switch (call.method) {
    case simdi::Method::SetProperty:
    case simdi::Method::GetProperty:
        if (call.method == simdi::Method::SetProperty && call.property == kGainProperty) {
            record.kind = CallKind::SetGain;
            record.value = call.propertyData;
        }
        Add(details, "property " + Int(static_cast<std::int64_t>(call.property)) + " data " +
                         Int(call.propertyData));
        break;
    case simdi::Method::SetCooperativeLevel:
    case simdi::Method::EnumDevices:
    case simdi::Method::EnumObjects:
        Add(details, "flags " + Hex32(call.flags));
        break;
    case simdi::Method::SetDataFormat:
        Add(details, "data size " + Int(call.dataSize));
        break;
    case simdi::Method::GetForceFeedbackState:
        Add(details, "state " + Hex32(call.stateWritten));
        break;
    case simdi::Method::CreateDevice:
        record.kind = CallKind::CreateDevice;
        Add(details, "created " + Int(call.created));
        break;
    case simdi::Method::DirectInput8Create:
        Add(details, "created " + Int(call.created));
        break;
    default:
        break;
    }
}

} // namespace

DeviceCallRecord FormatDeviceCall(const simdi::Call& call, int effect, std::size_t frame,
                                  const char* stage) {
    DeviceCallRecord record;
    record.frame = frame;
    record.stage = stage;
    record.method = simdi::MethodName(call.method);
    record.object = call.object;
    record.effect = effect >= 0 ? kEffectRoster[effect].name : "";
    record.effectIndex = effect;
    record.code = call.result;
    record.result =
        CountsReferences(call.method) ? ResultHex(call.result) : ResultText(call.result);
    const Kind kind = effect >= 0 ? EffectFamilyOf(kEffectRoster[effect].kind) : Kind::None;
    if (!ParametersCall(record, call, kind) && !PlayCall(record, call)) {
        SetupCall(record, call);
    }
    return record;
}

} // namespace hsim
