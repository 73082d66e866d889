// One load of the plug-in into a stand-in host, driven as the simulator
// drives it: DLLInitPrivate, DLLInit with real PluginInfo and PluginCallbacks
// records, the registered callbacks, DLLKill.
#pragma once

#include "sim/host/plugin_library.h"
#include "sim/host/stand_in_host.h"

#include <cstring>
#include <memory>
#include <string>

namespace standin {

class PluginSession {
public:
    // Loads a fresh copy of the plug-in for `host`.
    explicit PluginSession(StandInHost& host,
                           const std::string& pluginPath = PluginLibrary::DefaultPath());
    // Drives a plug-in that someone else keeps loaded, as it is.
    PluginSession(StandInHost& host, const PluginExports& residentExports);
    // Kills the plug-in if it was initialised and not killed yet.
    ~PluginSession();

    bool loaded() const { return library_ == nullptr || library_->ok(); }
    const std::string& error() const;
    const PluginExports& exports() const { return exports_; }

    // The records DLLInit fills. Pre-fill them with a pattern before Init to
    // see which bytes the plug-in writes.
    PluginInfo info;
    PluginCallbacks callbacks;

    DWORD InitPrivate(DWORD referenceNumber = kDefaultReference);
    int Init(DWORD hostValue = kDefaultHostValue);
    // InitPrivate and Init.
    int Start(DWORD referenceNumber = kDefaultReference);
    void Kill();

    // The callbacks the plug-in registered; each does nothing when the
    // plug-in left its field empty.
    void StartSituation();
    void EndSituation();
    void Idle(float frameTime);

    // Flying: one host frame is one DLLIdle with the frame time, the host
    // answering from its flight state as it then stands.
    void Frame(float frameTime = kDefaultFrameTime);
    // Sets the host's flight state, then runs one frame.
    void Frame(const FlightState& state, float frameTime = kDefaultFrameTime);
    // `count` frames of the current flight state.
    void Frames(int count, float frameTime = kDefaultFrameTime);
    void Instantiate(DWORD code1, DWORD code2, HostObjectRecord** objectOut);
    void DestroyObject(HostObjectRecord* object);
    int ControlCanBeUsed();

    static constexpr DWORD kDefaultReference = 0x2A51;
    static constexpr DWORD kDefaultHostValue = 0x0BADF00D;
    static constexpr float kDefaultFrameTime = 1.0f / 30.0f;

private:
    StandInHost& host_;
    std::unique_ptr<PluginLibrary> library_; // null for a resident plug-in
    PluginExports exports_;
    bool initialised_ = false;
};

} // namespace standin
