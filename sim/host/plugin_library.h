// Loads the plug-in as a host does. Each load is a fresh private copy of the
// library file, so that its globals are as at load whatever ran before.
#pragma once

#include "host/host_api.h"
#include "host/plugin_records.h"

#include <string>

namespace standin {

struct PluginExports {
    using GetSDKVersionFn = int(__cdecl*)();
    using InitPrivateFn = DWORD(__cdecl*)(const HostApiTable* table, DWORD referenceNumber);
    using GetReferenceNumberFn = DWORD(__cdecl*)();
    using InitFn = int(__cdecl*)(PluginCallbacks* callbacks, PluginInfo* info, DWORD hostValue);
    using KillFn = void(__cdecl*)();

    GetSDKVersionFn DLLGetSDKVersion = nullptr;
    InitPrivateFn DLLInitPrivate = nullptr;
    GetReferenceNumberFn DLLGetReferenceNumber = nullptr;
    InitFn DLLInit = nullptr;
    KillFn DLLKill = nullptr;
};

class PluginLibrary {
public:
    // Loads a copy of the library at `path`; see ok() and error().
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();

    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool ok() const { return handle_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }
    const PluginExports& exports() const { return exports_; }

    // The plug-in as built next to the programs of this build.
    static std::string DefaultPath();

private:
    void* handle_ = nullptr;
    std::string copyPath_;
    std::string error_;
    PluginExports exports_;
};

} // namespace standin
