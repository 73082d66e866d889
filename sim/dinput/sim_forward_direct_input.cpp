// Forwarding: DirectInput8Create, the wrapped IDirectInput8A and what the
// three wrappers share.
#include "sim/dinput/sim_forward.h"

#include "sim/dinput/sim_call_notes.h"

namespace simdi {
namespace detail {

namespace {

// Serves both ForwardAddRef and ForwardRelease. The core's refCount mirrors whatever count the
// real object last returned, and CheckAlive reads it. Once the real object has reported 0, a
// further call is noted as a violation and answered 0 here, and the real pointer, which may be
// gone by then, is not used again.
ULONG Counted(ObjectCore& core, Method method, IUnknown* real, bool add) {
    const std::size_t slot = BeginCall(method, core.id);
    if (!CheckAlive(core, method)) {
        EndCall(slot, 0);
        return 0;
    }
    ULONG count;
    {
        // Kept to a block of its own so that it spans just the real call. While it is in force
        // BeginCall hands out no slot, so calls the real object makes back into the simulator stay
        // out of the record.
        InsideForwarded inside;
        count = add ? real->AddRef() : real->Release();
    }
    core.refCount = count;
    EndCall(slot, static_cast<HRESULT>(count));
    return count;
}

} // namespace

ULONG ForwardAddRef(ObjectCore& core, Method method, IUnknown* real) {
    return Counted(core, method, real, true);
}

ULONG ForwardRelease(ObjectCore& core, Method method, IUnknown* real) {
    return Counted(core, method, real, false);
}

HRESULT ForwardDirectInput8Create(HINSTANCE hinst, DWORD version, REFIID riid, LPVOID* out,
                                  LPUNKNOWN outer) {
    // Object 0 stands for no object: nothing exists yet, and the ids Register gives start at 1.
    const std::size_t slot = BeginCall(Method::DirectInput8Create, 0);
    NoteDirectInput8Create(RecordAt(slot), hinst, version, riid, outer);
    State& state = TheState();
    HRESULT result;
    {
        InsideForwarded inside;
        result = state.forwardTo(hinst, version, riid, out, outer);
    }
    // Only the interface the plug-in asks for is wrapped; another is the
    // real object's own.
    if (SUCCEEDED(result) && out != nullptr && *out != nullptr &&
        IsEqualGUID(riid, IID_IDirectInput8A)) {
        // The state owns the wrapper and the caller gets a plain pointer. Releasing does not
        // delete it, so a late call still finds a core to check. The core's initial refCount of 1
        // matches the one reference a successful create returns.
        state.forwardedDirectInputs.push_back(std::make_unique<ForwardedDirectInput>());
        ForwardedDirectInput* wrapper = state.forwardedDirectInputs.back().get();
        wrapper->core.kind = ObjectKind::DirectInput;
        wrapper->real = static_cast<IDirectInput8A*>(*out);
        // Register stores the address of the core and fills in its id, so it must run before
        // NoteCreated reads that id. The address stays good when the list grows, because the list
        // moves the unique_ptrs and not the wrappers.
        Register(wrapper->core);
        *out = static_cast<IDirectInput8A*>(wrapper);
        NoteCreated(RecordAt(slot), wrapper->core.id);
    }
    return EndCall(slot, result);
}

HRESULT ForwardedDirectInput::QueryInterface(REFIID riid, void** ppvObject) {
    return ForwardQuery(core, Method::DirectInputQueryInterface, real, riid, IID_IDirectInput8A,
                        static_cast<IDirectInput8A*>(this), ppvObject);
}

ULONG ForwardedDirectInput::AddRef() {
    return ForwardAddRef(core, Method::DirectInputAddRef, real);
}

ULONG ForwardedDirectInput::Release() {
    return ForwardRelease(core, Method::DirectInputRelease, real);
}

HRESULT ForwardedDirectInput::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* device,
                                           LPUNKNOWN outer) {
    ForwardScope scope(Method::CreateDevice, core);
    NoteCreateDevice(scope.Record(), rguid, outer);
    // The real object writes its own device pointer straight into the caller's variable. It is
    // saved in the wrapper below and then replaced, so the caller goes on to work through the
    // wrapper. After a failure the variable stays as the real object left it.
    const HRESULT result = scope.Forward([&] { return real->CreateDevice(rguid, device, outer); });
    if (SUCCEEDED(result) && device != nullptr && *device != nullptr) {
        State& state = TheState();
        state.forwardedDevices.push_back(std::make_unique<ForwardedDevice>());
        ForwardedDevice* wrapper = state.forwardedDevices.back().get();
        wrapper->core.kind = ObjectKind::Device;
        // Register sets neither the kind nor the parent, so both are filled in here.
        wrapper->core.parent = core.id;
        wrapper->real = *device;
        Register(wrapper->core);
        *device = wrapper;
        NoteCreated(scope.Record(), wrapper->core.id);
    }
    return result;
}

HRESULT ForwardedDirectInput::EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback,
                                          LPVOID context, DWORD flags) {
    ForwardScope scope(Method::EnumDevices, core);
    // Notes the caller's own context. The real object is given the address of the local pair
    // instead, so this is the place where the original value can be recorded.
    NoteEnumDevices(scope.Record(), devType, context, flags);
    // Lives on the stack, which is enough because EnumDevices makes its callbacks before it
    // returns.
    CallerCallback<LPDIENUMDEVICESCALLBACKA> caller{callback, context};
    const auto handOn = HandToCaller<LPCDIDEVICEINSTANCEA, LPDIENUMDEVICESCALLBACKA>;
    return scope.Forward([&] {
        // A null callback is passed on as null, so that the real object sees the missing argument
        // and gives its own answer to it.
        return real->EnumDevices(devType, callback != nullptr ? handOn : nullptr, &caller, flags);
    });
}

