// The simulated IDirectInputEffect: parameters as the device holds them,
// effect memory, playing and running out.
#include "sim/dinput/sim_call_notes.h"
#include "sim/dinput/sim_state.h"

#include <algorithm>
#include <cstddef>

namespace simdi {
namespace detail {

namespace {

// Keeps one effect's parameters, download flag and run times, and answers the interface calls from
// them. Apply is the one place where a caller's DIEFFECT becomes stored state; GetParameters reads
// it back, and Magnitude and Playing derive a level and a yes or no from it. Start, Download and
// SetParameters need an exclusively acquired device before DownloadInto takes a place in its
// effect memory, and an effect is marked as started only after that has worked. No timer ends a
// run: Playing compares the shared state's clock with the computed end each time it is asked.
constexpr DWORD kCoordinateFlags = DIEFF_CARTESIAN | DIEFF_POLAR | DIEFF_SPHERICAL;
constexpr DWORD kAxisNamingFlags = DIEFF_OBJECTIDS | DIEFF_OBJECTOFFSETS;
// Callers built for the older structure pass a DIEFFECT that ends just before dwStartDelay, its
// last member. Both sizes are accepted, so dwStartDelay may be touched only when dwSize is the
// full one.
constexpr std::size_t kDirectX5EffectSize = offsetof(DIEFFECT, dwStartDelay);

bool ExactlyOne(DWORD flags, DWORD group) {
    const DWORD bits = flags & group;
    // Subtracting one and masking clears the lowest set bit, so anything left means a second flag.
    // Cartesian with polar is 0x30, and 0x30 & 0x2F leaves 0x20: refused. Cartesian alone is 0x10,
    // and 0x10 & 0x0F is 0: accepted. No flag at all is refused by the first test.
    return bits != 0 && (bits & (bits - 1)) == 0;
}

// The type-specific size the family takes, for `axes` axes; 0 for any.
bool TypeSpecificSizeFits(EffectFamily family, DWORD size, DWORD axes) {
    switch (family) {
    case EffectFamily::Condition:
        // A condition may come once for the whole effect or once per axis. DICONDITION has 24
        // bytes, so a two-axis effect takes 24 or 48; with no axes set yet only 24 fits.
        return size == sizeof(DICONDITION) || (axes > 0 && size == axes * sizeof(DICONDITION));
    case EffectFamily::ConstantForce:
        return size == sizeof(DICONSTANTFORCE);
    case EffectFamily::Ramp:
        return size == sizeof(DIRAMPFORCE);
    case EffectFamily::Periodic:
        return size == sizeof(DIPERIODIC);
    case EffectFamily::Other:
        break;
    }
    return false;
}

} // namespace

SimDevice* SimEffect::Device() const {
    return DeviceById(core.parent);
}

// True from the start call until the end of the last iteration, the start delay included. Started
// at 1000 with delay 200, duration 500 and 3 iterations, the end is 2700: still playing at 2699,
// over at 2700. The started flag stays set after the run has ended, so it must not be read as
// "playing" by itself.
bool SimEffect::Playing() const {
    if (!started) {
        return false;
    }
    if (duration == INFINITE || iterations == INFINITE) {
        return true;
    }
    // The product is widened to 64 bits first, as two DWORDs can exceed 32 bits: a duration of
    // 2,000,000 with 3000 iterations gives 6,000,000,000.
    const std::uint64_t end = startedAt + startDelay + std::uint64_t{duration} * iterations;
    return TheState().clock < end;
}

// Reduces the type-specific block to one number by family: the first condition's positive
// saturation, the constant level, the level a ramp ends at, or the periodic magnitude. The block
// is raw bytes, so it is copied into a proper structure before a member is read.
LONG SimEffect::Magnitude() const {
    switch (family) {
    case EffectFamily::Condition: {
        DICONDITION condition;
        std::memcpy(&condition, typeSpecific, sizeof condition);
        return static_cast<LONG>(condition.dwPositiveSaturation);
    }
    case EffectFamily::ConstantForce: {
        DICONSTANTFORCE force;
        std::memcpy(&force, typeSpecific, sizeof force);
        return force.lMagnitude;
    }
    case EffectFamily::Ramp: {
        DIRAMPFORCE ramp;
        std::memcpy(&ramp, typeSpecific, sizeof ramp);
        return ramp.lEnd;
    }
    case EffectFamily::Periodic: {
        DIPERIODIC periodic;
        std::memcpy(&periodic, typeSpecific, sizeof periodic);
        return static_cast<LONG>(periodic.dwMagnitude);
    }
    case EffectFamily::Other:
        break;
    }
    return 0;
}

// Works in two passes: every check comes first, then the members selected by named are copied, so
// a failure leaves the effect as it was. Members not named are neither checked nor changed. The
// wrapper of a real effect also uses this to fill its shadow.
HRESULT SimEffect::Apply(const DIEFFECT& params, DWORD named) {
    if (params.dwSize != sizeof(DIEFFECT) && params.dwSize != kDirectX5EffectSize) {
        return DIERR_INVALIDPARAM;
    }
    const SimDevice* device = Device();
    // Without a device to ask, the recording capacity stands in as the limit for axis offsets.
    const DWORD deviceAxes = device != nullptr ? device->Config().axes : kMaxRecordedAxes;

    // Check everything first: a refused description changes nothing.
    DWORD axisCountAfter = axisCount;
    if ((named & (DIEP_AXES | DIEP_DIRECTION)) != 0) {
        if (params.cAxes == 0 || params.cAxes > kMaxRecordedAxes) {
            return DIERR_INVALIDPARAM;
        }
        // The type-specific check below has to measure against the count this call will set, not
        // the old one, because axes and conditions can arrive together.
        axisCountAfter = params.cAxes;
    }
    if ((named & DIEP_AXES) != 0) {
        if (params.rgdwAxes == nullptr || !ExactlyOne(params.dwFlags, kAxisNamingFlags)) {
            return DIERR_INVALIDPARAM;
        }
        for (DWORD i = 0; i < params.cAxes; ++i) {
            const DWORD offset = params.rgdwAxes[i];
            // An offset must fall on a whole LONG and within the device's axes. With two axes, 0
            // and 4 pass, 6 fails as it is not a multiple of 4, and 8 fails because it would be a
            // third axis. Object ids are not checked here.
            if ((params.dwFlags & DIEFF_OBJECTOFFSETS) != 0 &&
                (offset % sizeof(LONG) != 0 || offset / sizeof(LONG) >= deviceAxes)) {
                return DIERR_INVALIDPARAM;
            }
        }
    }
    if ((named & DIEP_DIRECTION) != 0) {
        if (params.rglDirection == nullptr || !ExactlyOne(params.dwFlags, kCoordinateFlags)) {
            return DIERR_INVALIDPARAM;
        }
        // Polar coordinates describe a direction in a plane, so they need exactly two axes.
        if ((params.dwFlags & DIEFF_POLAR) != 0 && params.cAxes != 2) {
            return DIERR_INVALIDPARAM;
        }
    }
    if ((named & DIEP_GAIN) != 0 && params.dwGain > DI_FFNOMINALMAX) {
        return DIERR_INVALIDPARAM;
    }
    if ((named & DIEP_ENVELOPE) != 0 && params.lpEnvelope != nullptr &&
        params.lpEnvelope->dwSize != sizeof(DIENVELOPE)) {
        return DIERR_INVALIDPARAM;
    }
    if ((named & DIEP_TYPESPECIFICPARAMS) != 0) {
        if (params.lpvTypeSpecificParams == nullptr ||
            !TypeSpecificSizeFits(family, params.cbTypeSpecificParams, axisCountAfter)) {
            return DIERR_INVALIDPARAM;
        }
    }
    // The shorter structure has no dwStartDelay, and reading it would run past the caller's
    // memory. The request for it is dropped rather than refused, and the stored delay stays.
    if ((named & DIEP_STARTDELAY) != 0 && params.dwSize < sizeof(DIEFFECT)) {
        named &= ~static_cast<DWORD>(DIEP_STARTDELAY);
    }

    if ((named & (DIEP_AXES | DIEP_DIRECTION)) != 0) {
        flags = (flags & ~(kCoordinateFlags | kAxisNamingFlags)) |
                (params.dwFlags & (kCoordinateFlags | kAxisNamingFlags));
        // Has to be set before the copy loop and the condition branch below, which both run over
        // axisCount.
        axisCount = params.cAxes;
    }
    for (DWORD i = 0; i < axisCount; ++i) {
        if ((named & DIEP_AXES) != 0) {
            axes[i] = params.rgdwAxes[i];
        }
        if ((named & DIEP_DIRECTION) != 0) {
            directions[i] = params.rglDirection[i];
        }
    }
    if ((named & DIEP_DURATION) != 0) {
        duration = params.dwDuration;
    }
    if ((named & DIEP_SAMPLEPERIOD) != 0) {
        samplePeriod = params.dwSamplePeriod;
    }
    if ((named & DIEP_GAIN) != 0) {
        gain = params.dwGain;
    }
    if ((named & DIEP_TRIGGERBUTTON) != 0) {
        triggerButton = params.dwTriggerButton;
    }
    if ((named & DIEP_TRIGGERREPEATINTERVAL) != 0) {
        triggerRepeatInterval = params.dwTriggerRepeatInterval;
    }
    if ((named & DIEP_STARTDELAY) != 0) {
        startDelay = params.dwStartDelay;
    }
    if ((named & DIEP_TYPESPECIFICPARAMS) != 0) {
        const DWORD size = params.cbTypeSpecificParams;
        if (family == EffectFamily::Condition && size == sizeof(DICONDITION) && axisCount > 1) {
            // One condition for every axis.
            for (DWORD i = 0; i < axisCount; ++i) {
                std::memcpy(typeSpecific + i * sizeof(DICONDITION), params.lpvTypeSpecificParams,
                            sizeof(DICONDITION));
            }
            // The stored size is that of the expanded block: one 24-byte condition on two axes is
            // kept as 48 bytes, and GetParameters then asks for room for 48.
            typeSpecificSize = axisCount * sizeof(DICONDITION);
        } else {
            std::memcpy(typeSpecific, params.lpvTypeSpecificParams, size);
            typeSpecificSize = size;
        }
    }
    return DI_OK;
}

// Takes a place in the device's effect memory. An effect that already has one succeeds even when
// the memory is full, so repeated downloads cost nothing. With an effectMemory of 2 and two
// effects downloaded, a third gets DIERR_DEVICEFULL.
HRESULT SimEffect::DownloadInto(SimDevice& device) {
    if (downloaded) {
        return DI_OK;
    }
    if (device.DownloadedEffects() >= device.Config().effectMemory) {
        return DIERR_DEVICEFULL;
    }
    downloaded = true;
    return DI_OK;
}

HRESULT SimEffect::QueryInterface(REFIID riid, void** ppvObject) {
    return QueryObject(core, Method::EffectQueryInterface, riid, IID_IDirectInputEffect,
                       static_cast<IDirectInputEffect*>(this), ppvObject);
}

ULONG SimEffect::AddRef() {
    return AddRefObject(core, Method::EffectAddRef);
}

// The last reference ends playing and gives up the download. The members are written after the
// count has reached zero, so the object's storage must outlive its last reference.
ULONG SimEffect::Release() {
    const ULONG count = ReleaseObject(core, Method::EffectRelease);
    if (count == 0) {
        started = false;
        downloaded = false;
    }
    return count;
}

HRESULT SimEffect::GetEffectGuid(LPGUID guid) {
    CallScope scope(Method::GetEffectGuid, core);
    // The same opening serves the other recorded calls: when the scope says not to proceed, its
    // answer is returned and the effect is left untouched.
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (guid == nullptr) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    *guid = type;
    return scope.Succeed(DI_OK);
}

HRESULT SimEffect::GetParameters(LPDIEFFECT params, DWORD named) {
    CallScope scope(Method::GetParameters, core);
    NoteGetParameters(scope.Record(), named);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (params == nullptr ||
        (params->dwSize != sizeof(DIEFFECT) && params->dwSize != kDirectX5EffectSize)) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    if ((named & (DIEP_AXES | DIEP_DIRECTION)) != 0) {
        // With too few places the caller learns the number needed and nothing is copied. A caller
        // passing cAxes 1 for a two-axis effect gets cAxes 2 back with DIERR_MOREDATA and can call
        // again.
        if (params->cAxes < axisCount) {
            params->cAxes = axisCount;
            return scope.Return(static_cast<HRESULT>(0x80040202u)); // DIERR_MOREDATA
        }
        params->cAxes = axisCount;
        params->dwFlags = (params->dwFlags & ~(kCoordinateFlags | kAxisNamingFlags)) | flags;
        for (DWORD i = 0; i < axisCount; ++i) {
            if ((named & DIEP_AXES) != 0 && params->rgdwAxes != nullptr) {
                params->rgdwAxes[i] = axes[i];
            }
            if ((named & DIEP_DIRECTION) != 0 && params->rglDirection != nullptr) {
                params->rglDirection[i] = directions[i];
            }
        }
    }
    if ((named & DIEP_DURATION) != 0) {
        params->dwDuration = duration;
    }
    if ((named & DIEP_SAMPLEPERIOD) != 0) {
        params->dwSamplePeriod = samplePeriod;
    }
    if ((named & DIEP_GAIN) != 0) {
        params->dwGain = gain;
    }
    if ((named & DIEP_TRIGGERBUTTON) != 0) {
        params->dwTriggerButton = triggerButton;
    }
    if ((named & DIEP_TRIGGERREPEATINTERVAL) != 0) {
        params->dwTriggerRepeatInterval = triggerRepeatInterval;
    }
    if ((named & DIEP_STARTDELAY) != 0 && params->dwSize >= sizeof(DIEFFECT)) {
        params->dwStartDelay = startDelay;
    }
    if ((named & DIEP_TYPESPECIFICPARAMS) != 0) {
        // This check comes last, so the members named above are already filled in when it fails.
        // The needed size is written back for a second call.
        if (params->cbTypeSpecificParams < typeSpecificSize ||
            params->lpvTypeSpecificParams == nullptr) {
            params->cbTypeSpecificParams = typeSpecificSize;
            return scope.Return(static_cast<HRESULT>(0x80040202u));
        }
        std::memcpy(params->lpvTypeSpecificParams, typeSpecific, typeSpecificSize);
        params->cbTypeSpecificParams = typeSpecificSize;
    }
    return scope.Succeed(DI_OK);
}

HRESULT SimEffect::SetParameters(LPCDIEFFECT params, DWORD named) {
    CallScope scope(Method::SetParameters, core);
    NoteSetParameters(scope.Record(), params, named);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (params == nullptr) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    // The mask takes out bits that ask for an action, such as DIEP_START, and leaves those that
    // name members.
    const HRESULT applied = Apply(*params, named & DIEP_ALLPARAMS);
    if (FAILED(applied)) {
        return scope.Return(applied);
    }
    SimDevice* device = Device();
    // The new values are already stored here, so the answer is a success code. The early return
    // also means that DIEP_START has no effect without a download.
    if ((named & DIEP_NODOWNLOAD) != 0 || device == nullptr || !device->ExclusivelyAcquired()) {
        return scope.Succeed(DI_DOWNLOADSKIPPED);
    }
    const HRESULT downloadResult = DownloadInto(*device);
    if (FAILED(downloadResult)) {
        return scope.Return(downloadResult);
    }
    if ((named & DIEP_START) != 0) {
        started = true;
        iterations = 1;
        startedAt = TheState().clock;
    }
    return scope.Succeed(DI_OK);
}

HRESULT SimEffect::Start(DWORD count, DWORD startFlags) {
    CallScope scope(Method::Start, core);
    NoteStart(scope.Record(), count, startFlags);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    // A scripted answer goes ahead of the device and completeness checks, so it is given whatever
    // state the effect is in, and it changes none of that state.
    if (ScriptedAnswer scripted; TakeScriptedAnswer(Method::Start, creation, scripted)) {
        return scope.Return(scripted.result);
    }
    SimDevice* device = Device();
    if (device == nullptr || !device->ExclusivelyAcquired()) {
        return scope.Return(DIERR_NOTEXCLUSIVEACQUIRED);
    }
    if (typeSpecificSize == 0 || axisCount == 0) {
        return scope.Return(DIERR_INCOMPLETEEFFECT);
    }
    const HRESULT downloadResult = DownloadInto(*device);
    if (FAILED(downloadResult)) {
        return scope.Return(downloadResult);
    }
    // Comes after the last check that can fail, so a refused start silences nothing, and before
    // started is set, so this effect is not stopped along with the others.
    if ((startFlags & DIES_SOLO) != 0) {
        device->StopAll();
    }
    started = true;
    iterations = count;
    // Starting an effect that is already playing begins its run afresh from the present clock.
    startedAt = TheState().clock;
    return scope.Succeed(DI_OK);
}

HRESULT SimEffect::Stop() {
    CallScope scope(Method::Stop, core);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    SimDevice* device = Device();
    if (device == nullptr || !device->ExclusivelyAcquired()) {
        return scope.Return(DIERR_NOTEXCLUSIVEACQUIRED);
    }
    // The download flag is left alone, so a later Start needs no new place in effect memory.
    started = false;
    return scope.Succeed(DI_OK);
}

HRESULT SimEffect::GetEffectStatus(LPDWORD status) {
    CallScope scope(Method::GetEffectStatus, core);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (status == nullptr) {
        return scope.Return(DIERR_INVALIDPARAM);
    }
    *status = Playing() ? DIEGES_PLAYING : 0;
    NoteStateWritten(scope.Record(), *status);
    return scope.Succeed(DI_OK);
}

HRESULT SimEffect::Download() {
    CallScope scope(Method::Download, core);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    SimDevice* device = Device();
    if (device == nullptr || !device->ExclusivelyAcquired()) {
        return scope.Return(DIERR_NOTEXCLUSIVEACQUIRED);
    }
    if (typeSpecificSize == 0 || axisCount == 0) {
        return scope.Return(DIERR_INCOMPLETEEFFECT);
    }
    const HRESULT result = DownloadInto(*device);
    return FAILED(result) ? scope.Return(result) : scope.Succeed(result);
}

HRESULT SimEffect::Unload() {
    CallScope scope(Method::Unload, core);
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    // An effect taken out of the device cannot go on playing, so both flags are cleared together.
    // The parameters stay, and a later Download or Start can take a place again.
    started = false;
    downloaded = false;
    return scope.Succeed(DI_OK);
}

HRESULT SimEffect::Initialize(HINSTANCE, DWORD, REFGUID) {
    return Other();
}
HRESULT SimEffect::Escape(LPDIEFFESCAPE) {
    return Other();
}

} // namespace detail
} // namespace simdi
