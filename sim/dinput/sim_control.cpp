// The control and read-back API of the simulated DirectInput.
#include "sim/dinput/sim_state.h"

#include "sim/dinput/sim_forward.h"

namespace simdi {

using namespace detail;

// Puts the shared state back to an empty simulation with recording on and no forwarding. The
// vectors of effects, devices and DirectInput objects own what they hold, so simulated interface
// pointers handed out earlier dangle afterwards.
void Reset() {
    State& state = TheState();
    state.joysticks.clear();
    state.faults.clear();
    state.calls.clear();
    state.violations.clear();
    // This list holds bare pointers to the cores inside the objects, so it is emptied before the
    // owners below destroy them. Effects then go before their devices, and devices before the
    // DirectInput objects that created them.
    state.objects.clear();
    state.effects.clear();
    state.devices.clear();
    state.directInputs.clear();
    state.forwardedEffects.clear();
    state.forwardedDevices.clear();
    state.forwardedDirectInputs.clear();
    state.forwardTo = nullptr;
    state.insideForwarded = 0;
    state.frame = 0;
    state.clock = 0;
    state.recording = true;
    state.script.clear();
    state.createEffectCalls = 0;
}

std::size_t AddJoystick(const Joystick& joystick) {
    TheState().joysticks.push_back(joystick);
    return TheState().joysticks.size() - 1;
}

// Throws std::out_of_range for an index that AddJoystick did not return. Take the reference anew
// after adding a joystick, since growing the list may move its elements.
Joystick& JoystickAt(std::size_t index) {
    return TheState().joysticks.at(index);
}

GUID JoystickInstanceGuid(std::size_t index) {
    return InstanceGuidOf(index);
}

void FailOnce(Method method, HRESULT result) {
    TheState().faults.push_back(Fault{method, result, 0, 1});
}

// Counts from zero: FailAlways passes 0 to cover the first call as well. The largest std::size_t
// stands for a fault that does not run out, where FailOnce and FailNth give 1.
void FailFrom(Method method, std::size_t nth, HRESULT result) {
    TheState().faults.push_back(Fault{method, result, nth, static_cast<std::size_t>(-1)});
}

void FailAlways(Method method, HRESULT result) {
    FailFrom(method, 0, result);
}

void FailNth(Method method, std::size_t nth, HRESULT result) {
    TheState().faults.push_back(Fault{method, result, nth, 1});
}

void ClearFailures() {
    TheState().faults.clear();
}

void SetFrame(std::uint64_t frame) {
    TheState().frame = frame;
}

void SetRecording(bool on) {
    TheState().recording = on;
}

// Refers to the live log, so later calls show up in it and ClearCalls or Reset empties it. CallsOf
// and Sequence hand back copies that stay as they were.
const std::vector<Call>& Calls() {
    return TheState().calls;
}

void ClearCalls() {
    TheState().calls.clear();
}

std::vector<Call> CallsOf(Method method) {
    std::vector<Call> selected;
    for (const Call& call : TheState().calls) {
        if (call.method == method) {
            selected.push_back(call);
        }
    }
    return selected;
}

std::size_t CountCalls(Method method) {
    std::size_t count = 0;
    for (const Call& call : TheState().calls) {
        count += call.method == method ? 1 : 0;
    }
    return count;
}

std::vector<Method> Sequence() {
    std::vector<Method> methods;
    methods.reserve(TheState().calls.size());
    for (const Call& call : TheState().calls) {
        methods.push_back(call.method);
    }
    return methods;
}

// May include objects whose count has dropped to zero, so look at refCount, as LiveObjects does,
// before taking an entry as alive.
std::vector<ObjectInfo> Objects() {
    std::vector<ObjectInfo> objects;
    for (const ObjectCore* core : TheState().objects) {
        objects.push_back(
            ObjectInfo{core->id, core->kind, core->refCount, core->joystick, core->parent});
    }
    return objects;
}

std::size_t LiveObjects() {
    std::size_t count = 0;
    for (const ObjectCore* core : TheState().objects) {
        count += core->refCount > 0 ? 1 : 0;
    }
    return count;
}

const std::vector<std::string>& Violations() {
    return TheState().violations;
}

namespace {

// An effect as `held` keeps it, under the ids of the object the caller sees,
// into `level`, which holds zeros. Filled in place in the caller's vector:
// a level built on the stack and copied in stalled on every field (it is
// read every frame for every effect).
void ReadLevelOf(const SimEffect& held, const ObjectCore& core, bool paused, EffectLevel& level) {
    // The same bytes are copied into both shapes, whatever the family, and the family picks below
    // which one is read. typeSpecific must therefore be at least as large as the bigger structure,
    // DICONDITION.
    DIPERIODIC periodic{};
    DICONDITION condition{};
    std::memcpy(&periodic, held.typeSpecific, sizeof periodic);
    std::memcpy(&condition, held.typeSpecific, sizeof condition);
    level.effect = core.id;
    level.device = core.parent;
    level.type = held.type;
    level.family = held.family;
    level.magnitude = held.Magnitude();
    level.gain = held.gain;
    level.duration = held.duration;
    // An effect that is neither periodic nor a condition reports 0 for both period and deadBand,
    // because its bytes mean something else.
    level.period = held.family == EffectFamily::Periodic ? periodic.dwPeriod : 0;
    level.deadBand = held.family == EffectFamily::Condition ? condition.lDeadBand : 0;
    level.downloaded = held.downloaded;
    level.playing = held.Playing();
    level.paused = paused;
}

} // namespace

// Lists the simulated effects first and the forwarded ones after them, leaving out released ones.
// Clearing keeps the vector's capacity, so a caller that passes the same vector each frame avoids
// new allocations.
void ReadLevels(std::vector<EffectLevel>& out) {
    out.clear();
    for (const auto& effect : TheState().effects) {
        if (effect->core.refCount > 0) {
            const SimDevice* device = effect->Device();
            ReadLevelOf(*effect, effect->core, device != nullptr && device->paused,
                        out.emplace_back());
        }
    }
    for (const auto& effect : TheState().forwardedEffects) {
        if (effect->core.refCount > 0) {
            const ForwardedDevice* device = effect->Device();
            // The parameters come from the wrapper's shadow copy, while the ids come from the
            // wrapper itself, which is the object the caller holds.
            ReadLevelOf(effect->shadow, effect->core, device != nullptr && device->paused,
                        out.emplace_back());
        }
    }
}

std::vector<EffectLevel> Levels() {
    std::vector<EffectLevel> levels;
    ReadLevels(levels);
    return levels;
}

// Returns false and leaves `out` untouched when no device has this id.
bool ReadDeviceState(ObjectId id, DeviceState& out) {
    const SimDevice* device = DeviceById(id);
    if (device == nullptr) {
        return false;
    }
    out.device = id;
    out.acquired = device->acquired;
    out.cooperativeLevel = device->cooperativeLevel;
    out.window = device->window;
    out.dataFormatSize = device->dataFormatSize;
    out.autoCenter = device->autoCenter;
    out.gain = device->gain;
    out.paused = device->paused;
    out.forceFeedbackState = device->forceFeedbackState;
    return true;
}

// Replaces the whole flag word but not `paused`. Setting DIGFFS_PAUSED here changes what
// GetForceFeedbackState reports, not the paused mark that ReadLevels gives.
bool SetForceFeedbackState(ObjectId id, DWORD state) {
    SimDevice* device = DeviceById(id);
    if (device == nullptr) {
        return false;
    }
    device->forceFeedbackState = state;
    return true;
}

// Adds to the simulated clock, which is separate from the frame number: SetFrame does not move it.
void AdvanceTime(DWORD microseconds) {
    TheState().clock += microseconds;
}

} // namespace simdi
