#include "run/flight_runner.h"

#include "input/file_bytes.h"
#include "input/stick_presets.h"
#include "run/device_call_format.h"
#include "run/stop_request.h"
#include "sim/dinput/simdi.h"
#include "sim/host/file_copy.h"
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace hsim {

namespace {

// Restores the current directory when the flight is over, however it ends.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const fs::path& path) : previous_(fs::current_path()) {
        fs::current_path(path);
    }
    ~CurrentDirectory() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }

private:
    fs::path previous_;
};

class Recorder {
public:
    Recorder(FlightSink& sink, standin::StandInHost& host, bool recordCalls)
        : sink_(sink), host_(host), recordCalls_(recordCalls) {}

    // Hands on the device calls and messages since the last time, as made in
    // `frame` during `stage`, and forgets them, so that a long flight holds
    // only one frame's worth.
    void Collect(std::size_t frame, const char* stage) {
        for (const simdi::Call& call : simdi::Calls()) {
            int effect = EffectOf(call);
            if (call.method == simdi::Method::CreateDevice && call.created != 0) {
                deviceOpened_ = true;
            }
            if (call.method == simdi::Method::CreateEffect && created_ < kEffectCount) {
                // Refused or not, the call was for the next effect of the
                // roster's creation order.
                effect = static_cast<int>(kCreationOrder[created_]);
                if (call.created != 0) {
                    if (effectOf_.size() <= call.created) {
                        effectOf_.resize(call.created + 1, -1);
                    }
                    effectOf_[call.created] = effect;
                }
                ++created_;
            }
            if (recordCalls_) {
                sink_.OnCall(FormatDeviceCall(call, effect, frame, stage));
            }
        }
        simdi::ClearCalls();
        if (!recordCalls_ && created_ == kEffectCount) {
            // The effects are known; the rest of the record is not wanted.
            simdi::SetRecording(false);
            created_ = kEffectCount + 1;
        }
        for (const standin::ShownMessage& message : host_.messages) {
            sink_.OnMessage({frame, message.text, message.seconds});
        }
        host_.messages.clear();
        // The flaps request of every frame, which the replay does not show.
        host_.sentMessages.clear();
    }

    // Whether the plug-in has opened a joystick.
    bool DeviceOpened() const { return deviceOpened_; }

    // The effect a call concerns, by the object called.
    int EffectOf(const simdi::Call& call) const {
        return call.object < effectOf_.size() ? effectOf_[call.object] : -1;
    }

    void RecordLevels(std::size_t index, const FlightFrame& values, float frameTime) {
        simdi::ReadLevels(levels_);
        FrameRecord frame;
        for (const simdi::EffectLevel& level : levels_) {
            if (level.effect < effectOf_.size() && effectOf_[level.effect] >= 0) {
                const int e = effectOf_[level.effect];
                frame.magnitude[e] = level.magnitude;
                if (level.playing && !level.paused) {
                    frame.playing = static_cast<std::uint16_t>(frame.playing | 1u << e);
                }
            }
        }
        sink_.OnFrame(index, values, frameTime, frame);
    }

private:
    FlightSink& sink_;
    standin::StandInHost& host_;
    bool recordCalls_;
    int created_ = 0;
    bool deviceOpened_ = false;
    std::vector<int> effectOf_; // by device object id
    std::vector<simdi::EffectLevel> levels_;
};

void ApplyValues(const FlightFrame& frame, standin::FlightState& state) {
    state.orientation[0] = frame.pitch;
    state.orientation[1] = frame.heading;
    state.orientation[2] = frame.roll;
    state.airSpeed = frame.airSpeed;
    state.verticalSpeed = frame.verticalSpeed;
    state.onGround = frame.onGround;
    state.gearUp = frame.gearUp;
    state.gearDown = frame.gearDown;
    state.flapsPosition = frame.flaps;
    state.groundType = frame.groundType;
}

} // namespace

