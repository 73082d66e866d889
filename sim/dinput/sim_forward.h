// Forwarding: wrappers around another DirectInput's objects (the system's
// own, for a real stick). Each method records its call exactly as the
// simulated object of the same interface records it, passes the call on to
// the real object unchanged and records the real answer; objects the real
// one hands out (devices, effects) are wrapped in turn. Callbacks reach the
// caller with the caller's own context, and the caller's calls from inside
// them are recorded in order.
//
// A wrapper counts references as its real object answers them. After its
// last Release it no longer calls the real object (which is gone): the call
// is a violation, answered DIERR_NOTINITIALIZED.
#pragma once

#include "sim/dinput/sim_call_notes.h"
#include "sim/dinput/sim_state.h"

namespace simdi {
namespace detail {

// Marks a call running in a real object; see State::insideForwarded.
class InsideForwarded {
public:
    InsideForwarded() { ++TheState().insideForwarded; }
    ~InsideForwarded() { --TheState().insideForwarded; }
    InsideForwarded(const InsideForwarded&) = delete;
    InsideForwarded& operator=(const InsideForwarded&) = delete;
};

// The caller's code, run from inside a forwarded call (a callback).
class BackToCaller {
public:
    BackToCaller() : saved_(TheState().insideForwarded) { TheState().insideForwarded = 0; }
    ~BackToCaller() { TheState().insideForwarded = saved_; }
    BackToCaller(const BackToCaller&) = delete;
    BackToCaller& operator=(const BackToCaller&) = delete;

private:
    int saved_;
};

// One forwarded call on a wrapper: its record (begun first, so that calls
// made from callbacks follow it) and the call on the real object.
class ForwardScope {
public:
    ForwardScope(Method method, const ObjectCore& core)
        : method_(method), core_(core), slot_(BeginCall(method, core.id)) {}
    Call* Record() const { return RecordAt(slot_); }
    // The real object's answer; after the wrapper's last Release the real
    // object is gone and is not called: a violation, DIERR_NOTINITIALIZED.
    template <class RealCall>
    HRESULT Forward(RealCall&& call) {
        if (!CheckAlive(core_, method_)) {
            return EndCall(slot_, DIERR_NOTINITIALIZED);
        }
        HRESULT result;
        {
            InsideForwarded inside;
            result = call();
        }
        return EndCall(slot_, result);
    }

private:
    Method method_;
    const ObjectCore& core_;
    std::size_t slot_;
};

// A method recorded with no arguments, forwarded as it is.
template <class RealCall>
HRESULT ForwardPlain(Method method, const ObjectCore& core, RealCall&& call) {
    return ForwardScope(method, core).Forward(call);
}

// The caller's callback and context, for the callback given to the real
// object in their place: it hands each item on with the caller's calls
// recorded again.
template <class Callback>
struct CallerCallback {
    Callback callback;
    LPVOID context;
};

template <class Item, class Callback>
BOOL CALLBACK HandToCaller(Item item, LPVOID context) {
    const auto* caller = static_cast<const CallerCallback<Callback>*>(context);
    BackToCaller back;
    return caller->callback(item, caller->context);
}

// QueryInterface on a wrapper: for its own interface and IUnknown it hands
// out itself (the real object counted the reference); any other interface is
// the real object's, unwrapped.
template <class Real>
HRESULT ForwardQuery(ObjectCore& core, Method method, Real* real, REFIID riid, const GUID& own,
                     void* self, void** ppvObject) {
    ForwardScope scope(method, core);
    NoteQueryInterface(scope.Record(), riid);
    const HRESULT result = scope.Forward([&] { return real->QueryInterface(riid, ppvObject); });
    if (SUCCEEDED(result) && ppvObject != nullptr &&
        (IsEqualGUID(riid, own) || IsEqualGUID(riid, IID_IUnknown))) {
        *ppvObject = self;
        ++core.refCount;
        NoteCreated(scope.Record(), core.id);
    }
    return result;
}

// AddRef and Release: the real count is the answer and the wrapper's count.
ULONG ForwardAddRef(ObjectCore& core, Method method, IUnknown* real);
ULONG ForwardRelease(ObjectCore& core, Method method, IUnknown* real);

// DirectInput8Create while forwarding.
HRESULT ForwardDirectInput8Create(HINSTANCE hinst, DWORD version, REFIID riid, LPVOID* out,
                                  LPUNKNOWN outer);

class ForwardedDirectInput : public IDirectInput8A {
public:
    ObjectCore core;
    IDirectInput8A* real = nullptr;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* device,
                                           LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback,
                                          LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND owner, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version) override;
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID rguid, LPCSTR name, LPGUID instance) override;
    // The devices these two hand to their callbacks are the real ones, not
    // wrapped: calls on them are not recorded.
    HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(LPCSTR user, LPDIACTIONFORMATA format,
                                                     LPDIENUMDEVICESBYSEMANTICSCBA callback,
                                                     LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK callback,
                                               LPDICONFIGUREDEVICESPARAMSA params, DWORD flags,
                                               LPVOID context) override;
};

