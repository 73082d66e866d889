// The simulator's state: record, configured failures, object registry.
#include "sim/dinput/sim_state.h"

#include "sim/dinput/sim_call_notes.h"
#include "sim/dinput/sim_forward.h"

#include <algorithm>
#include <cstdio>

namespace simdi {
namespace detail {

// Built on first use, so code that runs during static initialisation elsewhere finds it ready too.
State& TheState() {
    static State state;
    return state;
}

std::size_t BeginCall(Method method, ObjectId object) {
    State& state = TheState();
    // Callers need no special case for the missing slot: RecordAt turns it into null, and EndCall
    // then just passes the result through.
    if (!state.recording || state.insideForwarded > 0) {
        return kNoSlot;
    }
    state.calls.emplace_back();
    Call& call = state.calls.back();
    // Fields a method does not fill in read as zero, padding included. Call must remain plain data
    // for this to be valid.
    std::memset(&call, 0, sizeof call);
    call.frame = state.frame;
    call.method = method;
    call.object = object;
    return state.calls.size() - 1;
}

// Callers keep the slot number rather than this pointer, because a nested call, such as one made
// from an enumeration callback, can grow the vector and move its records.
Call* RecordAt(std::size_t slot) {
    return slot == kNoSlot ? nullptr : &TheState().calls[slot];
}

HRESULT EndCall(std::size_t slot, HRESULT result) {
    if (Call* call = RecordAt(slot)) {
        call->result = result;
    }
    return result;
}

HRESULT NotImplementedCall(Method method, ObjectId object) {
    return EndCall(BeginCall(method, object), E_NOTIMPL);
}

// Goes through the faults in order, and the first one that fires ends the search. With skip 2 and
// remaining 1, the first two calls pass, the third gets the result and the fourth passes again. A
// fault that is still skipping lets the search go on, so one call can count down several faults of
// the same method, while those behind the one that fires are not touched.
bool InjectedResult(Method method, HRESULT& result) {
    State& state = TheState();
    for (Fault& fault : state.faults) {
        if (fault.method != method) {
            continue;
        }
        if (fault.skip > 0) {
            --fault.skip;
            continue;
        }
        if (fault.remaining == 0) {
            continue;
        }
        // The largest value means without end, so it is not counted down.
        if (fault.remaining != static_cast<std::size_t>(-1)) {
            --fault.remaining;
        }
        result = fault.result;
        return true;
    }
    return false;
}

namespace {

bool JoystickLost(std::size_t joystick) {
    const State& state = TheState();
    if (joystick >= state.joysticks.size()) {
        return false;
    }
    // Frame 0 here means the joystick is not lost at all. With 100, frame 99 still works and frame
    // 100 and later ones count as lost.
    const std::uint64_t from = state.joysticks[joystick].lostFromFrame;
    return from != 0 && state.frame >= from;
}

} // namespace

// The order matters: a released object is answered first, then a lost joystick, and configured
// failures come last. Calls stopped by the first two therefore use up neither the skip nor the
// remaining count of a fault.
bool CallScope::Proceed() {
    if (!CheckAlive(core_, method_)) {
        injected_ = DIERR_NOTINITIALIZED;
        fired_ = true;
        return false;
    }
    // A DirectInput object belongs to no particular joystick, so its joystick field must not be
    // looked up.
    if (core_.kind != ObjectKind::DirectInput && JoystickLost(core_.joystick)) {
        injected_ = TheState().joysticks[core_.joystick].lostResult;
        fired_ = true;
        return false;
    }
    fired_ = InjectedResult(method_, injected_);
    // A configured success code does not stop the method. It does its work, and Succeed then puts
    // the configured code in place of its own.
    return !(fired_ && FAILED(injected_));
}

ObjectId Register(ObjectCore& core) {
    State& state = TheState();
    state.objects.push_back(&core);
    // The id is the size after the push, so the first object gets 1 and 0 stays free for none.
    // Find relies on this with id - 1, so entries must not be removed or reordered.
    core.id = static_cast<ObjectId>(state.objects.size());
    return core.id;
}

ObjectCore* Find(ObjectId id) {
    State& state = TheState();
    return id == 0 || id > state.objects.size() ? nullptr : state.objects[id - 1];
}

void Violation(const std::string& text) {
    TheState().violations.push_back(text);
}

namespace {

const char* KindName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::DirectInput:
        return "DirectInput";
    case ObjectKind::Device:
        return "device";
    case ObjectKind::Effect:
        return "effect";
    }
    return "object";
}

std::string Named(const ObjectCore& core) {
    return std::string(KindName(core.kind)) + " " + std::to_string(core.id);
}

} // namespace

