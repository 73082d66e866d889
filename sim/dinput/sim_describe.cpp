// Names of the simulated methods and one-line descriptions of recorded calls.
#include "sim/dinput/sim_state.h"

#include <cstdio>

namespace simdi {

// The table is indexed by the enum's value, so its order must follow Method exactly. A value at or
// beyond Method::Count gives "(unknown)" instead of reading past the table.
const char* MethodName(Method method) {
    static const char* const names[] = {
        "DirectInput8Create",
        "IDirectInput8A::QueryInterface",
        "IDirectInput8A::AddRef",
        "IDirectInput8A::Release",
        "IDirectInput8A::CreateDevice",
        "IDirectInput8A::EnumDevices",
        "IDirectInput8A::(other)",
        "IDirectInputDevice8A::QueryInterface",
        "IDirectInputDevice8A::AddRef",
        "IDirectInputDevice8A::Release",
        "IDirectInputDevice8A::EnumObjects",
        "IDirectInputDevice8A::GetProperty",
        "IDirectInputDevice8A::SetProperty",
        "IDirectInputDevice8A::Acquire",
        "IDirectInputDevice8A::Unacquire",
        "IDirectInputDevice8A::SetDataFormat",
        "IDirectInputDevice8A::SetCooperativeLevel",
        "IDirectInputDevice8A::GetDeviceInfo",
        "IDirectInputDevice8A::CreateEffect",
        "IDirectInputDevice8A::GetForceFeedbackState",
        "IDirectInputDevice8A::SendForceFeedbackCommand",
        "IDirectInputDevice8A::(other)",
        "IDirectInputEffect::QueryInterface",
        "IDirectInputEffect::AddRef",
        "IDirectInputEffect::Release",
        "IDirectInputEffect::GetEffectGuid",
        "IDirectInputEffect::GetParameters",
        "IDirectInputEffect::SetParameters",
        "IDirectInputEffect::Start",
        "IDirectInputEffect::Stop",
        "IDirectInputEffect::GetEffectStatus",
        "IDirectInputEffect::Download",
        "IDirectInputEffect::Unload",
        "IDirectInputEffect::(other)",
    };
    // Checks the number of names, not their order: a method added in the middle of the enum with
    // its name put at the end would compile and shift the names between.
    static_assert(sizeof names / sizeof names[0] == static_cast<std::size_t>(Method::Count),
                  "one name per method");
    const std::size_t index = static_cast<std::size_t>(method);
    return index < static_cast<std::size_t>(Method::Count) ? names[index] : "(unknown)";
}

namespace {

// The one number besides the flags that a call of this method keeps.
DWORD CallValue(const Call& call) {
    // Methods without a case give 0, so "value 0" in a description can mean either that the number
    // was zero or that the method has none.
    switch (call.method) {
    case Method::DirectInput8Create:
        return call.version;
    case Method::EnumDevices:
        return call.deviceClass;
    case Method::Start:
        return call.iterations;
    case Method::SetDataFormat:
        return call.dataSize;
    case Method::GetDeviceInfo:
        return call.recordSize;
    case Method::SetProperty:
    case Method::GetProperty:
        return call.propertyData;
    case Method::GetForceFeedbackState:
    case Method::GetEffectStatus:
        return call.stateWritten;
    default:
        return 0;
    }
}

} // namespace

// Builds the text in a fixed buffer, in two steps. A successful Start in frame 3 on object 5 with
// one iteration and no flags reads "frame 3: IDirectInputEffect::Start on 5 -> 0x00000000 flags
// 0x00000000 value 1".
std::string Describe(const Call& call) {
    char line[512];
    const int length =
        std::snprintf(line, sizeof line, "frame %llu: %s on %u -> 0x%08X flags 0x%08X value %u",
                      static_cast<unsigned long long>(call.frame), MethodName(call.method),
                      static_cast<unsigned>(call.object), static_cast<unsigned>(call.result),
                      static_cast<unsigned>(call.flags), static_cast<unsigned>(CallValue(call)));
    // snprintf returns the length the full text needs, not what it wrote. At 512 or more the line
    // was cut, and line + length would lie outside the buffer, so the effect's details are left
    // off.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof line) {
        return line;
    }
    if (call.method == Method::SetParameters || call.method == Method::CreateEffect) {
        const EffectParams& e = call.effect;
        // Starts on the terminator of the first part. If that took 70 characters, 442 bytes
        // remain, and a longer suffix is cut but still terminated.
        std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                      " [size %u flags 0x%X duration %u gain %u axes %u cb %u delay %u]",
                      static_cast<unsigned>(e.dwSize), static_cast<unsigned>(e.dwFlags),
                      static_cast<unsigned>(e.dwDuration), static_cast<unsigned>(e.dwGain),
                      static_cast<unsigned>(e.cAxes), static_cast<unsigned>(e.cbTypeSpecificParams),
                      static_cast<unsigned>(e.dwStartDelay));
    }
    return line;
}

} // namespace simdi
