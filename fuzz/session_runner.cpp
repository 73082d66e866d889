/*
 * Plays a script against the plug-in in the role of its host and reports what came out. Run brings
 * the simulated DirectInput, the allocator, the C random generator and the working folder to a
 * known start, then passes the steps to a Load, which turns them into host calls timed by Timed.
 * After the final DLLKill it collects the log and messages and runs the end-of-session checks.
 * SameOutcome compares two such results without the parts that may differ between runs. The
 * simulator and allocator are reached through free functions and so shared, which means sessions
 * must run one after another.
 */
#include "fuzz/session_runner.h"

#include "fuzz/invariants.h"
#include "sim/alloc/fail_alloc.h"
#include "sim/dinput/simdi.h"
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace fuzzing {

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, so a session that wrote no log has an empty one.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ApplyFailure(const StickFailure& failure) {
    switch (failure.mode) {
    case StickFailure::kOnce:
        simdi::FailOnce(failure.method, failure.result);
        break;
    case StickFailure::kNth:
        simdi::FailNth(failure.method, failure.nth, failure.result);
        break;
    case StickFailure::kFrom:
        simdi::FailFrom(failure.method, failure.nth, failure.result);
        break;
    // Covers kAlways. Like kOnce, it ignores the failure's nth.
    default:
        simdi::FailAlways(failure.method, failure.result);
        break;
    }
}

void SetField(standin::FlightState& state, const Step& step) {
    // Integer fields hold an int32 by the script's encoding; speeds are
    // narrowed as a host's float would be (a double beyond them becomes inf).
    const auto asInteger = [&] { return static_cast<std::int32_t>(step.number); };
    const auto asFloat = [&] { return static_cast<float>(step.number); };
    switch (step.field) {
    case Field::SituationActive:
        state.situationActive = step.flag;
        break;
    case Field::Paused:
        state.paused = step.flag;
        break;
    case Field::HasUserAircraft:
        state.hasUserAircraft = step.flag;
        break;
    case Field::AircraftUsable:
        state.aircraftUsable = step.flag;
        break;
    // The orientation is held as pitch, heading, roll, in that order, and stays double, unlike the
    // speeds.
    case Field::Pitch:
        state.orientation[0] = step.number;
        break;
    case Field::Heading:
        state.orientation[1] = step.number;
        break;
    case Field::Roll:
        state.orientation[2] = step.number;
        break;
    case Field::AirSpeed:
        state.airSpeed = asFloat();
        break;
    case Field::VerticalSpeed:
        state.verticalSpeed = asFloat();
        break;
    case Field::OnGround:
        state.onGround = asInteger();
        break;
    case Field::GearUp:
        state.gearUp = asInteger();
        break;
    case Field::GearDown:
        state.gearDown = asInteger();
        break;
    case Field::FlapsPosition:
        state.flapsPosition = asInteger();
        break;
    case Field::FlapsAnswered:
        state.flapsAnswered = step.flag;
        break;
    case Field::GroundType:
        state.groundType = asInteger();
        break;
    // Not a field; the decoder stays below it.
    case Field::Count:
        break;
    }
}

// Changes the first device still referenced and stops there. With no device open the word is
// dropped and not kept for one opened later.
void SwitchStick(DWORD word) {
    for (const simdi::ObjectInfo& object : simdi::Objects()) {
        if (object.kind == simdi::ObjectKind::Device && object.refCount != 0) {
            simdi::SetForceFeedbackState(object.id, word);
            return;
        }
    }
}

// One call into the plug-in, which must return within the bound.
template <class Call>
void Timed(const char* name, RunTotals& totals, Call call) {
    const auto start = ThreadTime();
    call();
    const auto took = ThreadTime() - start;
    // Kept over all sessions of the runner, and updated before the limit is tested so that a call
    // over the limit counts too.
    if (took > totals.slowestCall) {
        totals.slowestCall = took;
    }
    if (took > kLongestCall) {
        Violation(
            std::string(name) + " took " +
            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) +
            " ms of processor time");
    }
}

// The log with the numbers after "Window( ) : " left out.
std::string WithoutWindowHandles(const std::string& log) {
    // The label itself stays in the result: "Window( ) : 1234, open" becomes "Window( ) : , open",
    // so a missing or extra line still shows as a difference.
    static const std::string kHandleLabel = "Window( ) : ";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = log.find(kHandleLabel); at != std::string::npos;
         at = log.find(kHandleLabel, from)) {
        at += kHandleLabel.size();
        out.append(log, from, at - from);
        // Drops a minus sign along with the digits. The cast is needed because isdigit is
        // undefined for negative char values.
        while (at < log.size() &&
               (std::isdigit(static_cast<unsigned char>(log[at])) || log[at] == '-')) {
            ++at;
        }
        from = at;
    }
    // Adds what follows the last handle, or the whole log when the label doesn't occur.
    out.append(log, from, std::string::npos);
    return out;
}