HRESULT QueryObject(ObjectCore& core, Method method, REFIID riid, const GUID& own, void* self,
                    void** ppvObject) {
    CallScope scope(method, core);
    NoteQueryInterface(scope.Record(), riid);
    if (ppvObject == nullptr) {
        return scope.Return(E_POINTER);
    }
    *ppvObject = nullptr;
    // The output is already null by now, so a configured failure also leaves the caller without a
    // stale pointer. A null ppvObject was refused earlier and uses up no fault.
    if (!scope.Proceed()) {
        return scope.Answer();
    }
    if (!IsEqualGUID(riid, own) && !IsEqualGUID(riid, IID_IUnknown)) {
        return scope.Return(E_NOINTERFACE);
    }
    ++core.refCount;
    *ppvObject = self;
    NoteCreated(scope.Record(), core.id);
    return scope.Succeed(DI_OK);
}

ULONG AddRefObject(ObjectCore& core, Method method) {
    const std::size_t slot = BeginCall(method, core.id);
    if (core.refCount == 0) {
        Violation("AddRef on " + Named(core) + " after its last Release");
    }
    ++core.refCount;
    EndCall(slot, static_cast<HRESULT>(core.refCount));
    return core.refCount;
}

ULONG ReleaseObject(ObjectCore& core, Method method) {
    const std::size_t slot = BeginCall(method, core.id);
    // Must return before the decrement: the count is unsigned, so 0 would wrap to its maximum and
    // the object would look alive.
    if (core.refCount == 0) {
        Violation("Release on " + Named(core) + " after its last Release");
        EndCall(slot, 0);
        return 0;
    }
    --core.refCount;
    if (core.refCount == 0) {
        // Released objects stay in this list with a count of 0, hence the second test. Each child
        // still alive gets its own violation.
        for (const ObjectCore* other : TheState().objects) {
            if (other->parent == core.id && other->refCount > 0) {
                Violation(Named(core) + " released while " + Named(*other) + " is alive");
            }
        }
    }
    EndCall(slot, static_cast<HRESULT>(core.refCount));
    return core.refCount;
}

bool CheckAlive(const ObjectCore& core, Method method) {
    if (core.refCount > 0) {
        return true;
    }
    Violation(std::string(MethodName(method)) + " on " + Named(core) + " after its last Release");
    return false;
}

