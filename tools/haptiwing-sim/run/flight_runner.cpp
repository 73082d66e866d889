#include "run/flight_runner.h"

#include "input/file_bytes.h"
#include "input/flight_value_bindings.h"
#include "input/stick_presets.h"
#include "platform/profile/profile_text.h"
#include "run/frame_recorder.h"
#include "run/recorded_answers.h"
#include "run/stop_request.h"
#include "sim/dinput/simdi.h"
#include "sim/host/file_copy.h"
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"
#include "support/config.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace hsim {

namespace {

// Restores the current directory when the flight is over, however it ends.
class CurrentDirectory {
public:
    // The old directory is read in the initializer list, before the body changes it.
    explicit CurrentDirectory(const fs::path& path) : previous_(fs::current_path()) {
        fs::current_path(path);
    }
    // The error_code form reports a failure without throwing; an exception leaving a destructor
    // would end the program.
    ~CurrentDirectory() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }

private:
    fs::path previous_;
};

// How far a frame moves the device clock on: frame times that are not a
// finite number of seconds at least 0 (a recording's may be anything) move
// it by nothing; longer ones than a DWORD of microseconds holds, by as much.
DWORD DeviceClockStep(float frameTime) {
    const double microseconds = static_cast<double>(frameTime) * 1.0e6;
    if (!std::isfinite(microseconds) || microseconds < 0.0) {
        return 0;
    }
    return microseconds >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(microseconds);
}

// The names of what is flown, which the record carries.
void NameRecord(const FlightSource& flight, const FlyOptions& options, FlightRecord& record) {
    record.flightName = flight.Name();
    record.aircraft = options.aircraft;
    record.stick = options.stick;
    record.iniName = fs::path(options.iniPath).filename().string();
    std::string ini;
    if (ReadFileBytes(options.iniPath, ini)) {
        // The host's name field holds 63 characters: the plug-in looks up no more.
        const profile::ProfileText text = profile::ReadProfileText(ini);
        const profile::ProfileSection* section = profile::FindProfileSection(
            text, std::string_view(options.aircraft)
                      .substr(0, static_cast<std::size_t>(kAircraftNameSize - 1)));
        record.iniSection = section != nullptr ? section->name : std::string();
    }
}

// Modules/Pc of the working folder as the plug-in looks for it: the INI file
// copied in, no log of an earlier flight. False, with the reason, when it
// cannot be made so.
bool PrepareWorkDir(const FlyOptions& options, const fs::path& modules, std::string& failure) {
    std::error_code error;
    fs::create_directories(modules, error);
    if (error) {
        failure = "cannot create " + modules.string() + ": " + error.message();
        return false;
    }
    fs::remove(modules / "Haptiwing.log", error);
    errno = 0;
    if (!standin::CopyFileBytes(options.iniPath, (modules / "Haptiwing.ini").string())) {
        failure = "cannot copy the INI file " + options.iniPath + " to " +
                  (modules / "Haptiwing.ini").string() + ": " +
                  (errno != 0 ? std::strerror(errno) : "the system gave no reason");
        return false;
    }
    return true;
}

// The DirectInput the plug-in flies on: the simulated stick of the preset,
// or what options.connectStick sets up. False, with the reason, when it
// cannot be.
bool ConnectStick(const FlyOptions& options, std::string& failure) {
    if (options.connectStick) {
        simdi::Reset();
        return options.connectStick(failure);
    }
    ConfigureStick(options.stick);
    return true;
}

// The flight through a plug-in loaded into the stand-in host: its start-up,
// its frames and its end.
class HostedFlight {
public:
    HostedFlight(FlightSource& flight, const FlyOptions& options, FlightSink& sink,
                 standin::StandInHost& host, standin::PluginSession& plugin)
        : flight_(flight), options_(options), sink_(sink), host_(host), plugin_(plugin),
          recorder_(sink, host, options.recordCalls) {}

    // The plug-in started and its first situation begun (frame 0); a
    // recording begins its situations itself.
    void StartUp() {
        simdi::SetFrame(0);
        plugin_.Start();
        if (flight_.Recorded() == nullptr) {
            plugin_.StartSituation();
        } else {
            host_.state.situationActive = false;
        }
        recorder_.Collect(0, "init");
        if (options_.pacer != nullptr) {
            options_.pacer->Begin();
        }
    }

    // Every frame, until the last, a stop, or a start-up without a joystick
    // when the options ask for one.
    void FlyFrames(FlyResult& result) {
        FlightFrame frame;
        std::string phase;
        for (std::size_t i = 0; flight_.Next(frame, phase); ++i) {
            if (StopRequested() ||
                (options_.pacer != nullptr && !options_.pacer->WaitUntil(frame.time))) {
                result.stopped = true;
                return;
            }
            FlyFrame(i, frame, phase);
            result.framesFlown = i + 1;
            if (options_.stopWithoutJoystick && !recorder_.DeviceOpened()) {
                result.noJoystick = true;
                return;
            }
        }
    }

