/*
 * Drives the plug-in one frame at a time and turns the simulator's raw call record into answers
 * about named effects. Loading writes the INI and starts the plug-in; the first frame then creates
 * the effects, whose object ids are stored in ids_ at the position of their Effect value. The
 * queries about single effects rely on that table, so they need StartUp first. Each frame clears
 * the call record before it runs, which limits those that read calls to the latest frame, while
 * the log keeps growing and Level reads what the device currently holds.
 */
#include "tests/engine/flight_fixture.h"

#include "tests/common/effect_expectations.h"

#include <algorithm>

using testing_support::LogLines;

namespace engine_test {

namespace {

// Skipped by LogFrom, so index 0 of a test's log is the fourth line of the file.
constexpr std::size_t kHeaderLines = 3;

} // namespace

// The family comes from the expected roster, not from params, so params must describe that same
// effect. The result is signed because ramp and constant forces can be negative; a condition has
// no single magnitude and is represented by its positive saturation.
LONG MagnitudeOf(Effect effect, const simdi::EffectParams& params) {
    switch (expected_effects::Expected(effect).family) {
    case simdi::EffectFamily::Periodic:
        return static_cast<LONG>(simdi::TypeSpecificAs<DIPERIODIC>(params).dwMagnitude);
    case simdi::EffectFamily::Ramp:
        return simdi::TypeSpecificAs<DIRAMPFORCE>(params).lEnd;
    case simdi::EffectFamily::ConstantForce:
        return simdi::TypeSpecificAs<DICONSTANTFORCE>(params).lMagnitude;
    default:
        return static_cast<LONG>(simdi::TypeSpecificAs<DICONDITION>(params).dwPositiveSaturation);
    }
}

const char* EffectName(Effect effect) {
    return expected_effects::Expected(effect).name;
}

// Both options are written as given, without a range check, so tests can also pass values such as
// 2 for the buffeting option.
std::string IniText(int useJoystickState, int useBuffeting) {
    return "[Haptiwing options]\r\n"
           "UseJoystickState=" +
           std::to_string(useJoystickState) +
           "\r\n"
           "UseBuffetingEffect=" +
           std::to_string(useBuffeting) +
           "\r\n"
           "\r\n"
           "[Cessna 172]\r\n"
           "LowestSpeed=120\r\n"
           "LowestFlapSpeed=100\r\n"
           "HighestSpeed=445\r\n"
           "FlapsPositionNbr=4\r\n";
}

std::vector<std::string> InitLines(const testing_support::WorkDir& dir, int useJoystickState) {
    return {"===== DLLInit( ) START =====", dir.iniPath(),
            useJoystickState == 0 ? "UseJoystickState == 0" : "UseJoystickState == 1"};
}

std::vector<std::string> ProfileLines() {
    return {"===== GetCurrentPlane( ) SUCCEEDED", "Cessna 172"};
}

void Flight::SetUp() {
    simdi::Reset();
    simdi::AddJoystick();
}

void Flight::TearDown() {
    // The plug-in has to be gone before the counts below are read, since objects it still held
    // would show up as live.
    plugin.reset();
    // Whatever a test did, the plug-in leaves nothing behind on the device.
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_TRUE(simdi::Violations().empty());
    EXPECT_TRUE(host.unexpectedSlots.empty());
}

void Flight::Load(const std::string& iniText) {
    dir.WriteIni(iniText);
    plugin = std::make_unique<standin::PluginSession>(host);
    ASSERT_TRUE(plugin->loaded()) << plugin->error();
    ASSERT_EQ(plugin->Start(), 1);
}

// Creations are matched to effects purely by position: the i-th CreateEffect call belongs to
// kCreationOrder[i]. Effects without a creation keep id 0. The record isn't cleared afterwards, so
// a test can still read the start-up's own calls until the next frame.
void Flight::StartUp(const std::string& iniText) {
    Load(iniText);
    Frame();
    ids_.assign(expected_effects::kCount, 0);
    const auto creations = simdi::CallsOf(simdi::Method::CreateEffect);
    for (std::size_t i = 0; i < creations.size() && i < ids_.size(); ++i) {
        ids_[static_cast<std::size_t>(expected_effects::kCreationOrder[i])] = creations[i].created;
    }
}

void Flight::Frame(float frameTime) {
    simdi::ClearCalls();
    plugin->Frame(frameTime);
}

// Only the last frame's calls remain afterwards; a call made in an earlier one of the frames is no
// longer visible.
void Flight::Frames(int count, float frameTime) {
    for (int i = 0; i < count; ++i) {
        Frame(frameTime);
    }
}

std::vector<std::string> Flight::Log() const {
    return LogFrom(0);
}

std::vector<std::string> Flight::LogFrom(std::size_t first) const {
    const std::vector<std::string> lines = LogLines(dir.ReadLog());
    // Clamped so that a log shorter than the requested start gives an empty list. With ten lines
    // in the file and first = 2, start is 5 and the last five lines are returned.
    const std::size_t start = std::min(lines.size(), kHeaderLines + first);
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(start),
                                    lines.end());
}

