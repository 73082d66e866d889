// The system's own DirectInput, for forwarding to a real stick.
#include "sim/dinput/sim_state.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace simdi {

#ifdef _WIN32

DirectInput8CreateFn SystemDirectInput8Create(std::string& path, std::string& error) {
    char directory[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(directory, sizeof directory);
    if (length == 0 || length >= sizeof directory) {
        error = "cannot find the system directory, error " + std::to_string(GetLastError());
        return nullptr;
    }
    // By its full path: by name alone the loader would hand back this very
    // library, which is already loaded as dinput8.dll.
    path = std::string(directory) + "\\dinput8.dll";
    HMODULE system = LoadLibraryA(path.c_str());
    if (system == nullptr) {
        error = "cannot load " + path + ", error " + std::to_string(GetLastError());
        return nullptr;
    }
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&SystemDirectInput8Create), &self);
    if (system == self) {
        error = path + " is the simulated DirectInput itself, not the system's";
        return nullptr;
    }
    auto entry = reinterpret_cast<DirectInput8CreateFn>(
        reinterpret_cast<void*>(GetProcAddress(system, "DirectInput8Create")));
    if (entry == nullptr) {
        error = path + " has no DirectInput8Create";
        return nullptr;
    }
    // Kept loaded for the rest of the process: objects of it may outlive any
    // one flight's use.
    return entry;
}

#else

DirectInput8CreateFn SystemDirectInput8Create(std::string& path, std::string& error) {
    path.clear();
    error = "this platform has no DirectInput of its own";
    return nullptr;
}

#endif

} // namespace simdi