class ForwardedDevice : public IDirectInputDevice8A {
public:
    ObjectCore core;
    IDirectInputDevice8A* real = nullptr;
    bool paused = false; // as the last accepted pause or continue left it

    // Its effects stop playing (reset, stop-all, unacquire, release).
    void StopEffects(bool unload);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetCapabilities(LPDIDEVCAPS caps) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                          DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID property, LPDIPROPHEADER header) override;
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID property, LPCDIPROPHEADER header) override;
    HRESULT STDMETHODCALLTYPE Acquire() override;
    HRESULT STDMETHODCALLTYPE Unacquire() override;
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override;
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD size, LPDIDEVICEOBJECTDATA data, LPDWORD inOut,
                                            DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override;
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE event) override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA info, DWORD object,
                                            DWORD how) override;
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(LPDIDEVICEINSTANCEA info) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND owner, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version, REFGUID rguid) override;
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID type, LPCDIEFFECT params,
                                           LPDIRECTINPUTEFFECT* effect, LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, LPVOID context,
                                          DWORD type) override;
    HRESULT STDMETHODCALLTYPE GetEffectInfo(LPDIEFFECTINFOA info, REFGUID type) override;
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD state) override;
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD command) override;
    // The callback sees the wrappers of the effects; a real effect that has
    // none (not created through this wrapper) is skipped.
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(
        LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE escape) override;
    HRESULT STDMETHODCALLTYPE Poll() override;
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD size, LPCDIDEVICEOBJECTDATA data, LPDWORD inOut,
                                             DWORD flags) override;
    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR file, LPDIENUMEFFECTSINFILECALLBACK callback,
                                                LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR file, DWORD entries, LPDIFILEEFFECT effects,
                                                DWORD flags) override;
    HRESULT STDMETHODCALLTYPE BuildActionMap(LPDIACTIONFORMATA format, LPCSTR user,
                                             DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetActionMap(LPDIACTIONFORMATA format, LPCSTR user,
                                           DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetImageInfo(LPDIDEVICEIMAGEINFOHEADERA header) override;
};

class ForwardedEffect : public IDirectInputEffect {
public:
    ObjectCore core;
    IDirectInputEffect* real = nullptr;
    // What the real device accepted, kept as a simulated effect keeps it, for
    // the levels (never registered, never called by the caller).
    SimEffect shadow;

    ForwardedDevice* Device() const;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version, REFGUID rguid) override;
    HRESULT STDMETHODCALLTYPE GetEffectGuid(LPGUID guid) override;
    HRESULT STDMETHODCALLTYPE GetParameters(LPDIEFFECT params, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetParameters(LPCDIEFFECT params, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Start(DWORD iterations, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE GetEffectStatus(LPDWORD status) override;
    HRESULT STDMETHODCALLTYPE Download() override;
    HRESULT STDMETHODCALLTYPE Unload() override;
    HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE escape) override;
};

} // namespace detail
} // namespace simdi
