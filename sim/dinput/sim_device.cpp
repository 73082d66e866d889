// The simulated IDirectInputDevice8A: a force-feedback joystick.
#include "sim/dinput/sim_call_notes.h"
#include "sim/dinput/sim_state.h"

#include <algorithm>

namespace simdi {
namespace detail {

namespace {

constexpr DWORD kAbsoluteAxis = DIDFT_ABSAXIS;
constexpr DWORD kPushButton = 0x00000004; // DIDFT_PSHBUTTON
constexpr DWORD kTypeBits = 0x000000FF;
constexpr DWORD kInstanceShift = 8; // DIDFT_MAKEINSTANCE
constexpr DWORD kButtonOffset = 48; // DIJOFS_BUTTON0
// Compared with what PropertyNumber yields for a property reference, so these are plain integers
// and not GUIDs.
constexpr std::uintptr_t kFFGain = 7;
constexpr std::uintptr_t kAutoCenter = 9;

// Returns references to objects that outlive the call, which is why the fallback is static. Axis 3
// and above get the all-zero GUID.
const GUID& AxisType(DWORD index) {
    static const GUID unknown{};
    switch (index) {
    case 0:
        return GUID_XAxis;
    case 1:
        return GUID_YAxis;
    case 2:
        return GUID_ZAxis;
    default:
        return unknown;
    }
}

// DIDFT_ALL is 0, so a filter without type bits selects every kind. DIDFT_FFACTUATOR alone lies
// outside the low byte and passes here, so EnumObjects tests it separately. DIDFT_AXIS (3) against
// an absolute axis (2) gives 2 and is selected; DIDFT_RELAXIS (1) gives 0 and is not.
bool TypeSelected(DWORD filter, DWORD objectType) {
    return (filter & kTypeBits) == DIDFT_ALL || (filter & kTypeBits & objectType) != 0;
}

// True when exactly one of the two is set; both together or neither give false.
bool OneOf(DWORD flags, DWORD a, DWORD b) {
    return ((flags & a) != 0) != ((flags & b) != 0);
}

} // namespace

const Joystick& SimDevice::Config() const {
    return TheState().joysticks[core.joystick];
}

// The level cannot change during an acquisition, because SetCooperativeLevel refuses while
// `acquired` is set.
bool SimDevice::ExclusivelyAcquired() const {
    return acquired && (cooperativeLevel & DISCL_EXCLUSIVE) != 0;
}

// Effects refer to their device by id and sit in one list for all devices, hence the scan.
// Released effects stay out of the count even if still marked as downloaded.
std::size_t SimDevice::DownloadedEffects() const {
    std::size_t count = 0;
    for (const auto& effect : TheState().effects) {
        if (effect->core.parent == core.id && effect->core.refCount > 0 && effect->downloaded) {
            ++count;
        }
    }
    return count;
}

// An effect that is no longer on the device cannot go on playing, so `started` is cleared along
// with `downloaded`. StopAll clears `started` alone, and the effects can be started again without
// a new download.
void SimDevice::UnloadAll() {
    for (const auto& effect : TheState().effects) {
        if (effect->core.parent == core.id) {
            effect->downloaded = false;
            effect->started = false;
        }
    }
}

void SimDevice::StopAll() {
    for (const auto& effect : TheState().effects) {
        if (effect->core.parent == core.id) {
            effect->started = false;
        }
    }
}

HRESULT SimDevice::QueryInterface(REFIID riid, void** ppvObject) {
    return QueryObject(core, Method::DeviceQueryInterface, riid, IID_IDirectInputDevice8A,
                       static_cast<IDirectInputDevice8A*>(this), ppvObject);
}

ULONG SimDevice::AddRef() {
    return AddRefObject(core, Method::DeviceAddRef);
}

// The last release also gives up the acquisition and unloads the effects. Members are used after
// ReleaseObject, which relies on state.devices still owning the object.
ULONG SimDevice::Release() {
    const ULONG count = ReleaseObject(core, Method::DeviceRelease);
    if (count == 0) {
        acquired = false;
        UnloadAll();
    }
    return count;
}

HRESULT SimDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                               DWORD flags) {
    CallScope scope(Method::EnumObjects, core);
    // The arguments are noted before Proceed is asked, so a call that is answered early still has
    // them in its record. The other methods here keep the same order: note, Proceed, check, act.
    NoteEnumObjects(scope.Record(), context, flags);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (callback == nullptr) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    // A copy, because the callback may add joysticks and so move the one that Config refers to.
    const Joystick joystick = Config();
    DIDEVICEOBJECTINSTANCEA object;
    for (DWORD axis = 0; axis < joystick.axes; ++axis) {
        // The test does not depend on the axis number, so one miss rules out all the axes.
        if (!TypeSelected(flags, kAbsoluteAxis)) {
            break;
        }
        // The actuated axes are the first ones. With 3 axes of which 2 are actuated, axes 0 and 1
        // are actuators, and axis 2 is skipped when the caller asks for DIDFT_FFACTUATOR.
        const bool actuated = axis < joystick.actuatedAxes;
        if ((flags & DIDFT_FFACTUATOR) != 0 && !actuated) {
            continue;
        }
        // Cleared for each object, so nothing a callback wrote into it reaches the next one.
        std::memset(&object, 0, sizeof object);
        object.dwSize = sizeof object;
        object.guidType = AxisType(axis);
        object.dwOfs = DIJOFS_X + axis * sizeof(LONG);
        // Kind in the low byte, instance number above it, actuator flag on top: an actuated axis 1
        // becomes 0x2 | 0x100 | 0x01000000 = 0x01000102. Its offset is 4, one LONG after X.
        object.dwType =
            kAbsoluteAxis | (axis << kInstanceShift) | (actuated ? DIDFT_FFACTUATOR : 0);
        object.dwFlags = actuated ? DIDOI_FFACTUATOR : 0;
        std::snprintf(object.tszName, sizeof object.tszName, "Axis %u",
                      static_cast<unsigned>(axis));
        object.dwFFMaxForce = actuated ? DI_FFNOMINALMAX : 0;
        if (callback(&object, context) == DIENUM_STOP) {
            return scope.Succeed(DI_OK);
        }
    }
    for (DWORD button = 0; button < joystick.buttons; ++button) {
        // No button is an actuator here, so the actuator filter rules them all out.
        if (!TypeSelected(flags, kPushButton) || (flags & DIDFT_FFACTUATOR) != 0) {
            break;
        }
        std::memset(&object, 0, sizeof object);
        object.dwSize = sizeof object;
        // Buttons take one byte each: button 2 has offset 50 and type 0x204.
        object.dwOfs = kButtonOffset + button;
        object.dwType = kPushButton | (button << kInstanceShift);
        std::snprintf(object.tszName, sizeof object.tszName, "Button %u",
                      static_cast<unsigned>(button));
        if (callback(&object, context) == DIENUM_STOP) {
            break;
        }
    }
    return scope.Succeed(DI_OK);
}

HRESULT SimDevice::GetProperty(REFGUID property, LPDIPROPHEADER header) {
    CallScope scope(Method::GetProperty, core);
    const std::uintptr_t number = PropertyNumber(property);
    NoteGetProperty(scope.Record(), property, header);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    // The null test must come first, as the others read the header. The size test proves there is
    // room for the DWORD written below; without it the write could run past the caller's
    // structure.
    if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER) ||
        header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE ||
        header->dwObj != 0) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    DWORD value = 0;
    if (number == kFFGain) {
        value = gain;
    } else if (number == kAutoCenter) {
        value = autoCenter;
    } else {
        return scope.Return(DIERR_UNSUPPORTED);
    }
    // DIPROPDWORD begins with its DIPROPHEADER, so the header's address is that of the whole
    // structure.
    reinterpret_cast<DIPROPDWORD*>(header)->dwData = value;
    NotePropertyWritten(scope.Record(), value);
    return scope.Succeed(DI_OK);
}

