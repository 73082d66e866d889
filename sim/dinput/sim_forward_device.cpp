// Forwarding: the wrapped IDirectInputDevice8A.
#include "sim/dinput/sim_forward.h"

#include "sim/dinput/sim_call_notes.h"

namespace simdi {
namespace detail {

namespace {

using EnumCreatedCaller = CallerCallback<LPDIENUMCREATEDEFFECTOBJECTSCALLBACK>;

// The real device calls this with its own effect, which is exchanged for the matching wrapper
// before the caller sees it. Released wrappers are passed over, because their real pointer may by
// now be the address of a newer effect. Without a match the enumeration goes on.
BOOL CALLBACK EnumCreatedToCaller(LPDIRECTINPUTEFFECT effect, LPVOID context) {
    const auto* caller = static_cast<const EnumCreatedCaller*>(context);
    for (const auto& wrapper : TheState().forwardedEffects) {
        if (wrapper->real == effect && wrapper->core.refCount > 0) {
            // Lives until the callback has returned, so that calls the caller makes from inside it
            // count as the caller's own; its destructor then restores the nesting count for the
            // rest of the real enumeration.
            BackToCaller back;
            return caller->callback(wrapper.get(), caller->context);
        }
    }
    return DIENUM_CONTINUE;
}

} // namespace

// Changes only the shadows of this device's effects and calls nothing on the real ones, so it
// belongs after a real call that has already stopped them. With unload false, a downloaded effect
// stays downloaded; with unload true the flag is cleared. An effect that was not downloaded stays
// so in both cases.
void ForwardedDevice::StopEffects(bool unload) {
    for (const auto& effect : TheState().forwardedEffects) {
        if (effect->core.parent == core.id) {
            effect->shadow.started = false;
            effect->shadow.downloaded = effect->shadow.downloaded && !unload;
        }
    }
}

HRESULT ForwardedDevice::QueryInterface(REFIID riid, void** ppvObject) {
    return ForwardQuery(core, Method::DeviceQueryInterface, real, riid, IID_IDirectInputDevice8A,
                        static_cast<IDirectInputDevice8A*>(this), ppvObject);
}

ULONG ForwardedDevice::AddRef() {
    return ForwardAddRef(core, Method::DeviceAddRef, real);
}

ULONG ForwardedDevice::Release() {
    const ULONG count = ForwardRelease(core, Method::DeviceRelease, real);
    // Zero is the real object's own count, so the device is gone and its effects keep neither
    // their playing nor their download.
    if (count == 0) {
        StopEffects(true);
    }
    return count;
}

HRESULT ForwardedDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                     DWORD flags) {
    ForwardScope scope(Method::EnumObjects, core);
    // The record gets the caller's own context, not the address of the local pair that is passed
    // to the real device in its place.
    NoteEnumObjects(scope.Record(), context, flags);
    // A local is enough, because the real EnumObjects makes its callbacks before it returns.
    CallerCallback<LPDIENUMDEVICEOBJECTSCALLBACKA> caller{callback, context};
    const auto handOn = HandToCaller<LPCDIDEVICEOBJECTINSTANCEA, LPDIENUMDEVICEOBJECTSCALLBACKA>;
    return scope.Forward(
        [&] { return real->EnumObjects(callback != nullptr ? handOn : nullptr, &caller, flags); });
}

HRESULT ForwardedDevice::GetProperty(REFGUID property, LPDIPROPHEADER header) {
    ForwardScope scope(Method::GetProperty, core);
    NoteGetProperty(scope.Record(), property, header);
    const HRESULT result = scope.Forward([&] { return real->GetProperty(property, header); });
    // The value may be read only after success and only from a structure of the right kind, which
    // dwSize tells. A DIPROPDWORD has 20 bytes and is noted; a DIPROPRANGE has 24 and is returned
    // to the caller without a note of its values.
    if (SUCCEEDED(result) && header != nullptr && header->dwSize == sizeof(DIPROPDWORD)) {
        NotePropertyWritten(scope.Record(), reinterpret_cast<const DIPROPDWORD*>(header)->dwData);
    }
    return result;
}

HRESULT ForwardedDevice::SetProperty(REFGUID property, LPCDIPROPHEADER header) {
    ForwardScope scope(Method::SetProperty, core);
    // Noted before the call, so a value that the real device refuses is on record as well.
    NoteSetProperty(scope.Record(), property, header);
    return scope.Forward([&] { return real->SetProperty(property, header); });
}

HRESULT ForwardedDevice::Acquire() {
    // The lambda captures by reference, which holds because ForwardPlain runs it before returning;
    // the other forwarded calls rely on the same.
    return ForwardPlain(Method::Acquire, core, [&] { return real->Acquire(); });
}

HRESULT ForwardedDevice::Unacquire() {
    const HRESULT result = ForwardPlain(Method::Unacquire, core, [&] { return real->Unacquire(); });
    // Compared with DI_OK rather than tested with SUCCEEDED: DI_NOEFFECT, the answer for a device
    // that was not acquired, is also a success code, and the shadows must not change for it.
    if (result == DI_OK) {
        // Giving up the device stops what it plays.
        StopEffects(false);
    }
    return result;
}

HRESULT ForwardedDevice::SetDataFormat(LPCDIDATAFORMAT format) {
    ForwardScope scope(Method::SetDataFormat, core);
    NoteSetDataFormat(scope.Record(), format);
    return scope.Forward([&] { return real->SetDataFormat(format); });
}

HRESULT ForwardedDevice::SetCooperativeLevel(HWND hwnd, DWORD flags) {
    ForwardScope scope(Method::SetCooperativeLevel, core);
    NoteSetCooperativeLevel(scope.Record(), hwnd, flags);
    return scope.Forward([&] { return real->SetCooperativeLevel(hwnd, flags); });
}

HRESULT ForwardedDevice::GetDeviceInfo(LPDIDEVICEINSTANCEA info) {
    ForwardScope scope(Method::GetDeviceInfo, core);
    // Noted before the real device fills the structure, so the record is taken from what the
    // caller passed in.
    NoteGetDeviceInfo(scope.Record(), info);
    return scope.Forward([&] { return real->GetDeviceInfo(info); });
}

// Lets the real device create the effect, then puts a wrapper in the caller's pointer so that
// later calls on the effect are recorded too. The shared state owns the wrapper, while the caller
// holds a plain pointer. A failed call, or one that leaves no effect behind, adds no wrapper.
HRESULT ForwardedDevice::CreateEffect(REFGUID type, LPCDIEFFECT params, LPDIRECTINPUTEFFECT* effect,
                                      LPUNKNOWN outer) {
    ForwardScope scope(Method::CreateEffect, core);
    NoteCreateEffect(scope.Record(), type, params, outer);
    const HRESULT result =
        scope.Forward([&] { return real->CreateEffect(type, params, effect, outer); });
    if (SUCCEEDED(result) && effect != nullptr && *effect != nullptr) {
        State& state = TheState();
        state.forwardedEffects.push_back(std::make_unique<ForwardedEffect>());
        ForwardedEffect* wrapper = state.forwardedEffects.back().get();
        wrapper->core.kind = ObjectKind::Effect;
        wrapper->core.parent = core.id;
        // The real pointer has to be saved before *effect is overwritten with the wrapper further
        // down.
        wrapper->real = *effect;
        wrapper->shadow.type = type;
        // Needed before Apply, which checks the size of the type-specific block against the
        // family.
        wrapper->shadow.family = FamilyOf(type);
        // An effect may be created without parameters; its shadow then keeps its initial values
        // until some are set.
        if (params != nullptr) {
            wrapper->shadow.Apply(*params, DIEP_ALLPARAMS);
        }
        // Comes before NoteCreated, which puts the wrapper's id into the record of this call.
        Register(wrapper->core);
        *effect = wrapper;
        NoteCreated(scope.Record(), wrapper->core.id);
    }
    return result;
}

HRESULT ForwardedDevice::GetForceFeedbackState(LPDWORD state) {
    ForwardScope scope(Method::GetForceFeedbackState, core);
    const HRESULT result = scope.Forward([&] { return real->GetForceFeedbackState(state); });
    // After a failure the caller's variable may never have been written, so it is read only on
    // success.
    if (SUCCEEDED(result) && state != nullptr) {
        NoteStateWritten(scope.Record(), *state);
    }
    return result;
}

// Once the real device has accepted a command, its result is repeated on the paused flag and the
// shadows. A refused command changes neither.
HRESULT ForwardedDevice::SendForceFeedbackCommand(DWORD command) {
    ForwardScope scope(Method::SendForceFeedbackCommand, core);
    NoteSendForceFeedbackCommand(scope.Record(), command);
    const HRESULT result = scope.Forward([&] { return real->SendForceFeedbackCommand(command); });
    if (SUCCEEDED(result)) {
        switch (command) {
        case DISFFC_RESET:
            paused = false;
            // A reset empties the device's effect memory, so the effects lose their download as
            // well as their playing.
            StopEffects(true);
            break;
        case DISFFC_STOPALL:
            // Stopping leaves the effects in device memory, and the paused flag keeps its value.
            StopEffects(false);
            break;
        case DISFFC_PAUSE:
            // Only the flag changes: the shadows stay marked as started, so a continue has nothing
            // to restore in them.
            paused = true;
            break;
        case DISFFC_CONTINUE:
            paused = false;
            break;
        // Commands such as switching the actuators on or off reach the real device but leave
        // nothing to keep here.
        default:
            break;
        }
    }
    return result;
}

HRESULT ForwardedDevice::EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback,
                                                  LPVOID context, DWORD flags) {
    // Pairs the caller's callback with its context for EnumCreatedToCaller. It may live on the
    // stack, as the real device finishes the enumeration inside the call below.
    EnumCreatedCaller caller{callback, context};
    return ForwardPlain(Method::DeviceOther, core, [&] {
        return real->EnumCreatedEffectObjects(callback != nullptr ? EnumCreatedToCaller : nullptr,
                                              &caller, flags);
    });
}

