// The simulator's process-wide state and its three object classes. Objects
// are never freed before simdi::Reset, so that a call through a pointer kept
// after the last Release is recorded as a violation instead of touching freed
// memory.
#pragma once

#include "sim/dinput/simdi.h"

#include <memory>

namespace simdi {
namespace detail {

class SimDirectInput;
class SimDevice;
class SimEffect;
class ForwardedDirectInput;
class ForwardedDevice;
class ForwardedEffect;

struct Fault {
    Method method;
    HRESULT result;
    std::size_t skip;      // calls still let through first
    std::size_t remaining; // calls still answered with `result`
};

// What every object of the simulator carries.
struct ObjectCore {
    ObjectId id = 0;
    ObjectKind kind = ObjectKind::DirectInput;
    ULONG refCount = 1;
    std::size_t joystick = 0;
    ObjectId parent = 0; // effects: their device; devices: their DirectInput
};

struct State {
    std::vector<Joystick> joysticks;
    std::vector<Fault> faults;
    std::vector<Call> calls;
    std::vector<std::string> violations;
    std::vector<std::unique_ptr<SimDirectInput>> directInputs;
    std::vector<std::unique_ptr<SimDevice>> devices;
    std::vector<std::unique_ptr<SimEffect>> effects;
    std::vector<ObjectCore*> objects; // by id - 1
    std::uint64_t frame = 0;
    std::uint64_t clock = 0; // microseconds
    bool recording = true;
    // Scripted answers (ScriptAnswers) not yet given, and the CreateEffect
    // calls so far, which number the effects they are for.
    std::vector<ScriptedAnswer> script;
    std::size_t createEffectCalls = 0;
    // Forwarding (see sim_forward.h): where DirectInput8Create goes, the
    // wrappers handed out, and the depth of forwarded calls now running in a
    // real object, during which calls are not the caller's and not recorded.
    DirectInput8CreateFn forwardTo = nullptr;
    int insideForwarded = 0;
    std::vector<std::unique_ptr<ForwardedDirectInput>> forwardedDirectInputs;
    std::vector<std::unique_ptr<ForwardedDevice>> forwardedDevices;
    std::vector<std::unique_ptr<ForwardedEffect>> forwardedEffects;
};

State& TheState();

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// Starts the record of a call (so that calls made from inside, as
// enumeration callbacks, follow it); kNoSlot while recording is off.
std::size_t BeginCall(Method method, ObjectId object);
Call* RecordAt(std::size_t slot);
// Sets the recorded result and passes it on.
HRESULT EndCall(std::size_t slot, HRESULT result);
// A method the simulation does not offer: recorded as `method` on `object`,
// answered E_NOTIMPL.
HRESULT NotImplementedCall(Method method, ObjectId object);

// One simulated call: its record, and the answer a released object or a
// configured failure gives before the method does any work.
class CallScope {
public:
    CallScope(Method method, const ObjectCore& core)
        : method_(method), core_(core), slot_(BeginCall(method, core.id)) {}
    // The call's record for its arguments; null while recording is off.
    Call* Record() const { return RecordAt(slot_); }
    // False when the call is answered already (see Answer).
    bool Proceed();
    HRESULT Answer() { return Return(injected_); }
    HRESULT Return(HRESULT result) { return EndCall(slot_, result); }
    // The method's own success, or the success code configured for it.
    HRESULT Succeed(HRESULT natural) {
        return Return(fired_ && SUCCEEDED(natural) ? injected_ : natural);
    }

private:
    Method method_;
    const ObjectCore& core_;
    std::size_t slot_;
    HRESULT injected_ = DI_OK;
    bool fired_ = false;
};

// The answer a configured failure gives for this call, if one fires: true and
// `result` set.
bool InjectedResult(Method method, HRESULT& result);
// The scripted answer for a call of `method` (for the effect of CreateEffect
// call number `creation`; any, for GetForceFeedbackState), taken out of the
// script: true and `answer` set when there is one.
bool TakeScriptedAnswer(Method method, std::size_t creation, ScriptedAnswer& answer);

ObjectId Register(ObjectCore& core);
ObjectCore* Find(ObjectId id);
void Violation(const std::string& text);

// AddRef/Release on a core, recorded; Release reports objects created from
// it that are still alive when it reaches zero.
ULONG AddRefObject(ObjectCore& core, Method method);
ULONG ReleaseObject(ObjectCore& core, Method method);
// QueryInterface on a core, recorded: hands out `self` (counted) for its own
// interface `own` and for IUnknown.
HRESULT QueryObject(ObjectCore& core, Method method, REFIID riid, const GUID& own, void* self,
                    void** ppvObject);
// Records a violation when the object was already released; true if alive.
bool CheckAlive(const ObjectCore& core, Method method);

void CopyEffectParams(const DIEFFECT& source, DWORD flags, EffectParams& out);
EffectFamily FamilyOf(const GUID& type);
// The number of a property name (7 DIPROP_FFGAIN, 9 DIPROP_AUTOCENTER, ...).
std::uintptr_t PropertyNumber(const GUID& property);

SimDevice* DeviceById(ObjectId id);

GUID InstanceGuidOf(std::size_t joystick);
GUID ProductGuidOf(std::size_t joystick);
// Fills a device instance for a joystick, keeping the caller's dwSize; the
// names are bounded to their fields.
void FillDeviceInstance(std::size_t joystick, DIDEVICEINSTANCEA& out);

class SimDirectInput : public IDirectInput8A {
public:
    ObjectCore core;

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
    HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(LPCSTR user, LPDIACTIONFORMATA format,
                                                     LPDIENUMDEVICESBYSEMANTICSCBA callback,
                                                     LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK callback,
                                               LPDICONFIGUREDEVICESPARAMSA params, DWORD flags,
                                               LPVOID context) override;

private:
    HRESULT Other() { return NotImplementedCall(Method::DirectInputOther, core.id); }
};

class SimDevice : public IDirectInputDevice8A {
public:
    ObjectCore core;
    bool acquired = false;
    DWORD cooperativeLevel = 0;
    HWND window = nullptr;
    DWORD dataFormatSize = 0;
    DWORD autoCenter = DIPROPAUTOCENTER_ON;
    DWORD gain = DI_FFNOMINALMAX;
    bool paused = false;
    DWORD forceFeedbackState = 0; // taken from the joystick at creation