// The log without the recorder's lines: they name the recording by the time
// of the load.
std::string WithoutRecorderLines(const std::string& log) {
    std::string out;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find("\r\n", start);
        // The line ending belongs to the line, so both go together. A last line without one runs
        // to the end of the log.
        end = end == std::string::npos ? log.size() : end + 2;
        // Drops a line for containing the word "recording" anywhere, whoever wrote it, so
        // differences in such lines go unseen by SameOutcome.
        if (log.substr(start, end - start).find("recording") == std::string::npos) {
            out.append(log, start, end - start);
        }
        start = end;
    }
    return out;
}

// The host's side of one load.
class Load {
public:
    Load(const standin::PluginExports& exports, const Setup& setup, RunTotals& totals)
        : session_(host_, exports), totals_(totals) {
        // A closed window takes precedence: its title is then not used. The default title needs no
        // call to OpenWindow.
        if (!setup.windowOpen) {
            host_.CloseWindow();
        } else if (setup.windowTitle != standin::kDefaultWindowTitle) {
            host_.OpenWindow(setup.windowTitle);
        }
        host_.giveNoObjectRecord = setup.giveNoObjectRecord;
        // Copied one by one, as the set-up carries only these four; the other fields keep the
        // values the host gave them.
        host_.state.hasUserAircraft = setup.state.hasUserAircraft;
        host_.state.aircraftUsable = setup.state.aircraftUsable;
        host_.state.aircraftName = setup.state.aircraftName;
        host_.state.nameUnterminated = setup.state.nameUnterminated;
    }

    void Init() {
        if (initialised_) {
            // A second DLLInit without DLLKill is outside the host's contract.
            return;
        }
        initialised_ = true;
        ++loads_;
        Timed("DLLInitPrivate", totals_, [&] { session_.InitPrivate(); });
        Timed("DLLInit", totals_, [&] { session_.Init(); });
    }

    void Kill() {
        // Does nothing when the plug-in isn't initialised, so Run can call it at the end even if
        // the script's last step was a kKill.
        if (initialised_) {
            initialised_ = false;
            Timed("DLLKill", totals_, [&] { session_.Kill(); });
        }
    }

    int loads() const { return loads_; }
    // The frames the host ran while the plug-in was initialised.
    std::size_t frames() const { return frames_; }

    // Returns false once the script has used its frames.
    bool Do(const Step& step) {
        // The steps listed here work between DLLKill and the next DLLInit too, so a script can
        // change the stick or the host's state before a second load.
        switch (step.kind) {
        case Step::kInit:
            Init();
            break;
        case Step::kKill:
            Kill();
            break;
        case Step::kSet:
            SetField(host_.state, step);
            break;
        case Step::kSwitchStick:
            SwitchStick(step.word);
            break;
        case Step::kFailStick:
            ApplyFailure(step.failure);
            break;
        case Step::kFailAllocation:
            simalloc::FailNthNothrowAllocation(step.count);
            break;
        case Step::kWindow:
            if (step.flag) {
                host_.OpenWindow(step.text);
            } else {
                host_.CloseWindow();
            }
            break;
        case Step::kAdvanceDeviceClock:
            simdi::AdvanceTime(step.word);
            break;
        case Step::kQueryExports:
            Timed("DLLGetSDKVersion", totals_, [&] { session_.exports().DLLGetSDKVersion(); });
            Timed("DLLGetReferenceNumber", totals_,
                  [&] { session_.exports().DLLGetReferenceNumber(); });
            break;
        // While the plug-in isn't initialised, the step is skipped and true returned, so the
        // script goes on. Frames skipped this way don't use up the frame budget.
        default:
            // The plug-in's callbacks exist only between DLLInit and DLLKill.
            return !initialised_ || Callback(step);
        }
        return true;
    }

