// The simulated IDirectInput8A and its entry point DirectInput8Create.
#include "sim/dinput/sim_call_notes.h"
#include "sim/dinput/sim_forward.h"
#include "sim/dinput/sim_state.h"

#include <algorithm>

namespace simdi {
namespace detail {

namespace {

constexpr DWORD kJoystickDevType = 0x00010114;                      // DI8DEVTYPE_JOYSTICK, standard
constexpr HRESULT kOldVersion = static_cast<HRESULT>(0x8007047Eu);  // DIERR_OLDDIRECTINPUTVERSION
constexpr HRESULT kBetaVersion = static_cast<HRESULT>(0x80070481u); // DIERR_BETADIRECTINPUTVERSION
// The device class sits in the low byte of the type passed to EnumDevices.
constexpr DWORD kClassMask = 0xFF;

// Takes the array by reference so that sizeof gives the field's full size. `terminated` chooses
// between an ordinary C string and a field without a terminator, for callers that must cope with
// one.
void CopyBounded(char (&field)[MAX_PATH], const std::string& text, bool terminated) {
    std::memset(field, 0, sizeof field);
    if (terminated) {
        // Leaves the last byte zero: of a 300-character name 259 characters are copied.
        const std::size_t length = std::min<std::size_t>(text.size(), sizeof field - 1);
        std::memcpy(field, text.data(), length);
        return;
    }
    // Filled to the last byte, no terminator anywhere in the field.
    const std::string filler = text.empty() ? std::string("X") : text;
    for (std::size_t i = 0; i < sizeof field; ++i) {
        // Repeats the text over all 260 bytes: "Pad" gives PadPad... and ends in 'a', as 259 % 3
        // is 1. A zero byte inside the text becomes 'X', or it would act as a terminator.
        const char c = filler[i % filler.size()];
        field[i] = c == '\0' ? 'X' : c;
    }
}

} // namespace

// Derived from the index alone, so CreateDevice can find a joystick by computing the GUIDs again.
// Joystick 2 has 0x5D1A0002 here and 0x5D1B0002 as its product, which also differs in the last
// byte.
GUID InstanceGuidOf(std::size_t index) {
    return GUID{0x5D1A0000u + static_cast<DWORD>(index),
                0x4A11,
                0x11D0,
                {0x80, 0x00, 0x53, 0x49, 0x4D, 0x44, 0x49, 0x00}};
}

GUID ProductGuidOf(std::size_t index) {
    return GUID{0x5D1B0000u + static_cast<DWORD>(index),
                0x4A11,
                0x11D0,
                {0x80, 0x00, 0x53, 0x49, 0x4D, 0x44, 0x49, 0x01}};
}

// The index must be valid, since it is not checked here.
void FillDeviceInstance(std::size_t index, DIDEVICEINSTANCEA& out) {
    const Joystick& joystick = TheState().joysticks[index];
    // Saved because the memset would wipe the size the caller set.
    const DWORD size = out.dwSize;
    std::memset(&out, 0, sizeof out);
    out.dwSize = size;
    out.guidInstance = InstanceGuidOf(index);
    out.guidProduct = ProductGuidOf(index);
    out.dwDevType = kJoystickDevType;
    CopyBounded(out.tszInstanceName, joystick.instanceName, true);
    CopyBounded(out.tszProductName, joystick.productName, joystick.terminatedProductName);
    // A joystick without force feedback reports an all-zero driver GUID.
    out.guidFFDriver = joystick.forceFeedback ? ProductGuidOf(index) : GUID{};
    out.wUsagePage = 0x01; // generic desktop
    out.wUsage = 0x04;     // joystick
}

// The state owns the object; the returned pointer stays valid until Reset clears the list.
SimDirectInput* NewDirectInput() {
    State& state = TheState();
    state.directInputs.push_back(std::make_unique<SimDirectInput>());
    SimDirectInput* object = state.directInputs.back().get();
    object->core.kind = ObjectKind::DirectInput;
    Register(object->core);
    return object;
}

HRESULT SimDirectInput::QueryInterface(REFIID riid, void** ppvObject) {
    return QueryObject(core, Method::DirectInputQueryInterface, riid, IID_IDirectInput8A,
                       static_cast<IDirectInput8A*>(this), ppvObject);
}

ULONG SimDirectInput::AddRef() {
    return AddRefObject(core, Method::DirectInputAddRef);
}

ULONG SimDirectInput::Release() {
    return ReleaseObject(core, Method::DirectInputRelease);
}

HRESULT SimDirectInput::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* device,
                                     LPUNKNOWN outer) {
    // The output pointer is cleared before any later failure can return, so a caller never finds
    // an old device in it.
    CallScope scope(Method::CreateDevice, core);
    NoteCreateDevice(scope.Record(), rguid, outer);
    if (device == nullptr) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    *device = nullptr;
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (outer != nullptr) {
        return scope.Return(DIERR_NOAGGREGATION);
    }
    State& state = TheState();
    std::size_t index = 0;
    // Stops at the first joystick whose instance or product GUID matches. If none does, the index
    // ends equal to the size, which the next test must rule out before it reads the entry.
    while (index < state.joysticks.size() && !IsEqualGUID(InstanceGuidOf(index), rguid) &&
           !IsEqualGUID(ProductGuidOf(index), rguid)) {
        ++index;
    }
    if (index == state.joysticks.size() || !state.joysticks[index].attached) {
        return scope.Return(DIERR_DEVICENOTREG);
    }
    const Joystick& joystick = state.joysticks[index];
    // A configured failure creates nothing. A configured success code is returned at the end in
    // place of DI_OK.
    if (FAILED(joystick.createDeviceResult)) {
        return scope.Return(joystick.createDeviceResult);
    }
    state.devices.push_back(std::make_unique<SimDevice>());
    SimDevice* created = state.devices.back().get();
    created->core.kind = ObjectKind::Device;
    created->core.joystick = index;
    created->core.parent = core.id;
    // Only the starting value: later commands change the device's own copy and not the joystick's
    // configuration.
    created->forceFeedbackState = joystick.forceFeedbackState;
    // Registered before the id is read for the record below.
    Register(created->core);
    *device = created;
    NoteCreated(scope.Record(), created->core.id);
    return scope.Succeed(joystick.createDeviceResult);
}

HRESULT SimDirectInput::EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback,
                                    LPVOID context, DWORD flags) {
    CallScope scope(Method::EnumDevices, core);
    NoteEnumDevices(scope.Record(), devType, context, flags);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (callback == nullptr) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    const DWORD deviceClass = devType & kClassMask;
    // Another class is not an error: the loop is skipped and the call succeeds without a callback.
    const bool classMatches = deviceClass == DI8DEVCLASS_ALL || deviceClass == DI8DEVCLASS_GAMECTRL;
    // Indexes, not references: a callback may add joysticks or devices.
    for (std::size_t index = 0; classMatches && index < TheState().joysticks.size(); ++index) {
        // Used only up to the callback, which may move the joysticks. The size is read again on
        // each pass, so one added by a callback is listed too.
        const Joystick& joystick = TheState().joysticks[index];
        if ((flags & DIEDFL_ATTACHEDONLY) != 0 && !joystick.attached) {
            continue;
        }
        if ((flags & DIEDFL_FORCEFEEDBACK) != 0 && !joystick.forceFeedback) {
            continue;
        }
        DIDEVICEINSTANCEA instance;
        // Must be set before the fill, which carries dwSize over and zeroes the rest.
        instance.dwSize = sizeof instance;
        FillDeviceInstance(index, instance);
        if (callback(&instance, context) == DIENUM_STOP) {
            break;
        }
    }
    return scope.Succeed(DI_OK);
}

