// Forwarding: the wrapped IDirectInputEffect, with a shadow of what the real
// device accepted.
#include "sim/dinput/sim_forward.h"

#include "sim/dinput/sim_call_notes.h"

namespace simdi {
namespace detail {

// Finds the wrapper of the device that made this effect by comparing ids, as the core holds its
// parent's id and no pointer. Gives null when no forwarded device has that id, which Start allows
// for.
ForwardedDevice* ForwardedEffect::Device() const {
    for (const auto& device : TheState().forwardedDevices) {
        if (device->core.id == core.parent) {
            return device.get();
        }
    }
    return nullptr;
}

HRESULT ForwardedEffect::QueryInterface(REFIID riid, void** ppvObject) {
    return ForwardQuery(core, Method::EffectQueryInterface, real, riid, IID_IDirectInputEffect,
                        static_cast<IDirectInputEffect*>(this), ppvObject);
}

ULONG ForwardedEffect::AddRef() {
    return ForwardAddRef(core, Method::EffectAddRef, real);
}

ULONG ForwardedEffect::Release() {
    const ULONG count = ForwardRelease(core, Method::EffectRelease, real);
    // The shadow is cleared at the last reference only. While the real effect still has other
    // holders it may go on playing, so the shadow must too.
    if (count == 0) {
        shadow.started = false;
        shadow.downloaded = false;
    }
    return count;
}

HRESULT ForwardedEffect::GetEffectGuid(LPGUID guid) {
    return ForwardPlain(Method::GetEffectGuid, core, [&] { return real->GetEffectGuid(guid); });
}

HRESULT ForwardedEffect::GetParameters(LPDIEFFECT params, DWORD named) {
    ForwardScope scope(Method::GetParameters, core);
    NoteGetParameters(scope.Record(), named);
    return scope.Forward([&] { return real->GetParameters(params, named); });
}

HRESULT ForwardedEffect::SetParameters(LPCDIEFFECT params, DWORD named) {
    ForwardScope scope(Method::SetParameters, core);
    NoteSetParameters(scope.Record(), params, named);
    const HRESULT result = scope.Forward([&] { return real->SetParameters(params, named); });
    // The shadow follows what the real device accepted, so a refused call leaves it untouched. The
    // mask strips DIEP_START, DIEP_NODOWNLOAD and the like, leaving just the bits that name
    // fields.
    if (SUCCEEDED(result) && params != nullptr) {
        shadow.Apply(*params, named & DIEP_ALLPARAMS);
        // Tests for exactly DI_OK because DI_DOWNLOADSKIPPED is a success code as well: the
        // parameters were taken, but the effect did not reach the device. With DIEP_GAIN and
        // DIEP_START and a result of DI_OK, the gain is taken over and the effect counts as
        // downloaded and started.
        if (result == DI_OK && (named & DIEP_NODOWNLOAD) == 0) {
            shadow.downloaded = true;
            if ((named & DIEP_START) != 0) {
                shadow.started = true;
                // DIEP_START carries no count, so a single iteration is assumed.
                shadow.iterations = 1;
                shadow.startedAt = TheState().clock;
            }
        }
    }
    return result;
}

HRESULT ForwardedEffect::Start(DWORD count, DWORD startFlags) {
    ForwardScope scope(Method::Start, core);
    NoteStart(scope.Record(), count, startFlags);
    const HRESULT result = scope.Forward([&] { return real->Start(count, startFlags); });
    if (SUCCEEDED(result)) {
        ForwardedDevice* device = Device();
        // A solo start silences the device's other effects. This has to come before the lines
        // below, so that the stop cannot undo this effect's own start.
        if ((startFlags & DIES_SOLO) != 0 && device != nullptr) {
            device->StopEffects(false);
        }
        // Start downloads an effect that is not yet in the device, so success implies both states.
        shadow.downloaded = true;
        shadow.started = true;
        shadow.iterations = count;
        // Taken from the simulator's own clock in microseconds, not from real time.
        shadow.startedAt = TheState().clock;
    }
    return result;
}

HRESULT ForwardedEffect::Stop() {
    const HRESULT result = ForwardPlain(Method::Stop, core, [&] { return real->Stop(); });
    // Stopping leaves the effect in device memory, so downloaded keeps its value, whereas Unload
    // clears both.
    if (SUCCEEDED(result)) {
        shadow.started = false;
    }
    return result;
}

HRESULT ForwardedEffect::GetEffectStatus(LPDWORD status) {
    ForwardScope scope(Method::GetEffectStatus, core);
    const HRESULT result = scope.Forward([&] { return real->GetEffectStatus(status); });
    // The status is read after the real call has filled it in, and just when it succeeded, since
    // otherwise the caller's variable may hold anything.
    if (SUCCEEDED(result) && status != nullptr) {
        NoteStateWritten(scope.Record(), *status);
    }
    return result;
}

HRESULT ForwardedEffect::Download() {
    const HRESULT result = ForwardPlain(Method::Download, core, [&] { return real->Download(); });
    if (SUCCEEDED(result)) {
        shadow.downloaded = true;
    }
    return result;
}

HRESULT ForwardedEffect::Unload() {
    const HRESULT result = ForwardPlain(Method::Unload, core, [&] { return real->Unload(); });
    if (SUCCEEDED(result)) {
        shadow.started = false;
        shadow.downloaded = false;
    }
    return result;
}

HRESULT ForwardedEffect::Initialize(HINSTANCE instance, DWORD version, REFGUID rguid) {
    return ForwardPlain(Method::EffectOther, core,
                        [&] { return real->Initialize(instance, version, rguid); });
}

HRESULT ForwardedEffect::Escape(LPDIEFFESCAPE escape) {
    return ForwardPlain(Method::EffectOther, core, [&] { return real->Escape(escape); });
}

} // namespace detail
} // namespace simdi