HRESULT SimDevice::SetProperty(REFGUID property, LPCDIPROPHEADER header) {
    CallScope scope(Method::SetProperty, core);
    // Properties are small numbers posing as GUID references: the address
    // is the name, and nothing is read through it.
    const std::uintptr_t number = PropertyNumber(property);
    // Decides whether dwData may be read at all. The value is taken before Proceed, but a wrong
    // size is answered only afterwards, so an early answer takes precedence over the argument
    // check.
    const bool wellFormed = header != nullptr && header->dwHeaderSize == sizeof(DIPROPHEADER) &&
                            header->dwSize == sizeof(DIPROPDWORD);
    const DWORD value = wellFormed ? reinterpret_cast<const DIPROPDWORD*>(header)->dwData : 0;
    NoteSetProperty(scope.Record(), property, header);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (!wellFormed || header->dwHow != DIPH_DEVICE || header->dwObj != 0) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    if (number == kFFGain) {
        // The range is 0 to 10000 inclusive; 10001 is refused and the old gain stays.
        if (value > DI_FFNOMINALMAX) {
            return scope.Return(DIERR_INVALIDPARAM);
        }
        gain = value;
    } else if (number == kAutoCenter) {
        if (value != DIPROPAUTOCENTER_OFF && value != DIPROPAUTOCENTER_ON) {
            return scope.Return(DIERR_INVALIDPARAM);
        }
        autoCenter = value;
    } else {
        return scope.Return(DIERR_UNSUPPORTED);
    }
    return scope.Succeed(DI_OK);
}