// This and the methods that follow it in the class leave their arguments unread and give the
// answer of Other().
HRESULT SimDirectInput::GetDeviceStatus(REFGUID) {
    return Other();
}
HRESULT SimDirectInput::RunControlPanel(HWND, DWORD) {
    return Other();
}
HRESULT SimDirectInput::Initialize(HINSTANCE, DWORD) {
    return Other();
}
HRESULT SimDirectInput::FindDevice(REFGUID, LPCSTR, LPGUID) {
    return Other();
}
HRESULT SimDirectInput::EnumDevicesBySemantics(LPCSTR, LPDIACTIONFORMATA,
                                               LPDIENUMDEVICESBYSEMANTICSCBA, LPVOID, DWORD) {
    return Other();
}
HRESULT SimDirectInput::ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK, LPDICONFIGUREDEVICESPARAMSA,
                                         DWORD, LPVOID) {
    return Other();
}

namespace {

// No object exists yet, so the call is recorded under id 0, with BeginCall and EndCall directly.
// EndCall must close the slot on every way out.
HRESULT WINAPI SimulatedCreate(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                               LPUNKNOWN punkOuter) {
    const std::size_t slot = BeginCall(Method::DirectInput8Create, 0);
    NoteDirectInput8Create(RecordAt(slot), hinst, dwVersion, riidltf, punkOuter);
    if (ppvOut == nullptr) {
        return EndCall(slot, DIERR_INVALIDPARAM);
    }
    *ppvOut = nullptr;
    HRESULT injected = DI_OK;
    // Asked after the null check, so a call without an output pointer does not reach the injected
    // faults.
    const bool fired = InjectedResult(Method::DirectInput8Create, injected);
    // An injected failure ends the call here. An injected success such as S_FALSE lets it go on
    // through the checks below and replaces DI_OK at the end.
    if (fired && FAILED(injected)) {
        return EndCall(slot, injected);
    }
    if (hinst == nullptr) {
        return EndCall(slot, DIERR_INVALIDPARAM);
    }
    // Exactly 0x0800 is accepted: 0x0700 gets the old-version error and 0x0900 the beta one.
    if (dwVersion < 0x0800) {
        return EndCall(slot, kOldVersion);
    }
    if (dwVersion > 0x0800) {
        return EndCall(slot, kBetaVersion);
    }
    if (punkOuter != nullptr) {
        return EndCall(slot, DIERR_NOAGGREGATION);
    }
    // Only the ANSI interface is offered; asking for IID_IDirectInput8W gives DIERR_NOINTERFACE.
    if (!IsEqualGUID(riidltf, IID_IDirectInput8A)) {
        return EndCall(slot, DIERR_NOINTERFACE);
    }
    SimDirectInput* object = NewDirectInput();
    *ppvOut = static_cast<IDirectInput8A*>(object);
    NoteCreated(RecordAt(slot), object->core.id);
    return EndCall(slot, fired ? injected : DI_OK);
}

} // namespace
} // namespace detail

// Unlike DirectInput8Create below, the returned function does not look at forwardTo, so calls
// through it reach the simulation even while forwarding is on.
DirectInput8CreateFn SimulatedDirectInput8Create() {
    return detail::SimulatedCreate;
}

} // namespace simdi

// Defined outside the namespace with C linkage, so that code calling the system's entry point
// links to this one unchanged.
extern "C" HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf,
                                             LPVOID* ppvOut, LPUNKNOWN punkOuter) {
    // Decided anew at each call: changing forwardTo affects the objects created afterwards, not
    // those already handed out.
    if (simdi::detail::TheState().forwardTo != nullptr) {
        return simdi::detail::ForwardDirectInput8Create(hinst, dwVersion, riidltf, ppvOut,
                                                        punkOuter);
    }
    return simdi::detail::SimulatedCreate(hinst, dwVersion, riidltf, ppvOut, punkOuter);
}