simdi::ObjectId Flight::Id(Effect effect) const {
    const auto index = static_cast<std::size_t>(effect);
    return index < ids_.size() ? ids_[index] : 0;
}

std::vector<simdi::Call> Flight::CallsOn(Effect effect) const {
    std::vector<simdi::Call> calls;
    const simdi::ObjectId id = Id(effect);
    for (const simdi::Call& call : simdi::Calls()) {
        // Id 0 means the effect has no known object, so it must match nothing, even a call
        // recorded with object 0.
        if (id != 0 && call.object == id) {
            calls.push_back(call);
        }
    }
    return calls;
}

std::vector<simdi::Call> Flight::CallsOn(Effect effect, simdi::Method method) const {
    std::vector<simdi::Call> calls;
    for (const simdi::Call& call : CallsOn(effect)) {
        if (call.method == method) {
            calls.push_back(call);
        }
    }
    return calls;
}

std::vector<LONG> Flight::MagnitudesSent(Effect effect) const {
    std::vector<LONG> magnitudes;
    for (const simdi::Call& call : CallsOn(effect, simdi::Method::SetParameters)) {
        // Without this flag the call did not set the type-specific part, so there is no magnitude
        // to read from it.
        if ((call.flags & DIEP_TYPESPECIFICPARAMS) != 0) {
            magnitudes.push_back(MagnitudeOf(effect, call.effect));
        }
    }
    return magnitudes;
}

// An empty result differs from 0: the first means nothing was sent, the second that the effect was
// set to silence.
std::optional<LONG> Flight::MagnitudeSent(Effect effect) const {
    const std::vector<LONG> magnitudes = MagnitudesSent(effect);
    if (magnitudes.empty()) {
        return std::nullopt;
    }
    return magnitudes.back();
}

simdi::EffectLevel Flight::Level(Effect effect) const {
    for (const simdi::EffectLevel& level : simdi::Levels()) {
        if (level.effect == Id(effect)) {
            return level;
        }
    }
    // Does not stop the test; the caller goes on with a default level.
    ADD_FAILURE() << "no level for " << effect;
    return simdi::EffectLevel{};
}

namespace {

// The position in ids is the Effect value, so the index found converts straight back. Order and
// repeats are kept: an effect started twice in the frame is listed twice.
std::vector<Effect> EffectsCalled(const std::vector<simdi::ObjectId>& ids, simdi::Method method) {
    std::vector<Effect> effects;
    for (const simdi::Call& call : simdi::CallsOf(method)) {
        const auto found = std::find(ids.begin(), ids.end(), call.object);
        if (found != ids.end()) {
            effects.push_back(static_cast<Effect>(found - ids.begin()));
        }
    }
    return effects;
}

} // namespace

std::vector<Effect> Flight::Stopped() const {
    return EffectsCalled(ids_, simdi::Method::Stop);
}

std::vector<Effect> Flight::Started() const {
    return EffectsCalled(ids_, simdi::Method::Start);
}

std::vector<Effect> Flight::Released() const {
    return EffectsCalled(ids_, simdi::Method::EffectRelease);
}

std::vector<DWORD> Flight::Commands() const {
    std::vector<DWORD> commands;
    for (const simdi::Call& call : simdi::CallsOf(simdi::Method::SendForceFeedbackCommand)) {
        // For this method the record keeps the command in the flags field.
        commands.push_back(call.flags);
    }
    return commands;
}

void Flight::SwitchStick(DWORD forceFeedbackState) {
    bool switched = false;
    for (const simdi::ObjectInfo& object : simdi::Objects()) {
        if (object.kind == simdi::ObjectKind::Device && object.refCount > 0) {
            // The call stands left of || so that it runs for every open device, even after one has
            // already been switched.
            switched = simdi::SetForceFeedbackState(object.id, forceFeedbackState) || switched;
        }
    }
    ASSERT_TRUE(switched) << "no open joystick";
}

// Counts as a take-off only if the plug-in last saw the aircraft on the ground; repeated in the
// air, it is just another frame.
void Flight::TakeOff() {
    host.state.onGround = 0;
    Frame();
}

void Flight::TouchDown() {
    host.state.onGround = 1;
    Frame();
}

} // namespace engine_test

// Lets failed comparisons of effect lists, and the message in Level, show names instead of
// numbers.
std::ostream& operator<<(std::ostream& out, EffectId effect) {
    return out << engine_test::EffectName(effect);
}