// Needs a data format first, and a format whose dwDataSize is 0 counts as none.
HRESULT SimDevice::Acquire() {
    CallScope scope(Method::Acquire, core);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (dataFormatSize == 0) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    if (acquired) {
        // Acquiring again changes nothing and gives S_FALSE, which still passes SUCCEEDED; callers
        // that compare with DI_OK see the difference.
        return scope.Succeed(S_FALSE);
    }
    acquired = true;
    return scope.Succeed(DI_OK);
}

HRESULT SimDevice::Unacquire() {
    CallScope scope(Method::Unacquire, core);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (!acquired) {
        return scope.Succeed(DI_NOEFFECT);
    }
    acquired = false;
    // Giving up the device stops what it plays.
    StopAll();
    return scope.Succeed(DI_OK);
}

HRESULT SimDevice::SetDataFormat(LPCDIDATAFORMAT format) {
    CallScope scope(Method::SetDataFormat, core);
    NoteSetDataFormat(scope.Record(), format);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (format == nullptr || format->dwSize != sizeof(DIDATAFORMAT)) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    // A malformed format is reported even on an acquired device, since this check comes second. Of
    // the format only the data size is kept, which is what Acquire looks at.
    if (acquired) {
        return scope.Return(DIERR_ACQUIRED);
    }
    dataFormatSize = format->dwDataSize;
    return scope.Succeed(DI_OK);
}

HRESULT SimDevice::SetCooperativeLevel(HWND hwnd, DWORD flags) {
    CallScope scope(Method::SetCooperativeLevel, core);
    NoteSetCooperativeLevel(scope.Record(), hwnd, flags);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    // Each pair needs exactly one choice. DISCL_EXCLUSIVE | DISCL_BACKGROUND (9) passes, while
    // DISCL_EXCLUSIVE alone (1) fails the second test.
    if (!OneOf(flags, DISCL_EXCLUSIVE, DISCL_NONEXCLUSIVE) ||
        !OneOf(flags, DISCL_FOREGROUND, DISCL_BACKGROUND)) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    if (acquired) {
        return scope.Return(DIERR_ACQUIRED);
    }
    cooperativeLevel = flags;
    window = hwnd;
    return scope.Succeed(DI_OK);
}

HRESULT SimDevice::GetDeviceInfo(LPDIDEVICEINSTANCEA info) {
    CallScope scope(Method::GetDeviceInfo, core);
    NoteGetDeviceInfo(scope.Record(), info);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    // The caller must fill in dwSize beforehand; FillDeviceInstance keeps it while overwriting the
    // rest.
    if (info == nullptr || info->dwSize != sizeof(DIDEVICEINSTANCEA)) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    FillDeviceInstance(core.joystick, *info);
    return scope.Succeed(DI_OK);
}