    const Joystick& Config() const;
    bool ExclusivelyAcquired() const;
    std::size_t DownloadedEffects() const;
    // Frees effect memory and stops the effects (reset, release).
    void UnloadAll();
    void StopAll();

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

private:
    HRESULT Other() { return NotImplementedCall(Method::DeviceOther, core.id); }
};

class SimEffect : public IDirectInputEffect {
public:
    ObjectCore core;
    GUID type{};
    EffectFamily family = EffectFamily::Other;
    // The parameters as the device holds them.
    DWORD flags = 0;
    DWORD duration = INFINITE;
    DWORD samplePeriod = 0;
    DWORD gain = DI_FFNOMINALMAX;
    DWORD triggerButton = DIEB_NOTRIGGER;
    DWORD triggerRepeatInterval = 0;
    DWORD startDelay = 0;
    DWORD axisCount = 0;
    DWORD axes[kMaxRecordedAxes] = {};
    LONG directions[kMaxRecordedAxes] = {};
    DWORD typeSpecificSize = 0;
    BYTE typeSpecific[kMaxTypeSpecificBytes] = {};
    bool downloaded = false;
    bool started = false;
    DWORD iterations = 1;
    std::uint64_t startedAt = 0;
    std::size_t creation = 0; // the number of the CreateEffect call that made it

    bool Playing() const;
    LONG Magnitude() const;
    SimDevice* Device() const;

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

    // Checks `params` for the fields `flags` names and takes them over; the
    // result DI_OK or the reason they were refused.
    HRESULT Apply(const DIEFFECT& params, DWORD flags);
    // Puts the effect into device memory; DIERR_DEVICEFULL when none is left.
    HRESULT DownloadInto(SimDevice& device);

private:
    HRESULT Other() { return NotImplementedCall(Method::EffectOther, core.id); }
};

} // namespace detail
} // namespace simdi
