// A plug-in loaded into the stand-in host with a simulated force-feedback
// joystick, flown frame by frame. Tests act only from outside: the host's
// flight state, the INI file, the simulated DirectInput; they read the log,
// the on-screen messages and what the joystick received.
#pragma once

#include "engine/effect_roster.h"
#include "sim/dinput/simdi.h"
#include "sim/host/plugin_session.h"
#include "sim/host/stand_in_host.h"
#include "tests/common/work_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine_test {

// The thirteen effects; what each must be on the device is written out in
// tests/common/effect_expectations.h.
using Effect = EffectId;

// The effect's name in test names: its global without "g_p" and "Eff".
const char* EffectName(Effect effect);
// The magnitude a SetParameters or CreateEffect description carries, read
// as the effect's family keeps it.
LONG MagnitudeOf(Effect effect, const simdi::EffectParams& params);
// An INI whose aircraft section ("Cessna 172", the host's default name) gives
// round numbers: LowestSpeed 215, LowestFlapSpeed 179, four flaps positions,
// HighestSpeed 800 so that SpringScale is 10, RollScale 8100, PitchScale 9900.
std::string IniText(int useJoystickState = 0, int useBuffeting = 1);
constexpr int kLowestSpeed = 215;
constexpr int kLowestFlapSpeed = 179;

// The lines DLLInit writes after the header, and those of the start-up's
// profile load for the default aircraft.
std::vector<std::string> InitLines(const testing_support::WorkDir& dir, int useJoystickState = 0);
std::vector<std::string> ProfileLines();

class Flight : public ::testing::Test {
protected:
    testing_support::WorkDir dir;
    standin::StandInHost host;
    std::unique_ptr<standin::PluginSession> plugin;

    // A fresh simulated DirectInput with one default joystick; tests change
    // JoystickAt(0) or Reset() before the first frame.
    void SetUp() override;
    void TearDown() override;

    simdi::Joystick& Stick() { return simdi::JoystickAt(0); }

    // Writes the INI and loads and initialises the plug-in.
    void Load(const std::string& iniText = IniText());
    // Load, then the first frame, which makes the start-up; clears the
    // record of DirectInput calls afterwards when asked.
    void StartUp(const std::string& iniText = IniText());

    // One frame with the host's state as it stands; the DirectInput record
    // then holds this frame's calls only.
    void Frame(float frameTime = kFrameTime);
    void Frames(int count, float frameTime = kFrameTime);
    static constexpr float kFrameTime = 0.25f;

    // The log's lines after the header.
    std::vector<std::string> Log() const;
    // The log's lines from `first` on (index after the header).
    std::vector<std::string> LogFrom(std::size_t first) const;
    std::size_t LogSize() const { return Log().size(); }

    // The effects' device objects, learned from the start-up's CreateEffect
    // calls in their expected order (0 for an effect the device refused).
    simdi::ObjectId Id(Effect effect) const;
    // The calls of the record made on `effect`.
    std::vector<simdi::Call> CallsOn(Effect effect) const;
    std::vector<simdi::Call> CallsOn(Effect effect, simdi::Method method) const;
    // The magnitudes sent to `effect` with SetParameters in the record.
    std::vector<LONG> MagnitudesSent(Effect effect) const;
    // The last of them; none when nothing was sent.
    std::optional<LONG> MagnitudeSent(Effect effect) const;
    // What the device holds for `effect`.
    simdi::EffectLevel Level(Effect effect) const;
    // The effects whose Stop reached the device, in order, and likewise for
    // Start and Release.
    std::vector<Effect> Stopped() const;
    std::vector<Effect> Started() const;
    std::vector<Effect> Released() const;
    // The SendForceFeedbackCommand commands in the record.
    std::vector<DWORD> Commands() const;

    // The word the joystick reports from now on: the user flipping its
    // actuator switch.
    void SwitchStick(DWORD forceFeedbackState);
    // How often the host was asked for the ground type: once in each frame
    // whose mapping recomputes the taxi rumble.
    int GroundQueries() const { return host.slotCalls[host_slot::kGetGroundType]; }

    // The aircraft in the air (after at least one frame there), and back on
    // the ground, each as one frame.
    void TakeOff();
    void TouchDown();

private:
    std::vector<simdi::ObjectId> ids_;
};

} // namespace engine_test

// Beside EffectId, where the printers look for it.
std::ostream& operator<<(std::ostream& out, EffectId effect);

namespace simdi {
inline void PrintTo(Method method, std::ostream* out) {
    *out << MethodName(method);
}
} // namespace simdi

namespace standin {
inline void PrintTo(const ShownMessage& message, std::ostream* out) {
    *out << '"' << message.text << "\" for " << message.seconds << " s";
}
} // namespace standin
