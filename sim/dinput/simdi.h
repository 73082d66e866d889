// The simulated DirectInput 8: control and record of the joysticks it
// pretends to have. A test configures joysticks and failures here, lets the
// plug-in (or a device class) talk to IDirectInput8A / IDirectInputDevice8A /
// IDirectInputEffect as usual, then reads back every call in order with its
// arguments, the reference count of every object handed out, and the levels
// the effects hold on the device.
//
// One instance per process: the static library in unit tests, the shared
// library natively, dinput8.dll on Windows (whose import library the test
// links, so that the test and the plug-in see the same instance).
//
// Instead of simulating, it can forward: DirectInput8Create then hands the
// request to another DirectInput (the system's own, for a real stick) and
// wraps every object it hands out, so that each call goes to the real object
// and is recorded here as the simulated ones are, with the real answer.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32) && defined(SIMDI_BUILDING_DLL)
#define SIMDI_API __declspec(dllexport)
#else
#define SIMDI_API
#endif

namespace simdi {

// Every method of the three interfaces that is simulated, plus the entry
// point; the rest of each interface answers E_NOTIMPL and records as *Other.
enum class Method : std::uint8_t {
    DirectInput8Create,
    // IDirectInput8A
    DirectInputQueryInterface,
    DirectInputAddRef,
    DirectInputRelease,
    CreateDevice,
    EnumDevices,
    DirectInputOther,
    // IDirectInputDevice8A
    DeviceQueryInterface,
    DeviceAddRef,
    DeviceRelease,
    EnumObjects,
    GetProperty,
    SetProperty,
    Acquire,
    Unacquire,
    SetDataFormat,
    SetCooperativeLevel,
    GetDeviceInfo,
    CreateEffect,
    GetForceFeedbackState,
    SendForceFeedbackCommand,
    DeviceOther,
    // IDirectInputEffect
    EffectQueryInterface,
    EffectAddRef,
    EffectRelease,
    GetEffectGuid,
    GetParameters,
    SetParameters,
    Start,
    Stop,
    GetEffectStatus,
    Download,
    Unload,
    EffectOther,
    Count
};

SIMDI_API const char* MethodName(Method method);

// ---- joysticks --------------------------------------------------------------

struct Joystick {
    std::string productName = "Simulated Force Stick";
    std::string instanceName = "Simulated Force Stick 1";
    // false: the product name field is filled to its last byte with no
    // terminator (the name repeated as needed).
    bool terminatedProductName = true;
    bool attached = true;
    bool forceFeedback = true;
    // CreateDevice's answer for this joystick; a failure hands out nothing.
    HRESULT createDeviceResult = DI_OK;
    // Axes X, Y, Z, ... at offsets 0, 4, 8, ...; the first actuatedAxes of
    // them carry a force-feedback actuator.
    DWORD axes = 2;
    DWORD actuatedAxes = 2;
    DWORD buttons = 4;
    // Effect types CreateEffect refuses, and with which result.
    std::vector<GUID> refusedEffects;
    HRESULT refusedEffectResult = DIERR_DEVICENOTREG;
    // The GetForceFeedbackState word a device of this joystick starts with
    // (PAUSE/CONTINUE, RESET and the actuator commands change its bits;
    // SetForceFeedbackState replaces it), and the method's result: a failing
    // result leaves the caller's word unwritten.
    DWORD forceFeedbackState =
        DIGFFS_ACTUATORSON | DIGFFS_POWERON | DIGFFS_SAFETYSWITCHON | DIGFFS_USERFFSWITCHON;
    HRESULT forceFeedbackStateResult = DI_OK;
    // How many effects the device can hold downloaded at once.
    std::size_t effectMemory = static_cast<std::size_t>(-1);
    // From this frame on (see SetFrame) the joystick is gone, as if
    // unplugged: every call on its devices and their effects answers
    // `lostResult` and does nothing. 0: never.
    std::uint64_t lostFromFrame = 0;
    HRESULT lostResult = DIERR_INPUTLOST;
};

// Forgets everything: joysticks, failures, the record, every object (pointers
// handed out before become invalid), the frame and the device clock; the
// record is switched on again.
SIMDI_API void Reset();
// Adds an attached joystick; returns its index (enumeration order).
SIMDI_API std::size_t AddJoystick(const Joystick& joystick = Joystick{});
// The configuration of a joystick, changeable at any time: a device reads it
// on each call (all but the state word, which it copies when created).
SIMDI_API Joystick& JoystickAt(std::size_t index);
// The GUID instance that enumeration reports for a joystick.
SIMDI_API GUID JoystickInstanceGuid(std::size_t index);

// ---- forwarding -------------------------------------------------------------

using DirectInput8CreateFn = HRESULT(WINAPI*)(HINSTANCE, DWORD, REFIID, LPVOID*, LPUNKNOWN);

// From now on (until Reset) DirectInput8Create forwards to `entry` and
// records the calls on what it created; joysticks and failures configured
// here no longer apply to them. Null: simulate again.
SIMDI_API void ForwardTo(DirectInput8CreateFn entry);
// The system's own DirectInput8Create: dinput8.dll loaded by its full path
// from the system directory (so that it is not this library, which a program
// beside it loads under the same name). Null, with `error` saying why, where
// there is none (natively, or when the system's cannot be loaded).
SIMDI_API DirectInput8CreateFn SystemDirectInput8Create(std::string& path, std::string& error);
// The simulator's own DirectInput8Create, which the exported one calls while
// not forwarding.
SIMDI_API DirectInput8CreateFn SimulatedDirectInput8Create();

// ---- failures ---------------------------------------------------------------

// Makes `method` answer `result` on every object. A failing result skips the
// method's work (and hands out no object); a success result lets the work be
// done and replaces only the returned code. AddRef and Release are not
// affected.
SIMDI_API void FailOnce(Method method, HRESULT result);
// Calls number 0 .. nth-1 from now go through, the later ones answer `result`.
SIMDI_API void FailFrom(Method method, std::size_t nth, HRESULT result);
SIMDI_API void FailAlways(Method method, HRESULT result);
// Call number nth from now (0: the next) answers `result`, the others go
// through.
SIMDI_API void FailNth(Method method, std::size_t nth, HRESULT result);
SIMDI_API void ClearFailures();

// ---- scripted answers -------------------------------------------------------

// An answer a recorded stick gave, for the simulated one to give back:
// GetForceFeedbackState answers `result` with the word `state` (written for
// the caller whatever the result, as the recorded caller found it after the
// call); CreateEffect call number `creation` (from 0, counted since Reset over
// every device) answers `result` and creates nothing; Start on the effect that
// call created answers `result` and starts nothing.
struct ScriptedAnswer {
    Method method; // GetForceFeedbackState, CreateEffect or Start
    std::size_t creation = 0;
    HRESULT result = DI_OK;
    DWORD state = 0;
};

// The answers of one stretch (a recorded frame), each given once, in order
// per method and effect; replaces those not yet given.
SIMDI_API void ScriptAnswers(const std::vector<ScriptedAnswer>& answers);

// ---- the record -------------------------------------------------------------

constexpr std::size_t kMaxRecordedAxes = 4;
constexpr std::size_t kMaxTypeSpecificBytes = 64;

// A DIEFFECT as given to CreateEffect (every field) or SetParameters (dwSize
// and the fields its flags name; the others stay 0).
struct EffectParams {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDuration;
    DWORD dwSamplePeriod;
    DWORD dwGain;
    DWORD dwTriggerButton;
    DWORD dwTriggerRepeatInterval;
    DWORD cAxes;
    DWORD axes[kMaxRecordedAxes];
    LONG directions[kMaxRecordedAxes];
    bool hasEnvelope;
    DWORD cbTypeSpecificParams;
    // The first min(cbTypeSpecificParams, kMaxTypeSpecificBytes) bytes.
    BYTE typeSpecific[kMaxTypeSpecificBytes];
    DWORD dwStartDelay;
};

// Reads the index-th record of type T from the type-specific bytes.
template <class T>
T TypeSpecificAs(const EffectParams& params, std::size_t index = 0) {
    T value{};
    if ((index + 1) * sizeof(T) <= kMaxTypeSpecificBytes) {
        std::memcpy(&value, params.typeSpecific + index * sizeof(T), sizeof(T));
    }
    return value;
}

using ObjectId = std::uint32_t;

struct Call {
    std::uint64_t frame; // as SetFrame last set it
    Method method;
    ObjectId object; // the object called; 0 for DirectInput8Create
    HRESULT result;  // what the caller got (ULONG count for AddRef/Release)
    // SetParameters, EnumDevices, EnumObjects, SetCooperativeLevel,
    // SendForceFeedbackCommand (the command), Start, GetParameters: the flags.
    DWORD flags;
    DWORD version;     // DirectInput8Create
    DWORD deviceClass; // EnumDevices
    DWORD iterations;  // Start
    // SetDataFormat: dwDataSize (80 c_dfDIJoystick, 272 c_dfDIJoystick2).
    DWORD dataSize;
    DWORD recordSize;   // GetDeviceInfo: the record's dwSize
    DWORD propertyData; // SetProperty: the dwData given; GetProperty: the dwData written
    // GetForceFeedbackState: the word written; GetEffectStatus: the status.
    DWORD stateWritten;
    // Set/GetProperty: the property number (7 DIPROP_FFGAIN, 9
    // DIPROP_AUTOCENTER) and its header.
    std::uintptr_t property;
    DIPROPHEADER propertyHeader;
    HWND window;             // SetCooperativeLevel
    std::uintptr_t instance; // DirectInput8Create: the HINSTANCE
    std::uintptr_t context;  // EnumDevices, EnumObjects: the pvRef
    bool outerGiven;         // a non-null outer object
    GUID guid;               // CreateDevice, CreateEffect, QueryInterface, DirectInput8Create
    ObjectId created;        // the object handed out, 0 for none
    EffectParams effect;     // CreateEffect (if a description was given), SetParameters
};

SIMDI_API void SetFrame(std::uint64_t frame);
// Recording is on after Reset; off, calls are simulated but not kept.
SIMDI_API void SetRecording(bool on);
SIMDI_API const std::vector<Call>& Calls();
SIMDI_API void ClearCalls();
SIMDI_API std::vector<Call> CallsOf(Method method);
SIMDI_API std::size_t CountCalls(Method method);
// The methods of the record in order, e.g. for EXPECT_THAT(..., ElementsAre()).
SIMDI_API std::vector<Method> Sequence();
// One line describing a call, for messages and traces.
SIMDI_API std::string Describe(const Call& call);

// ---- objects ----------------------------------------------------------------

enum class ObjectKind : std::uint8_t { DirectInput, Device, Effect };

struct ObjectInfo {
    ObjectId id;
    ObjectKind kind;
    ULONG refCount;
    std::size_t joystick; // devices and effects: the joystick's index
    ObjectId device;      // effects: the device they were created on
};

SIMDI_API std::vector<ObjectInfo> Objects();
// Objects whose reference count is above 0.
SIMDI_API std::size_t LiveObjects();
// What the callers did wrong, one line each: an object released while
// objects created from it live on (an effect outliving its device, a device
// its DirectInput), a call on an object already released, a Release below 0.
SIMDI_API const std::vector<std::string>& Violations();

// ---- device state -----------------------------------------------------------

enum class EffectFamily : std::uint8_t { Condition, ConstantForce, Ramp, Periodic, Other };

// What one effect holds on the device.
struct EffectLevel {
    ObjectId effect;
    ObjectId device;
    GUID type;
    EffectFamily family;
    // As the device holds it: the first condition record's positive
    // saturation, the constant force's magnitude, the ramp's end, the
    // periodic magnitude.
    LONG magnitude;
    DWORD gain;
    DWORD duration;
    DWORD period;  // periodic kinds
    LONG deadBand; // condition kinds, first record
    bool downloaded;
    bool playing; // started, not stopped, not yet run out (see AdvanceTime)
    bool paused;  // the device is paused
};

struct DeviceState {
    ObjectId device;
    bool acquired;
    DWORD cooperativeLevel;
    HWND window;
    DWORD dataFormatSize; // 0 before SetDataFormat
    DWORD autoCenter;
    DWORD gain;
    bool paused;
    DWORD forceFeedbackState;
};

// The live effects (reference count above 0), in creation order. ReadLevels
// reuses the vector's storage. A forwarded effect's level is what the real
// device accepted from the caller, as far as its answers tell.
SIMDI_API void ReadLevels(std::vector<EffectLevel>& out);
SIMDI_API std::vector<EffectLevel> Levels();
SIMDI_API bool ReadDeviceState(ObjectId device, DeviceState& out);
// Changes the word a device reports from GetForceFeedbackState from now on,
// as the user flipping a switch on the stick; false for no such device.
SIMDI_API bool SetForceFeedbackState(ObjectId device, DWORD state);
// Moves the device clock on: effects of finite duration and iterations run
// out once their start delay and duration times iterations have passed.
SIMDI_API void AdvanceTime(DWORD microseconds);

} // namespace simdi
