// The plug-in loaded once for the whole run, with its writable data as the
// load left it kept aside. Restoring that data gives a session the globals of
// a fresh load, as a host that loads the library anew, without loading a new
// copy each time: libFuzzer keeps the coverage counters of every module it
// has seen, so the module must stay the same.
#pragma once

#include "sim/host/plugin_library.h"

#include <cstdint>
#include <vector>

namespace fuzzing {

class ResidentPlugin {
public:
    // Loads a private copy of the plug-in built beside this program and
    // keeps its data as at load; aborts when it cannot.
    ResidentPlugin();

    const standin::PluginExports& exports() const { return library_.exports(); }
    // Every global of the plug-in back to its value at load.
    void RestoreLoadState();

private:
    struct Region {
        unsigned char* address;
        std::vector<unsigned char> atLoad;
    };
    standin::PluginLibrary library_;
    std::vector<Region> regions_;
};

} // namespace fuzzing