// This and the remaining methods of the class share the single name DirectInputOther, so the
// record shows that one of them was called and what it returned, but neither which one nor its
// arguments.
HRESULT ForwardedDirectInput::GetDeviceStatus(REFGUID rguidInstance) {
    return ForwardPlain(Method::DirectInputOther, core,
                        [&] { return real->GetDeviceStatus(rguidInstance); });
}

HRESULT ForwardedDirectInput::RunControlPanel(HWND owner, DWORD flags) {
    return ForwardPlain(Method::DirectInputOther, core,
                        [&] { return real->RunControlPanel(owner, flags); });
}

HRESULT ForwardedDirectInput::Initialize(HINSTANCE instance, DWORD version) {
    return ForwardPlain(Method::DirectInputOther, core,
                        [&] { return real->Initialize(instance, version); });
}

HRESULT ForwardedDirectInput::FindDevice(REFGUID rguid, LPCSTR name, LPGUID instance) {
    return ForwardPlain(Method::DirectInputOther, core,
                        [&] { return real->FindDevice(rguid, name, instance); });
}

HRESULT ForwardedDirectInput::EnumDevicesBySemantics(LPCSTR user, LPDIACTIONFORMATA format,
                                                     LPDIENUMDEVICESBYSEMANTICSCBA callback,
                                                     LPVOID context, DWORD flags) {
    return ForwardPlain(Method::DirectInputOther, core, [&] {
        return real->EnumDevicesBySemantics(user, format, callback, context, flags);
    });
}

HRESULT ForwardedDirectInput::ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK callback,
                                               LPDICONFIGUREDEVICESPARAMSA params, DWORD flags,
                                               LPVOID context) {
    return ForwardPlain(Method::DirectInputOther, core,
                        [&] { return real->ConfigureDevices(callback, params, flags, context); });
}

} // namespace detail

// Must be called before ForwardDirectInput8Create, which calls through this pointer. A later
// change affects new creations alone, since existing wrappers hold their own real objects.
void ForwardTo(DirectInput8CreateFn entry) {
    detail::TheState().forwardTo = entry;
}

} // namespace simdi