FlyResult FlyFlight(const Flight& flight, const FlyOptions& options) {
    FlyResult result;
    result.record.frames.reserve(flight.frames.size());
    RecordingSink sink(result.record, options.recordCalls);
    FlightInMemory source(flight);
    FlyResult flown = FlyFlight(source, options, sink);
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
    FlightRecord& record = result.record;
    record.flightName = flight.Name();
    record.aircraft = options.aircraft;
    record.stick = options.stick;
    record.iniName = fs::path(options.iniPath).filename().string();

    std::error_code error;
    const fs::path modules = fs::path(options.workDir) / "Modules" / "Pc";
    fs::create_directories(modules, error);
    if (error) {
        result.error = "cannot create " + modules.string() + ": " + error.message();
        return result;
    }
    fs::remove(modules / "Haptiwing.log", error);
    errno = 0;
    if (!standin::CopyFileBytes(options.iniPath, (modules / "Haptiwing.ini").string())) {
        result.error = "cannot copy the INI file " + options.iniPath + " to " +
                       (modules / "Haptiwing.ini").string() + ": " +
                       (errno != 0 ? std::strerror(errno) : "the system gave no reason");
        return result;
    }

    // Named from here, as the flight runs in the working directory.
    const std::string pluginPath = options.pluginPath.empty()
                                       ? standin::PluginLibrary::DefaultPath()
                                       : fs::absolute(options.pluginPath).string();
    if (options.connectStick) {
        simdi::Reset();
        if (!options.connectStick(result.error)) {
            return result;
        }
    } else {
        ConfigureStick(options.stick);
    }
    {
        CurrentDirectory inWorkDir(options.workDir);
        standin::StandInHost host;
        host.state.aircraftName = options.aircraft;
        standin::PluginSession plugin(host, pluginPath);
        if (!plugin.loaded()) {
            result.error = "cannot load the plug-in: " + plugin.error();
            return result;
        }
        Recorder recorder(sink, host, options.recordCalls);

        simdi::SetFrame(0);
        plugin.Start();
        plugin.StartSituation();
        recorder.Collect(0, "init");
        if (options.pacer != nullptr) {
            options.pacer->Begin();
        }

        // Whatever ends the flight (its last frame, a stop, an error), the
        // situation ends and the plug-in is unloaded below, so that it
        // releases the stick.
        std::size_t& flown = result.framesFlown;
        try {
            FlightFrame frame;
            std::string phase;
            double previousEnd = 0.0;
            for (std::size_t i = 0; flight.Next(frame, phase); ++i) {
                if (StopRequested() ||
                    (options.pacer != nullptr && !options.pacer->WaitUntil(frame.time))) {
                    result.stopped = true;
                    break;
                }
                const std::size_t number = i + 1;
                simdi::SetFrame(number);
                sink.OnFrameBegin(number, frame.time);
                if (!phase.empty()) {
                    sink.OnPhase(phase);
                }
                if (frame.events & kEventEndSituation) {
                    plugin.EndSituation();
                    host.state.situationActive = false;
                    recorder.Collect(number, "end-situation");
                }
                if (frame.events & kEventStartSituation) {
                    plugin.StartSituation();
                    host.state.situationActive = true;
                }
                if (frame.events & kEventPause) {
                    host.state.paused = true;
                }
                if (frame.events & kEventResume) {
                    host.state.paused = false;
                }
                host.state.aircraftUsable = (frame.events & kEventAircraftLost) == 0;
                ApplyValues(frame, host.state);

                const float frameTime = FrameTimeBetween(previousEnd, frame.time);
                previousEnd = frame.time;
                plugin.Idle(frameTime);
                simdi::AdvanceTime(static_cast<DWORD>(static_cast<double>(frameTime) * 1.0e6));
                recorder.Collect(number, "frame");
                recorder.RecordLevels(i, frame, frameTime);
                flown = number;
                if (options.stopWithoutJoystick && !recorder.DeviceOpened()) {
                    result.noJoystick = true;
                    break;
                }
            }
        } catch (const std::exception& failure) {
            result.error = std::string("the flight failed after frame ") + std::to_string(flown) +
                           ": " + failure.what();
        }

        if (host.state.situationActive) {
            plugin.EndSituation();
            recorder.Collect(flown, "end-situation");
        }
        plugin.Kill();
        recorder.Collect(flown, "kill");
    }
    if (!result.error.empty()) {
        return result;
    }
    if (options.recordCalls) {
        std::string log; // none written: an empty log
        ReadFileBytes(modules / "Haptiwing.log", log);
        sink.OnLog(log);
    }
    result.ok = true;
    return result;
}

} // namespace hsim