// This and the plain methods that follow share Method::DeviceOther and note no arguments, so the
// method in a record does not tell which of them was called.
HRESULT ForwardedDevice::GetCapabilities(LPDIDEVCAPS caps) {
    return ForwardPlain(Method::DeviceOther, core, [&] { return real->GetCapabilities(caps); });
}
// The real device writes straight into the caller's buffer, and none of the state it delivers is
// copied into the record.
HRESULT ForwardedDevice::GetDeviceState(DWORD size, LPVOID data) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->GetDeviceState(size, data); });
}
HRESULT ForwardedDevice::GetDeviceData(DWORD size, LPDIDEVICEOBJECTDATA data, LPDWORD inOut,
                                       DWORD flags) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->GetDeviceData(size, data, inOut, flags); });
}
HRESULT ForwardedDevice::SetEventNotification(HANDLE event) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->SetEventNotification(event); });
}
HRESULT ForwardedDevice::GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->GetObjectInfo(info, object, how); });
}
HRESULT ForwardedDevice::RunControlPanel(HWND owner, DWORD flags) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->RunControlPanel(owner, flags); });
}
HRESULT ForwardedDevice::Initialize(HINSTANCE instance, DWORD version, REFGUID rguid) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->Initialize(instance, version, rguid); });
}
HRESULT ForwardedDevice::EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, LPVOID context,
                                     DWORD type) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->EnumEffects(callback, context, type); });
}
HRESULT ForwardedDevice::GetEffectInfo(LPDIEFFECTINFOA info, REFGUID type) {
    return ForwardPlain(Method::DeviceOther, core, [&] { return real->GetEffectInfo(info, type); });
}
HRESULT ForwardedDevice::Escape(LPDIEFFESCAPE escape) {
    return ForwardPlain(Method::DeviceOther, core, [&] { return real->Escape(escape); });
}
// Success codes other than DI_OK, such as DI_NOEFFECT from a device that needs no polling, are
// passed along as the real device gives them.
HRESULT ForwardedDevice::Poll() {
    return ForwardPlain(Method::DeviceOther, core, [&] { return real->Poll(); });
}
HRESULT ForwardedDevice::SendDeviceData(DWORD size, LPCDIDEVICEOBJECTDATA data, LPDWORD inOut,
                                        DWORD flags) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->SendDeviceData(size, data, inOut, flags); });
}
HRESULT ForwardedDevice::EnumEffectsInFile(LPCSTR file, LPDIENUMEFFECTSINFILECALLBACK callback,
                                           LPVOID context, DWORD flags) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->EnumEffectsInFile(file, callback, context, flags); });
}
HRESULT ForwardedDevice::WriteEffectToFile(LPCSTR file, DWORD entries, LPDIFILEEFFECT effects,
                                           DWORD flags) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->WriteEffectToFile(file, entries, effects, flags); });
}
HRESULT ForwardedDevice::BuildActionMap(LPDIACTIONFORMATA format, LPCSTR user, DWORD flags) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->BuildActionMap(format, user, flags); });
}
HRESULT ForwardedDevice::SetActionMap(LPDIACTIONFORMATA format, LPCSTR user, DWORD flags) {
    return ForwardPlain(Method::DeviceOther, core,
                        [&] { return real->SetActionMap(format, user, flags); });
}
HRESULT ForwardedDevice::GetImageInfo(LPDIDEVICEIMAGEINFOHEADERA header) {
    return ForwardPlain(Method::DeviceOther, core, [&] { return real->GetImageInfo(header); });
}

} // namespace detail
} // namespace simdi
