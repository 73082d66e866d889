#include "run/device_call_format.h"

#include <cstring>

namespace hsim {

namespace {

using Kind = EffectFamily;

std::string Hex(std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xF];
    }
    return text;
}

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
    case Kind::kConstantForce:
        return "magnitude " + Int(simdi::TypeSpecificAs<DICONSTANTFORCE>(e).lMagnitude);
    case Kind::kRamp: {
        const auto ramp = simdi::TypeSpecificAs<DIRAMPFORCE>(e);
        return "ramp " + Int(ramp.lStart) + " to " + Int(ramp.lEnd);
    }
    case Kind::kPeriodic: {
        const auto periodic = simdi::TypeSpecificAs<DIPERIODIC>(e);
        return "magnitude " + Int(periodic.dwMagnitude) + " period " + Int(periodic.dwPeriod);
    }
    case Kind::kCondition: {
        const auto condition = simdi::TypeSpecificAs<DICONDITION>(e);
        return "coefficient " + Int(condition.lPositiveCoefficient) + " saturation " +
               Int(condition.dwPositiveSaturation) + " dead band " + Int(condition.lDeadBand);
    }
    case Kind::kNone:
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

} // namespace

DeviceCallRecord FormatDeviceCall(const simdi::Call& call, int effect, std::size_t frame,
                                  const char* stage) {
    DeviceCallRecord record;
    record.frame = frame;
    record.stage = stage;
    record.method = simdi::MethodName(call.method);
    record.object = call.object;
    record.effect = effect >= 0 ? kEffectRoster[effect].name : "";
    record.result = Hex(static_cast<std::uint32_t>(call.result));
    const Kind kind = effect >= 0 ? EffectFamilyOf(kEffectRoster[effect].kind) : Kind::kNone;
    std::string& details = record.details;
    switch (call.method) {
    case simdi::Method::CreateEffect:
        Add(details, "created " + Int(call.created));
        Add(details, EffectDetails(call.effect, DIEP_ALLPARAMS, kind));
        break;
    case simdi::Method::SetParameters:
        Add(details, "flags " + Hex(call.flags));
        Add(details, EffectDetails(call.effect, call.flags, kind));
        break;
    case simdi::Method::Start:
        Add(details,
            "iterations " + (call.value == INFINITE ? std::string("infinite") : Int(call.value)));
        Add(details, "flags " + Hex(call.flags));
        break;
    case simdi::Method::SetProperty:
    case simdi::Method::GetProperty:
        Add(details, "property " + Int(static_cast<std::int64_t>(call.property)) + " data " +
                         Int(call.value));
        break;
    case simdi::Method::SetCooperativeLevel:
    case simdi::Method::SendForceFeedbackCommand:
    case simdi::Method::EnumDevices:
    case simdi::Method::EnumObjects:
        Add(details, "flags " + Hex(call.flags));
        break;
    case simdi::Method::SetDataFormat:
        Add(details, "data size " + Int(call.value));
        break;
    case simdi::Method::GetForceFeedbackState:
        Add(details, "state " + Hex(call.value));
        break;
    case simdi::Method::CreateDevice:
    case simdi::Method::DirectInput8Create:
        Add(details, "created " + Int(call.created));
        break;
    default:
        break;
    }
    return record;
}

} // namespace hsim
