/*
 * Runs one plug-in through its exports and through the callbacks it registers. The exports come
 * from a library the session loads and owns, or from a caller who keeps the plug-in loaded; either
 * way they are copied, and the later calls work alike. InitPrivate hands over the host's function
 * table, then Init lets the plug-in fill the two records. Until a callback field is filled, its
 * wrapper does nothing.
 */
#include "sim/host/plugin_session.h"

namespace standin {

// exports_ is read out of library_, so library_ must stay declared before it in the class.
PluginSession::PluginSession(StandInHost& host, const std::string& pluginPath)
    : host_(host), library_(std::make_unique<PluginLibrary>(pluginPath)),
      exports_(library_->exports()) {
    std::memset(&info, 0, sizeof info);
    std::memset(&callbacks, 0, sizeof callbacks);
}

PluginSession::PluginSession(StandInHost& host, const PluginExports& residentExports)
    : host_(host), exports_(residentExports) {
    std::memset(&info, 0, sizeof info);
    std::memset(&callbacks, 0, sizeof callbacks);
}

const std::string& PluginSession::error() const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string kNone;
    return library_ != nullptr ? library_->error() : kNone;
}

PluginSession::~PluginSession() {
    // Runs while library_ still exists, since members are destroyed after this body.
    if (initialised_) {
        Kill();
    }
}

DWORD PluginSession::InitPrivate(DWORD referenceNumber) {
    return exports().DLLInitPrivate(&host_.table(), referenceNumber);
}

int PluginSession::Init(DWORD hostValue) {
    // Set before the call, so the destructor kills the plug-in whatever DLLInit returns.
    initialised_ = true;
    return exports().DLLInit(&callbacks, &info, hostValue);
}

int PluginSession::Start(DWORD referenceNumber) {
    InitPrivate(referenceNumber);
    return Init();
}

void PluginSession::Kill() {
    initialised_ = false;
    exports().DLLKill();
}

void PluginSession::StartSituation() {
    if (callbacks.pfnStartSituation != nullptr) {
        callbacks.pfnStartSituation();
    }
}

void PluginSession::EndSituation() {
    if (callbacks.pfnEndSituation != nullptr) {
        callbacks.pfnEndSituation();
    }
}

void PluginSession::Idle(float frameTime) {
    if (callbacks.pfnIdle != nullptr) {
        callbacks.pfnIdle(frameTime);
    }
}

void PluginSession::Frame(float frameTime) {
    Idle(frameTime);
}

void PluginSession::Frame(const FlightState& state, float frameTime) {
    // The state stays in the host and also serves later frames.
    host_.state = state;
    Idle(frameTime);
}

void PluginSession::Frames(int count, float frameTime) {
    for (int i = 0; i < count; ++i) {
        Idle(frameTime);
    }
}

void PluginSession::Instantiate(DWORD code1, DWORD code2, HostObjectRecord** objectOut) {
    if (callbacks.pfnInstantiate != nullptr) {
        callbacks.pfnInstantiate(code1, code2, objectOut);
    }
}

void PluginSession::DestroyObject(HostObjectRecord* object) {
    if (callbacks.pfnDestroyObject != nullptr) {
        callbacks.pfnDestroyObject(object);
    }
}

int PluginSession::ControlCanBeUsed() {
    return callbacks.pfnControlCanBeUsed != nullptr ? callbacks.pfnControlCanBeUsed() : 0;
}

} // namespace standin