    const standin::StandInHost& host() const { return host_; }

private:
    // Returns false only when the frame budget is spent.
    bool Callback(const Step& step) {
        switch (step.kind) {
        case Step::kStartSituation:
            Timed("DLLStartSituation", totals_, [&] { session_.StartSituation(); });
            break;
        case Step::kEndSituation:
            Timed("DLLEndSituation", totals_, [&] { session_.EndSituation(); });
            break;
        case Step::kInstantiate: {
            // Starts as null, so a request that yields no record adds nothing to objects_.
            HostObjectRecord* record = nullptr;
            Timed("DLLInstantiate", totals_,
                  [&] { session_.Instantiate(step.word, step.word2, &record); });
            if (record != nullptr) {
                objects_.push_back(record);
            }
            break;
        }
        case Step::kDestroyObject: {
            // The list works as a stack, and the record leaves it before the call, so it is handed
            // back once. With an empty list the plug-in gets null.
            HostObjectRecord* record = objects_.empty() ? nullptr : objects_.back();
            if (!objects_.empty()) {
                objects_.pop_back();
            }
            Timed("DLLDestroyObject", totals_, [&] { session_.DestroyObject(record); });
            break;
        }
        case Step::kControlCanBeUsed:
            Timed("DLLControlCanBeUsed", totals_, [&] { session_.ControlCanBeUsed(); });
            break;
        case Step::kFrames:
            // A count of 0 runs one frame, so a step whose count byte is missing from the input
            // still does something.
            for (std::uint32_t i = 0; i < (step.count == 0 ? 1 : step.count); ++i) {
                // Tested before each frame, so the script can stop in the middle of a step.
                // frames_ isn't reset by Init: the budget spans all loads of the script.
                if (frames_ >= kMaxFramesPerScript) {
                    return false;
                }
                ++frames_;
                ++totals_.frames;
                // Set ahead of the call so that the simulator knows the frame during DLLIdle; the
                // first frame is number 1.
                simdi::SetFrame(frames_);
                Timed("DLLIdle", totals_, [&] { session_.Idle(step.frameTime); });
            }
            break;
        default:
            break;
        }
        return true;
    }

    // Must be declared before session_, whose initialiser uses it: members are built in this order
    // and destroyed in reverse.
    standin::StandInHost host_;
    standin::PluginSession session_;
    RunTotals& totals_;
    bool initialised_ = false;
    int loads_ = 0;
    std::size_t frames_ = 0;
    std::vector<HostObjectRecord*> objects_;
};

} // namespace

SessionRunner::SessionRunner() = default;

bool SameOutcome(const SessionOutcome& a, const SessionOutcome& b) {
    // Messages must match exactly, including the time Run puts before each text; only the logs are
    // filtered.
    return a.messages == b.messages && WithoutWindowHandles(WithoutRecorderLines(a.log)) ==
                                           WithoutWindowHandles(WithoutRecorderLines(b.log));
}

SessionOutcome SessionRunner::Run(const Script& script) {
    const Setup& setup = script.setup;
    plugin_.RestoreLoadState();
    simdi::Reset();
    // The invariants need the reference counts and the order violations,
    // not the record of every call, which would cost most of the time.
    simdi::SetRecording(false);
    // Cancels a failure that an earlier session may have left armed, before the set-up below
    // allocates.
    simalloc::StopFailingAllocations();
    // The C runtime's generator as in a fresh process, so that a session
    // does not depend on the ones before it and its input reproduces it.
    std::srand(1);
    // Comes before the INI is written, whose path is asked from the folder.
    folder_.Enter(setup.directoryLength, setup.modulesFolder);
    if (setup.ini.present && setup.modulesFolder) {
        WriteFile(folder_.iniPath(), RenderIni(setup.ini));
    }
    // The joysticks and their failures must be in place before load.Init(), or the first DLLInit
    // would run without them.
    for (const simdi::Joystick& joystick : setup.joysticks) {
        simdi::AddJoystick(joystick);
    }
    for (const StickFailure& failure : setup.failures) {
        ApplyFailure(failure);
    }
    SessionOutcome outcome;
    {
        Load load(plugin_.exports(), setup, totals_);
        // Armed after Load is built, so that the count starts with DLLInitPrivate and not with the
        // host's own construction. A negative value leaves it off.
        if (setup.failingAllocation >= 0) {
            simalloc::FailNthNothrowAllocation(static_cast<std::size_t>(setup.failingAllocation));
        }
        // A host starts every load with DLLInitPrivate and DLLInit.
        load.Init();
        for (const Step& step : script.steps) {
            // Stops at the frame limit but not the session: DLLKill and the checks below still
            // run.
            if (!load.Do(step)) {
                break;
            }
        }
        load.Kill();
        // Ends the failures before the log is read and checked, so that one still pending can't
        // hit the runner's own work.
        simalloc::StopFailingAllocations();
        // Read after DLLKill, so that it includes what the plug-in logs while shutting down.
        outcome.log = FileBytes(folder_.logPath());
        for (const standin::ShownMessage& message : load.host().messages) {
            outcome.messages.push_back(std::to_string(message.seconds) + " " + message.text);
        }
        // Both checks run inside this block, while the host still exists and the folder hasn't
        // been left.
        CheckSessionEnd(load.host(), folder_, outcome.log);
        CheckRecordings(folder_, outcome.log, load.loads(), load.frames());
    }
    ++totals_.sessions;
    // Nothing of the session stays: what the plug-in still points to after
    // DLLKill is a leak, and LeakSanitizer sees it as one once forgotten.
    simdi::Reset();
    plugin_.RestoreLoadState();
    folder_.Leave();
    return outcome;
}

} // namespace fuzzing