// Copies just the fields that flags names and leaves the others in out as they were, so DIEP_GAIN
// alone changes dwSize and dwGain. All bits set means everything. Arrays are copied by value, so
// out does not depend on the caller's memory afterwards.
void CopyEffectParams(const DIEFFECT& source, DWORD flags, EffectParams& out) {
    out.dwSize = source.dwSize;
    const bool all = flags == static_cast<DWORD>(-1);
    // dwFlags says how the axes are identified and which coordinate system the direction uses, so
    // it goes along with either.
    if (all || (flags & (DIEP_AXES | DIEP_DIRECTION)) != 0) {
        out.dwFlags = source.dwFlags;
    }
    if (all || (flags & DIEP_DURATION) != 0) {
        out.dwDuration = source.dwDuration;
    }
    if (all || (flags & DIEP_SAMPLEPERIOD) != 0) {
        out.dwSamplePeriod = source.dwSamplePeriod;
    }
    if (all || (flags & DIEP_GAIN) != 0) {
        out.dwGain = source.dwGain;
    }
    if (all || (flags & DIEP_TRIGGERBUTTON) != 0) {
        out.dwTriggerButton = source.dwTriggerButton;
    }
    if (all || (flags & DIEP_TRIGGERREPEATINTERVAL) != 0) {
        out.dwTriggerRepeatInterval = source.dwTriggerRepeatInterval;
    }
    if (all || (flags & (DIEP_AXES | DIEP_DIRECTION)) != 0) {
        // The count is kept as the caller gave it, even when it exceeds the entries copied.
        // Readers of axes and directions must apply the kMaxRecordedAxes limit themselves; the
        // same holds for cbTypeSpecificParams and its bytes.
        out.cAxes = source.cAxes;
        const std::size_t count = std::min<std::size_t>(source.cAxes, kMaxRecordedAxes);
        for (std::size_t i = 0; i < count; ++i) {
            if ((all || (flags & DIEP_AXES) != 0) && source.rgdwAxes != nullptr) {
                out.axes[i] = source.rgdwAxes[i];
            }
            if ((all || (flags & DIEP_DIRECTION) != 0) && source.rglDirection != nullptr) {
                out.directions[i] = source.rglDirection[i];
            }
        }
    }
    if (all || (flags & DIEP_ENVELOPE) != 0) {
        out.hasEnvelope = source.lpEnvelope != nullptr;
    }
    if (all || (flags & DIEP_TYPESPECIFICPARAMS) != 0) {
        out.cbTypeSpecificParams = source.cbTypeSpecificParams;
        const std::size_t size =
            std::min<std::size_t>(source.cbTypeSpecificParams, kMaxTypeSpecificBytes);
        if (source.lpvTypeSpecificParams != nullptr) {
            std::memcpy(out.typeSpecific, source.lpvTypeSpecificParams, size);
        }
    }
    // The DirectX 5 description ends before the start delay.
    if ((all || (flags & DIEP_STARTDELAY) != 0) && source.dwSize >= sizeof(DIEFFECT)) {
        // Reading this from the shorter structure would run past its end: in a 32-bit build it has
        // 52 bytes, against 56 with the delay.
        out.dwStartDelay = source.dwStartDelay;
    }
}

EffectFamily FamilyOf(const GUID& type) {
    if (IsEqualGUID(type, GUID_Spring) || IsEqualGUID(type, GUID_Damper) ||
        IsEqualGUID(type, GUID_Inertia) || IsEqualGUID(type, GUID_Friction)) {
        return EffectFamily::Condition;
    }
    if (IsEqualGUID(type, GUID_ConstantForce)) {
        return EffectFamily::ConstantForce;
    }
    if (IsEqualGUID(type, GUID_RampForce)) {
        return EffectFamily::Ramp;
    }
    if (IsEqualGUID(type, GUID_Sine) || IsEqualGUID(type, GUID_Triangle) ||
        IsEqualGUID(type, GUID_Square) || IsEqualGUID(type, GUID_SawtoothUp) ||
        IsEqualGUID(type, GUID_SawtoothDown)) {
        return EffectFamily::Periodic;
    }
    // GUID_CustomForce ends up here as well, along with types a device defines itself.
    return EffectFamily::Other;
}

std::uintptr_t PropertyNumber(const GUID& property) {
    // DirectInput's own names are addresses below 64 KiB, never read; the
    // native stand-ins are objects carrying the number in Data1.
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(&property);
    // MAKEDIPROP(7) makes a reference to address 7, so the answer is 7. Reading Data1 through it
    // would be an access violation, so the address is tested first.
    if (address < 0x10000) {
        return address;
    }
    return property.Data1;
}

// Searches the simulated devices only, so the id of a forwarded device gives null. A released
// device is still found while it remains in the list.
SimDevice* DeviceById(ObjectId id) {
    for (const auto& device : TheState().devices) {
        if (device->core.id == id) {
            return device.get();
        }
    }
    return nullptr;
}

} // namespace detail
} // namespace simdi