HRESULT SimDevice::CreateEffect(REFGUID type, LPCDIEFFECT params, LPDIRECTINPUTEFFECT* effect,
                                LPUNKNOWN outer) {
    CallScope scope(Method::CreateEffect, core);
    NoteCreateEffect(scope.Record(), type, params, outer);
    // Counted before any check, so refused and failed calls use up a number too. Scripted answers
    // are looked up by this number, counted from 0 since Reset, and moving the increment would
    // shift them.
    const std::size_t creation = TheState().createEffectCalls++;
    if (effect == nullptr) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    *effect = nullptr;
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    // A scripted answer ends the call here: no object is made and the caller's pointer stays null.
    if (ScriptedAnswer scripted; TakeScriptedAnswer(Method::CreateEffect, creation, scripted)) {
        return scope.Return(scripted.result);
    }
    if (outer != nullptr) {
        return scope.Return(DIERR_NOAGGREGATION);
    }
    const Joystick& joystick = Config();
    if (!joystick.forceFeedback) {
        return scope.Return(DIERR_UNSUPPORTED);
    }
    // Looked at before the family, so a refused type gets the joystick's own result even if
    // FamilyOf does not know it.
    for (const GUID& refused : joystick.refusedEffects) {
        if (IsEqualGUID(refused, type)) {
            return scope.Return(joystick.refusedEffectResult);
        }
    }
    const EffectFamily family = FamilyOf(type);
    if (family == EffectFamily::Other) {
        return scope.Return(DIERR_DEVICENOTREG);
    }

    // Checked on a scratch object first: a refused description creates
    // nothing.
    auto created = std::make_unique<SimEffect>();
    created->core.kind = ObjectKind::Effect;
    created->core.joystick = core.joystick;
    created->core.parent = core.id;
    created->type = type;
    created->family = family;
    created->creation = creation;
    // Without parameters the effect is created but neither filled in nor downloaded.
    if (params != nullptr) {
        const HRESULT applied = created->Apply(*params, DIEP_ALLPARAMS);
        if (FAILED(applied)) {
            return scope.Return(applied);
        }
        // Creation downloads only while the device is exclusively acquired. The new effect is not
        // in state.effects yet, so DownloadedEffects does not count it during this download.
        if (ExclusivelyAcquired()) {
            const HRESULT downloaded = created->DownloadInto(*this);
            if (FAILED(downloaded)) {
                return scope.Return(downloaded);
            }
        }
    }
    State& state = TheState();
    state.effects.push_back(std::move(created));
    // `created` is empty after the move, so the pointer is taken from the list. It stays valid as
    // the list grows, because the vector moves the owning pointers and not the effects.
    SimEffect* object = state.effects.back().get();
    Register(object->core);
    *effect = object;
    NoteCreated(scope.Record(), object->core.id);
    return scope.Succeed(DI_OK);
}

HRESULT SimDevice::GetForceFeedbackState(LPDWORD state) {
    CallScope scope(Method::GetForceFeedbackState, core);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (state == nullptr) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    // Comes before the configured result and the acquisition check, so a scripted answer is given
    // even on a device that is not acquired.
    if (ScriptedAnswer scripted; TakeScriptedAnswer(Method::GetForceFeedbackState, 0, scripted)) {
        *state = scripted.state;
        // The caller's state is written even with a failing result, but the record keeps it only
        // for a success.
        if (SUCCEEDED(scripted.result)) {
            NoteStateWritten(scope.Record(), *state);
        }
        return scope.Return(scripted.result);
    }
    const Joystick& joystick = Config();
    if (FAILED(joystick.forceFeedbackStateResult)) {
        return scope.Return(joystick.forceFeedbackStateResult);
    }
    if (!ExclusivelyAcquired()) {
        return scope.Return(DIERR_NOTEXCLUSIVEACQUIRED);
    }
    *state = forceFeedbackState;
    NoteStateWritten(scope.Record(), *state);
    // Passes on the joystick's configured code, which may be a success other than DI_OK.
    return scope.Succeed(joystick.forceFeedbackStateResult);
}

