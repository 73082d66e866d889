/*
 * Pairs each preset's name and description with a function that attaches its joystick to the
 * simulated DirectInput. The table is built on first use and then kept, so references to it stay
 * valid. StickPresets() hands out the names, copied from that table in its order, and
 * ConfigureStick() resets the simulation before it runs the function of the entry that matches.
 */
#include "input/stick_presets.h"

#include "sim/dinput/simdi.h"

#include <functional>

namespace hsim {

// Must equal the name of an entry in Presets(), since ConfigureStick() attaches nothing for a name
// it does not find.
const char kDefaultStick[] = "two-axis";

namespace {

struct Preset {
    StickPreset names;
    // Attaches the joysticks; empty for none.
    std::function<void()> attach;
};

// Starts from a default joystick, so a preset states only what differs from it; "two-axis" changes
// nothing and gets the defaults.
void Attach(const std::function<void(simdi::Joystick&)>& change) {
    simdi::Joystick joystick;
    change(joystick);
    simdi::AddJoystick(joystick);
}

const std::vector<Preset>& Presets() {
    static const std::vector<Preset> presets = {
        {{"two-axis", "force feedback on X and Y, accepts every effect (the default)"},
         [] { Attach([](simdi::Joystick&) {}); }},
        {{"one-axis", "force feedback on X only"},
         [] { Attach([](simdi::Joystick& j) { j.actuatedAxes = 1; }); }},
        {{"none", "no joystick attached"}, [] {}},
        {{"no-force-feedback", "a joystick without force feedback"},
         [] {
             Attach([](simdi::Joystick& j) {
                 j.forceFeedback = false;
                 j.actuatedAxes = 0;
             });
         }},
        {{"refuses-inertia", "refuses to create inertia effects"},
         [] { Attach([](simdi::Joystick& j) { j.refusedEffects = {GUID_Inertia}; }); }},
        {{"refuses-conditions", "refuses springs, dampers and inertia"},
         [] {
             Attach([](simdi::Joystick& j) {
                 j.refusedEffects = {GUID_Spring, GUID_Damper, GUID_Inertia};
             });
         }},
        {{"refuses-periodic", "refuses sine and sawtooth effects (rumble, gear shake, buffet)"},
         [] {
             Attach([](simdi::Joystick& j) { j.refusedEffects = {GUID_Sine, GUID_SawtoothUp}; });
         }},
        {{"refuses-ramp", "refuses ramp effects (touchdown jolt, gear knock)"},
         [] { Attach([](simdi::Joystick& j) { j.refusedEffects = {GUID_RampForce}; }); }},
        {{"no-ff-state",
          "cannot report its force-feedback state (matters with UseJoystickState=1)"},
         [] { Attach([](simdi::Joystick& j) { j.forceFeedbackStateResult = E_NOTIMPL; }); }},
        {{"actuators-off", "reports its actuators switched off (matters with UseJoystickState=1)"},
         [] {
             // Power, safety switch and user switch all read as on, so the actuators are the only
             // part of this state that is off.
             Attach([](simdi::Joystick& j) {
                 j.forceFeedbackState = DIGFFS_ACTUATORSOFF | DIGFFS_POWERON |
                                        DIGFFS_SAFETYSWITCHON | DIGFFS_USERFFSWITCHON;
             });
         }},
        {{"small-memory", "holds only eight effects at once"},
         [] { Attach([](simdi::Joystick& j) { j.effectMemory = 8; }); }},
        {{"twelve-slots", "holds twelve effects at once, one fewer than the plug-in makes"},
         [] { Attach([](simdi::Joystick& j) { j.effectMemory = 12; }); }},
        {{"unplugged", "stops answering from frame 600 on (10 s at 60 frames a second) with "
                       "DIERR_INPUTLOST, as if unplugged"},
         [] { Attach([](simdi::Joystick& j) { j.lostFromFrame = 600; }); }},
    };
    return presets;
}

} // namespace

const std::vector<StickPreset>& StickPresets() {
    // Filled once, at the first call. The entries hold pointers to string literals, so the copies
    // stay valid.
    static const std::vector<StickPreset> names = [] {
        std::vector<StickPreset> list;
        for (const Preset& preset : Presets()) {
            list.push_back(preset.names);
        }
        return list;
    }();
    return names;
}

void ConfigureStick(const std::string& name) {
    simdi::Reset();
    for (const Preset& preset : Presets()) {
        if (name == preset.names.name) {
            // Called without a test, which is why "none" carries a function that does nothing:
            // calling an empty std::function throws std::bad_function_call.
            preset.attach();
        }
    }
}

} // namespace hsim
