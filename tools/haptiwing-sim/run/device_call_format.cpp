/*
 * Turns one simulated DirectInput call into a DeviceCallRecord: fields to compute with, such as
 * the kind, flags and value, and a details text for people to read. FormatDeviceCall fills what
 * every call has, then offers the call to ParametersCall, PlayCall and SetupCall in turn until one
 * takes it. They all append to the same details text, so the order of the appends is the order of
 * the words. The effect's family, taken from the roster, decides how its type-specific bytes are
 * read.
 */
#include "run/device_call_format.h"

#include "shared/device_gain.h"
#include "shared/number_format.h"
#include "shared/result_names.h"

#include <cstring>

namespace hsim {

namespace {

using Kind = EffectFamily;
using Details = decltype(DeviceCallRecord::details);

// The details written part after part, a space between two.
class Parts {
public:
    // Keeps a reference, not a copy: the parts go straight into the record's text, which must
    // outlive this object.
    explicit Parts(Details& text) : text_(text) {}
    // Returns the text itself, so a caller can chain the number and further words onto the part;
    // those carry their own spaces, as only the start of a part gets one here.
    Details& Next(std::string_view words) {
        if (any_) {
            text_.Append(" ");
        }
        any_ = true;
        return text_.Append(words);
    }

private:
    Details& text_;
    bool any_ = false;
};

void CountOrInfinite(Details& text, DWORD count) {
    // INFINITE is the largest DWORD and would otherwise read as 4294967295.
    if (count == INFINITE) {
        text.Append("infinite");
    } else {
        text.AppendInt(count);
    }
}

// What the type-specific bytes say, by the effect's kind.
void TypeSpecific(Parts& parts, const simdi::EffectParams& e, Kind kind) {
    // Each kind with a structure of its own returns from its case; only None leaves the switch,
    // and then just the size of the bytes is written, since nothing tells how to read them.
    switch (kind) {
    case Kind::ConstantForce:
        parts.Next("magnitude ").AppendInt(simdi::TypeSpecificAs<DICONSTANTFORCE>(e).lMagnitude);
        return;
    case Kind::Ramp: {
        const auto ramp = simdi::TypeSpecificAs<DIRAMPFORCE>(e);
        parts.Next("ramp ").AppendInt(ramp.lStart).Append(" to ").AppendInt(ramp.lEnd);
        return;
    }
    case Kind::Periodic: {
        const auto periodic = simdi::TypeSpecificAs<DIPERIODIC>(e);
        parts.Next("magnitude ")
            .AppendInt(periodic.dwMagnitude)
            .Append(" period ")
            .AppendInt(periodic.dwPeriod);
        return;
    }
    case Kind::Condition: {
        const auto condition = simdi::TypeSpecificAs<DICONDITION>(e);
        // Only the positive side and the dead band are written: two conditions that differ in
        // their offset or negative side alone read the same here.
        parts.Next("coefficient ")
            .AppendInt(condition.lPositiveCoefficient)
            .Append(" saturation ")
            .AppendInt(condition.dwPositiveSaturation)
            .Append(" dead band ")
            .AppendInt(condition.lDeadBand);
        return;
    }
    case Kind::None:
        break;
    }
    parts.Next("type-specific ").AppendInt(e.cbTypeSpecificParams).Append(" bytes");
}

// The parameters `flags` names, after a space (none when it names none).
void EffectDetails(Details& text, const simdi::EffectParams& e, DWORD flags, Kind kind) {
    // Sets the parameters apart from what the caller wrote before; Parts puts no space ahead of
    // its first part. A duration of 500000 and a gain of 10000 give "duration 500000 gain 10000"
    // after it.
    text.Append(" ");
    Parts parts(text);
    if (flags & DIEP_DURATION) {
        CountOrInfinite(parts.Next("duration "), e.dwDuration);
    }
    if (flags & DIEP_GAIN) {
        parts.Next("gain ").AppendInt(e.dwGain);
    }
    if (flags & DIEP_STARTDELAY) {
        parts.Next("start delay ").AppendInt(e.dwStartDelay);
    }
    // With a size of 0 there is no structure to read, so the part is left out even when the flag
    // is set.
    if (flags & DIEP_TYPESPECIFICPARAMS && e.cbTypeSpecificParams != 0) {
        TypeSpecific(parts, e, kind);
    }
}

// AddRef and Release return a reference count, not an HRESULT. A count of 1 has the same value as
// S_FALSE, so these calls must not get a result name.
bool CountsReferences(simdi::Method method) {
    return method == simdi::Method::DirectInputAddRef ||
           method == simdi::Method::DirectInputRelease || method == simdi::Method::DeviceAddRef ||
           method == simdi::Method::DeviceRelease || method == simdi::Method::EffectAddRef ||
           method == simdi::Method::EffectRelease;
}

// The calls that set an effect's parameters; false for any other.
bool ParametersCall(DeviceCallRecord& record, const simdi::Call& call, Kind kind) {
    Details& details = record.details;
    switch (call.method) {
    case simdi::Method::CreateEffect:
        record.kind = CallKind::CreateEffect;
        // CreateEffect passes no flags of its own; recording DIEP_ALLPARAMS lets a new effect be
        // read like a SetParameters call that names everything.
        record.flags = DIEP_ALLPARAMS;
        record.duration = call.effect.dwDuration;
        record.startDelay = call.effect.dwStartDelay;
        details.Append("created ").AppendInt(call.created);
        EffectDetails(details, call.effect, DIEP_ALLPARAMS, kind);
        return true;
    case simdi::Method::SetParameters:
        record.kind = CallKind::SetParameters;
        record.flags = call.flags;
        // Duration and start delay are copied whatever the flags say: record.flags tells whether
        // the call really set them.
        record.duration = call.effect.dwDuration;
        record.startDelay = call.effect.dwStartDelay;
        details.Append("flags ").AppendHex32(call.flags);
        EffectDetails(details, call.effect, call.flags, kind);
        return true;
    default:
        return false;
    }
}

// The calls that start and stop effects or the device; false for any other.
bool PlayCall(DeviceCallRecord& record, const simdi::Call& call) {
    Details& details = record.details;
    switch (call.method) {
    case simdi::Method::Start:
        record.kind = CallKind::Start;
        // The raw count is kept, INFINITE included; only the details put it in words.
        record.value = call.iterations;
        CountOrInfinite(details.Append("iterations "), call.iterations);
        details.Append(" flags ").AppendHex32(call.flags);
        return true;
    case simdi::Method::Stop:
        record.kind = CallKind::Stop;
        return true;
    case simdi::Method::SendForceFeedbackCommand:
        record.kind = CallKind::Command;
        // For a command, value holds the command's flags, where for a start it holds the
        // iterations.
        record.value = call.flags;
        details.Append("flags ").AppendHex32(call.flags);
        return true;
    default:
        return false;
    }
}

// The calls that find and set up the device, with what they pass.
void SetupCall(DeviceCallRecord& record, const simdi::Call& call) {
    Details& details = record.details;
    switch (call.method) {
    case simdi::Method::SetProperty:
    case simdi::Method::GetProperty:
        // Only setting the gain gets a kind and a value; reading it, or setting another property,
        // shows in the details alone.
        if (call.method == simdi::Method::SetProperty && call.property == kGainProperty) {
            record.kind = CallKind::SetGain;
            record.value = call.propertyData;
        }
        details.Append("property ")
            .AppendInt(static_cast<std::int64_t>(call.property))
            .Append(" data ")
            .AppendInt(call.propertyData);
        break;
    case simdi::Method::SetCooperativeLevel:
    case simdi::Method::EnumDevices:
    case simdi::Method::EnumObjects:
        details.Append("flags ").AppendHex32(call.flags);
        break;
    case simdi::Method::SetDataFormat:
        details.Append("data size ").AppendInt(call.dataSize);
        break;
    case simdi::Method::GetForceFeedbackState:
        // The state is what the call wrote back, not something the caller passed in.
        details.Append("state ").AppendHex32(call.stateWritten);
        break;
    case simdi::Method::CreateDevice:
        record.kind = CallKind::CreateDevice;
        details.Append("created ").AppendInt(call.created);
        break;
    case simdi::Method::DirectInput8Create:
        details.Append("created ").AppendInt(call.created);
        break;
    // Any other method keeps the record's default kind and adds no details.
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
    // An effect of -1 must not index the roster: the name stays empty here, and the kind below
    // becomes None.
    record.effect = effect >= 0 ? kEffectRoster[effect].name : "";
    record.effectIndex = effect;
    record.code = call.result;
    // The cast keeps the bits of a negative failure code, so DIERR_INPUTLOST shows its usual
    // digits, 8007001E.
    record.result.AppendHex32(static_cast<std::uint32_t>(call.result));
    const char* name = CountsReferences(call.method) ? nullptr : ResultName(call.result);
    if (name != nullptr) {
        record.result.Append(" ").Append(name);
    }
    const Kind kind = effect >= 0 ? EffectFamilyOf(kEffectRoster[effect].kind) : Kind::None;
    // The first function that returns true ends the search; SetupCall comes last because it takes
    // whatever is left and reports nothing back.
    if (!ParametersCall(record, call, kind) && !PlayCall(record, call)) {
        SetupCall(record, call);
    }
    return record;
}

} // namespace hsim