HRESULT SimDevice::SendForceFeedbackCommand(DWORD command) {
    CallScope scope(Method::SendForceFeedbackCommand, core);
    NoteSendForceFeedbackCommand(scope.Record(), command);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (!ExclusivelyAcquired()) {
        return scope.Return(DIERR_NOTEXCLUSIVEACQUIRED);
    }
    // Commands are matched whole, so a combination such as DISFFC_STOPALL | DISFFC_PAUSE (6) falls
    // to the default and is refused with nothing changed.
    switch (command) {
    case DISFFC_RESET:
        UnloadAll();
        paused = false;
        // Clears the paused and actuators-off bits, sets actuators-on and keeps the others: 0x24
        // (paused, actuators off) becomes 0x10.
        forceFeedbackState =
            (forceFeedbackState & ~(DIGFFS_PAUSED | DIGFFS_ACTUATORSOFF)) | DIGFFS_ACTUATORSON;
        break;
    case DISFFC_STOPALL:
        StopAll();
        break;
    case DISFFC_PAUSE:
        // The pause is kept twice, as the mark ReadLevels reports and as the bit
        // GetForceFeedbackState returns, so both must change together. The effects' `started` is
        // left alone, and DISFFC_CONTINUE need not restart them.
        paused = true;
        forceFeedbackState |= DIGFFS_PAUSED;
        break;
    case DISFFC_CONTINUE:
        paused = false;
        forceFeedbackState &= ~DIGFFS_PAUSED;
        break;
    case DISFFC_SETACTUATORSON:
        // The on and off bits exclude each other, so setting one clears the other.
        forceFeedbackState = (forceFeedbackState & ~DIGFFS_ACTUATORSOFF) | DIGFFS_ACTUATORSON;
        break;
    case DISFFC_SETACTUATORSOFF:
        forceFeedbackState = (forceFeedbackState & ~DIGFFS_ACTUATORSON) | DIGFFS_ACTUATORSOFF;
        break;
    default:
        return scope.Return(DIERR_INVALIDPARAM);
    }
    return scope.Succeed(DI_OK);
}

// From here to the end of the class the methods ignore their arguments, write nothing to the
// caller's buffers and share the answer of Other().
HRESULT SimDevice::GetCapabilities(LPDIDEVCAPS) {
    return Other();
}
HRESULT SimDevice::GetDeviceState(DWORD, LPVOID) {
    return Other();
}
HRESULT SimDevice::GetDeviceData(DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD) {
    return Other();
}
HRESULT SimDevice::SetEventNotification(HANDLE) {
    return Other();
}
HRESULT SimDevice::GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) {
    return Other();
}
HRESULT SimDevice::RunControlPanel(HWND, DWORD) {
    return Other();
}
HRESULT SimDevice::Initialize(HINSTANCE, DWORD, REFGUID) {
    return Other();
}
HRESULT SimDevice::EnumEffects(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) {
    return Other();
}
HRESULT SimDevice::GetEffectInfo(LPDIEFFECTINFOA, REFGUID) {
    return Other();
}
HRESULT SimDevice::EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) {
    return Other();
}
HRESULT SimDevice::Escape(LPDIEFFESCAPE) {
    return Other();
}
HRESULT SimDevice::Poll() {
    return Other();
}
HRESULT SimDevice::SendDeviceData(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD) {
    return Other();
}
HRESULT SimDevice::EnumEffectsInFile(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) {
    return Other();
}
HRESULT SimDevice::WriteEffectToFile(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) {
    return Other();
}
HRESULT SimDevice::BuildActionMap(LPDIACTIONFORMATA, LPCSTR, DWORD) {
    return Other();
}
HRESULT SimDevice::SetActionMap(LPDIACTIONFORMATA, LPCSTR, DWORD) {
    return Other();
}
HRESULT SimDevice::GetImageInfo(LPDIDEVICEIMAGEINFOHEADERA) {
    return Other();
}

} // namespace detail
} // namespace simdi
