/*
 * Puts the system's DirectInput behind the simulated one, after waiting a while for a
 * force-feedback joystick. ConnectSystemStick gets the entry point, looks for a joystick through
 * short-lived objects of its own, and only then turns on forwarding, which keeps these lookups out
 * of the recorded calls. Finding no joystick is a success with an empty name.
 */
#include "run/system_stick.h"

#include "run/frame_pacer.h"
#include "run/stop_request.h"
#include "sim/dinput/simdi.h"

namespace hsim {

const char kSystemStick[] = "system";

namespace {

BOOL CALLBACK TakeFirstName(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
    auto* name = static_cast<std::string*>(context);
    const char* product = instance->tszProductName;
    std::size_t length = 0;
    // Bounded by the array, so a name that fills it without a terminator is not read past its end.
    while (length < sizeof instance->tszProductName && product[length] != '\0') {
        ++length;
    }
    name->assign(product, length);
    // An empty name means no joystick to the callers, so a nameless one needs some text.
    if (name->empty()) {
        *name = "(a joystick without a name)";
    }
    return DIENUM_STOP;
}

// The first attached force-feedback game controller, asked of the system's
// DirectInput directly (these calls are the tool's, not the plug-in's, and
// are not recorded).
std::string FirstForceFeedbackJoystick(simdi::DirectInput8CreateFn entry) {
    void* object = nullptr;
    if (FAILED(entry(GetModuleHandleA(nullptr), 0x0800, IID_IDirectInput8A, &object, nullptr)) ||
        object == nullptr) {
        return std::string();
    }
    auto* directInput = static_cast<IDirectInput8A*>(object);
    std::string name;
    directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, TakeFirstName, &name,
                             DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK);
    directInput->Release();
    return name;
}

} // namespace

bool SystemStickAvailable(std::string& why) {
#ifdef _WIN32
    why.clear();
    return true;
#else
    why = "--stick system flies the plug-in on the system's own DirectInput and your own "
          "force-feedback joystick: it needs the Windows build, haptiwing-sim.exe, run on "
          "Windows (or under Wine)";
    return false;
#endif
}

bool RunningUnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Wine's ntdll exports this function and the one in Windows does not.
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

bool ConnectSystemStick(double waitSeconds, std::string& dinputPath, std::string& found,
                        std::string& error) {
    const simdi::DirectInput8CreateFn entry = simdi::SystemDirectInput8Create(dinputPath, error);
    if (entry == nullptr) {
        error = "cannot use the system's DirectInput: " + error;
        return false;
    }
    SystemPaceClock clock;
    const double giveUp = clock.Now() + waitSeconds;
    found = FirstForceFeedbackJoystick(entry);
    // The first look happens even with no time to wait; later ones follow every quarter second. A
    // stop request ends the wait early, yet forwarding is still set up.
    while (found.empty() && clock.Now() < giveUp && !StopRequested()) {
        clock.Sleep(0.25);
        found = FirstForceFeedbackJoystick(entry);
    }
    simdi::ForwardTo(entry);
    return true;
}

} // namespace hsim
