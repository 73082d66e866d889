/*
 * Loads a plug-in library from a private copy of its file and looks up the five functions a host
 * calls in it. The loader gives back the module already loaded when asked for the same file again,
 * so a fresh copy gives each PluginLibrary its own static data. The constructor copies, loads and
 * resolves in that order and reports failure through error_, not by throwing, so the destructor
 * still runs and cleans up whatever was reached.
 */
#include "sim/host/plugin_library.h"

#include "sim/host/file_copy.h"

#include <atomic>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace standin {

namespace {

std::string Directory(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    // "/a/b.so" gives "/a"; a bare "b.so", or an empty path, gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string ExecutablePath() {
#ifdef _WIN32
    char buffer[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    return buffer;
#else
    char buffer[4096] = {};
    // readlink writes no terminator, so the length it returns bounds the string; on failure the
    // result is empty and DefaultPath falls back to the current folder.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
#endif
}

// A name of its own for each copy, in the folder of the original, so that the
// copy finds the same neighbouring libraries (the simulated dinput8.dll).
std::string CopyName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const auto dot = path.find_last_of('.');
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    // In process 41 the first copy of "/a/b.so" becomes "/a/b.copy-41-0.so". The process id
    // separates programs running at once, the atomic counter the copies within one.
    return stem + ".copy-" + std::to_string(process) + "-" + std::to_string(counter++) + extension;
}

#ifndef _WIN32
// The loader's message names the copy it was given; the user knows the
// library by the name they gave.
std::string NamingTheOriginal(std::string message, const std::string& copy,
                              const std::string& original) {
    for (std::size_t at = message.find(copy); at != std::string::npos;
         at = message.find(copy, at + original.size())) {
        // The search resumes after the inserted name, so replaced text is not scanned again.
        message.replace(at, copy.size(), original);
    }
    return message;
}
#endif

// Null when the library has no such export; the signature is taken on faith from Fn.
template <typename Fn>
Fn Resolve(void* handle, const char* name) {
#ifdef _WIN32
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name)));
#else
    return reinterpret_cast<Fn>(dlsym(handle, name));
#endif
}

} // namespace

std::string PluginLibrary::DefaultPath() {
#ifdef _WIN32
    return Directory(ExecutablePath()) + "\\Vyro_Haptiwing.dll";
#else
    return Directory(ExecutablePath()) + "/libVyro_Haptiwing.so";
#endif
}

PluginLibrary::PluginLibrary(const std::string& path) : copyPath_(CopyName(path)) {
    if (!CopyFileBytes(path, copyPath_)) {
        error_ = "cannot copy " + path + " to " + copyPath_;
        // A failed copy may leave a partial file; clearing the path tells the destructor there is
        // nothing left to delete.
        std::remove(copyPath_.c_str());
        copyPath_.clear();
        return;
    }
#ifdef _WIN32
    handle_ = LoadLibraryA(copyPath_.c_str());
    if (handle_ == nullptr) {
        error_ = "LoadLibrary failed for " + path + ", error " + std::to_string(GetLastError());
        return;
    }
#else
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps one copy's symbols from satisfying another's.
    handle_ = dlopen(copyPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        error_ = "dlopen failed: " + NamingTheOriginal(dlerror(), copyPath_, path);
        return;
    }
#endif
    exports_.DLLGetSDKVersion =
        Resolve<PluginExports::GetSDKVersionFn>(handle_, "DLLGetSDKVersion");
    exports_.DLLInitPrivate = Resolve<PluginExports::InitPrivateFn>(handle_, "DLLInitPrivate");
    exports_.DLLGetReferenceNumber =
        Resolve<PluginExports::GetReferenceNumberFn>(handle_, "DLLGetReferenceNumber");
    exports_.DLLInit = Resolve<PluginExports::InitFn>(handle_, "DLLInit");
    exports_.DLLKill = Resolve<PluginExports::KillFn>(handle_, "DLLKill");
    if (!exports_.DLLGetSDKVersion || !exports_.DLLInitPrivate || !exports_.DLLGetReferenceNumber ||
        !exports_.DLLInit || !exports_.DLLKill) {
        // The library stays loaded until destruction even so.
        error_ = "the library lacks one of the five exports";
    }
}

PluginLibrary::~PluginLibrary() {
    if (handle_ != nullptr) {
#ifdef _WIN32
        FreeLibrary(static_cast<HMODULE>(handle_));
#else
        dlclose(handle_);
#endif
    }
    if (!copyPath_.empty()) {
        // Comes after unloading, because Windows refuses to delete a library that is still loaded.
        std::remove(copyPath_.c_str());
    }
}

} // namespace standin