    // The situation ended, if it runs, and the plug-in unloaded, after
    // `flown` frames; after the last frame of a whole recording, its own
    // callbacks instead.
    void Finish(std::size_t flown, bool allFlown) {
        const std::vector<SituationCallback>* closing = flight_.ClosingCallbacks();
        if (allFlown && closing != nullptr) {
            SendCallbacks(flown, *closing);
        } else if (host_.state.situationActive) {
            plugin_.EndSituation();
            recorder_.Collect(flown, kEndSituationStage);
        }
        plugin_.Kill();
        recorder_.Collect(flown, "kill");
    }

private:
    // The frame at `index` (numbered from 1): the host's events and values,
    // then the plug-in's call and the levels it left.
    void FlyFrame(std::size_t index, const FlightFrame& frame, const std::string& phase) {
        const std::size_t number = index + 1;
        simdi::SetFrame(number);
        sink_.OnFrameBegin(number, frame.time);
        if (!phase.empty()) {
            sink_.OnPhase(phase);
        }
        float frameTime = 0.0f;
        if (const RecordedFrame* recorded = flight_.Recorded()) {
            SendCallbacks(number, recorded->callbacks);
            GiveRecordedAnswers(*recorded, host_.state);
            frameTime = recorded->frameTime;
        } else {
            SendHostEvents(number, frame);
            ApplyValues(frame, host_.state);
            frameTime = FrameTimeBetween(previousEnd_, frame.time);
            previousEnd_ = frame.time;
        }
        plugin_.Idle(frameTime);
        simdi::AdvanceTime(DeviceClockStep(frameTime));
        recorder_.Collect(number, "frame");
        recorder_.RecordLevels(index, frame, frameTime);
    }

    // A recording's callbacks, exactly these, in their order.
    void SendCallbacks(std::size_t number, const std::vector<SituationCallback>& callbacks) {
        for (const SituationCallback callback : callbacks) {
            if (callback == SituationCallback::End) {
                plugin_.EndSituation();
                host_.state.situationActive = false;
                recorder_.Collect(number, "end-situation");
            } else {
                plugin_.StartSituation();
                host_.state.situationActive = true;
            }
        }
    }

    void SendHostEvents(std::size_t number, const FlightFrame& frame) {
        if (frame.events & kEventEndSituation) {
            plugin_.EndSituation();
            host_.state.situationActive = false;
            recorder_.Collect(number, kEndSituationStage);
        }
        if (frame.events & kEventStartSituation) {
            plugin_.StartSituation();
            host_.state.situationActive = true;
        }
        if (frame.events & kEventPause) {
            host_.state.paused = true;
        }
        if (frame.events & kEventResume) {
            host_.state.paused = false;
        }
        host_.state.aircraftUsable = (frame.events & kEventAircraftLost) == 0;
    }

    FlightSource& flight_;
    const FlyOptions& options_;
    FlightSink& sink_;
    standin::StandInHost& host_;
    standin::PluginSession& plugin_;
    FrameRecorder recorder_;
    double previousEnd_ = 0.0;
};

// Loads the plug-in into a stand-in host in the working folder and flies the
// flight through it. Whatever ends the flight (its last frame, a stop, an
// error), the situation ends and the plug-in is unloaded, so that it
// releases the stick.
void FlyInHost(FlightSource& flight, const FlyOptions& options, const std::string& pluginPath,
               FlightSink& sink, FlyResult& result) {
    CurrentDirectory inWorkDir(options.workDir);
    standin::StandInHost host;
    host.state.aircraftName = options.aircraft;
    standin::PluginSession plugin(host, pluginPath);
    if (!plugin.loaded()) {
        result.error = "cannot load the plug-in: " + plugin.error();
        return;
    }
    HostedFlight hosted(flight, options, sink, host, plugin);
    hosted.StartUp();
    try {
        hosted.FlyFrames(result);
    } catch (const std::exception& failure) {
        result.error = std::string("the flight failed after frame ") +
                       std::to_string(result.framesFlown) + ": " + failure.what();
    }
    hosted.Finish(result.framesFlown,
                  !result.stopped && !result.noJoystick && result.error.empty());
}

} // namespace

FlyResult FlyFlight(const Flight& flight, const FlyOptions& options) {
    FlyResult result;
    result.record.frames.reserve(flight.frames.size());
    RecordingSink sink(result.record, options.recordCalls);
    FlightInMemory source(flight);
    FlyResult flown = FlyFlight(source, options, sink);
    // The inner call's record holds only the names; what the sink gathered is moved in beside
    // them. This happens for a failed flight too, so the frames up to the failure are kept.
    flown.record.frames = std::move(result.record.frames);
    flown.record.calls = std::move(result.record.calls);
    flown.record.messages = std::move(result.record.messages);
    flown.record.log = std::move(result.record.log);
    return flown;
}

FlyResult FlyFlight(const Flight& flight, const FlyOptions& options, FlightSink& sink) {
    FlightInMemory source(flight);
    return FlyFlight(source, options, sink);
}

FlyResult FlyFlight(FlightSource& flight, const FlyOptions& options, FlightSink& sink) {
    FlyResult result;
    NameRecord(flight, options, result.record);
    const fs::path modules = fs::path(options.workDir) / "Modules" / "Pc";
    if (!PrepareWorkDir(options, modules, result.error)) {
        return result;
    }
    // Named from here, as the flight runs in the working directory.
    const std::string pluginPath = options.pluginPath.empty()
                                       ? standin::PluginLibrary::DefaultPath()
                                       : fs::absolute(options.pluginPath).string();
    if (!ConnectStick(options, result.error)) {
        return result;
    }
    FlyInHost(flight, options, pluginPath, sink, result);
    if (!result.error.empty()) {
        return result;
    }
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(modules / kRecordingsFolder, ignored)) {
        if (entry.is_regular_file(ignored)) {
            result.recordings.push_back(entry.path());
        }
    }
    std::sort(result.recordings.begin(), result.recordings.end());
    if (options.recordCalls) {
        std::string log; // none written: an empty log
        ReadFileBytes(modules / "Haptiwing.log", log);
        sink.OnLog(log);
    }
    result.ok = true;
    return result;
}

} // namespace hsim
