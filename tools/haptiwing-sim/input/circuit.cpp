/*
 * Turns fixed tables of legs into flights of 60 frames per second. BuildCircuit and
 * BuildLongFlight walk the tables and hand the legs in order to one Model, which appends a phase
 * and then the leg's frames to the Flight it refers to. Speed, attitude and gear travel carry over
 * from leg to leg, so a leg gives targets and rates, not starting values, and reordering legs
 * changes the numbers. The count of frames stored so far serves as the clock.
 */
#include "input/circuit.h"

#include <vector>

namespace hsim {

const char kCircuitAircraft[] = "Piper PA-28R Arrow";

namespace {

// Surface kinds as the host reports them; the rumble doubles on kinds above 2.
constexpr std::int32_t kAsphalt = 1;
constexpr std::int32_t kGrass = 4;

enum class Gear { Hold, Retract, Extend };

// One leg of the circuit: what the pilot aims for while it lasts. The model
// moves each value towards its target at the leg's rates.
struct Leg {
    const char* phase;
    double seconds;
    double speed;         // km/h, the host's airspeed unit
    double speedRate;     // km/h per second
    double verticalSpeed; // m/s
    double verticalRate;  // m/s per second
    double pitch;         // radians, nose up positive
    double roll;          // radians, right wing down positive
    bool onGround;
    std::int32_t flaps;
    std::int32_t ground;
    Gear gear = Gear::Hold;
    unsigned events = 0; // at the leg's first frame
    bool frozen = false; // the host is paused: nothing moves
};

constexpr double kPitchRate = 0.06; // rad/s
constexpr double kRollRate = 0.2;   // rad/s
// Time for the full travel. Both gear legs last 10 seconds, so the gear is locked before the next
// leg begins.
constexpr double kGearSeconds = 6.0;

// clang-format off
const std::vector<Leg> kDeparture = {
    {"parked",               3, 0,   5, 0, 5, 0, 0, true, 0, kAsphalt},
    {"taxi on asphalt",     25, 22,  4, 0, 5, 0, 0, true, 0, kAsphalt},
    {"taxi on grass",       20, 16,  3, 0, 5, 0, 0, true, 0, kGrass},
    {"holding point",        6, 0,   6, 0, 5, 0, 0, true, 0, kAsphalt},
};
// Ends on the ground with the gear down, so BuildLongFlight can fly it again from where it stops.
// After the departure the take-off roll starts at 0 and needs 140 / 7 = 20 of its 22 seconds.
const std::vector<Leg> kLap = {
    {"take-off roll",       22, 140, 7, 0, 5, 0, 0, true, 0, kAsphalt},
    {"rotation",             2, 145, 3, 0, 5, 0.14, 0, true, 0, kAsphalt},
    {"initial climb",        8, 150, 2, 3.5, 2, 0.14, 0, false, 0, kAsphalt},
    {"gear up",             10, 155, 2, 3.5, 2, 0.12, 0, false, 0, kAsphalt, Gear::Retract},
    {"climb",               30, 165, 1, 3.5, 1, 0.12, 0, false, 0, kAsphalt},
    {"level off",            8, 190, 3, 0, 1, 0.03, 0, false, 0, kAsphalt},
    {"left turn",           25, 190, 2, 0, 1, 0.06, -0.45, false, 0, kAsphalt},
    {"wings level",          6, 190, 2, 0, 1, 0.02, 0, false, 0, kAsphalt},
    {"right turn",          25, 190, 2, 0.5, 1, 0.08, 0.45, false, 0, kAsphalt},
    {"wings level again",    6, 190, 2, 0, 1, 0.02, 0, false, 0, kAsphalt},
    {"slow flight, flaps 0", 20, 121, 5, 0, 1, 0.16, 0, false, 0, kAsphalt},
    {"slow flight, flaps 1", 12, 114, 2, 0, 1, 0.15, 0, false, 1, kAsphalt},
    {"slow flight, flaps 2", 12, 107, 2, 0, 1, 0.13, 0, false, 2, kAsphalt},
    {"slow flight, flaps 3", 12, 99,  2, 0, 1, 0.11, 0, false, 3, kAsphalt},
    {"recovery",            15, 160, 5, 0, 1, 0.0, 0, false, 1, kAsphalt},
    {"gear down",           10, 150, 2, 0, 1, 0.0, 0, false, 1, kAsphalt, Gear::Extend},
    {"approach",            30, 130, 2, -3.0, 1, -0.03, 0, false, 2, kAsphalt},
    {"final",               20, 115, 1, -3.0, 1, -0.02, 0, false, 3, kAsphalt},
    {"flare",                4, 108, 2, -1.5, 1, 0.08, 0, false, 3, kAsphalt},
    {"touchdown and roll-out", 25, 25, 4, 0, 100, 0.0, 0, true, 0, kAsphalt},
};
const std::vector<Leg> kArrival = {
    {"taxi in",             15, 18,  3, 0, 5, 0, 0, true, 0, kGrass},
    {"pause",                6, 18,  3, 0, 5, 0, 0, true, 0, kGrass, Gear::Hold, kEventPause, true},
    {"taxi to parking",     10, 0,   3, 0, 5, 0, 0, true, 0, kAsphalt, Gear::Hold, kEventResume},
    {"end of situation",     3, 0,   3, 0, 5, 0, 0, true, 0, kAsphalt, Gear::Hold,
     kEventEndSituation},
};
// clang-format on

double Toward(double value, double target, double step) {
    // Stops at the target instead of stepping past it: 21.98 towards 22 with step 0.07 gives
    // exactly 22, and the value then stays there. `step` must not be negative.
    if (value < target) {
        return value + step < target ? value + step : target;
    }
    return value - step > target ? value - step : target;
}

class Model {
public:
    explicit Model(Flight& flight) : flight_(flight) {}

    void Fly(const Leg& leg) {
        // Adding 0.5 before the cut rounds to the nearest frame: 3 seconds give 180.5, so 180
        // frames.
        const std::size_t frames =
            static_cast<std::size_t>(leg.seconds * kCircuitFramesPerSecond + 0.5);
        // Must come before the frames are added: the count is then the index of the leg's first
        // frame.
        flight_.phases.push_back({flight_.frames.size(), leg.phase});
        for (std::size_t i = 0; i < frames; ++i) {
            Step(leg, i == 0 ? leg.events : 0u);
        }
    }

    std::size_t frameCount() const { return flight_.frames.size(); }

private:
    void Step(const Leg& leg, unsigned events) {
        const double dt = 1.0 / kCircuitFramesPerSecond;
        if (!leg.frozen) {
            speed_ = Toward(speed_, leg.speed, leg.speedRate * dt);
            // On the ground the vertical speed becomes 0 within one frame, so the sink rate of the
            // flare ends at touchdown without a ramp.
            verticalSpeed_ = leg.onGround
                                 ? 0.0
                                 : Toward(verticalSpeed_, leg.verticalSpeed, leg.verticalRate * dt);
            pitch_ = Toward(pitch_, leg.pitch, kPitchRate * dt);
            roll_ = Toward(roll_, leg.roll, kRollRate * dt);
            // A coordinated turn: the heading turns with the bank (small-angle
            // rate g * bank / true airspeed).
            const double metresPerSecond = speed_ / 3.6;
            // The speed limit keeps the division away from zero. At 190 km/h (52.8 m/s) a bank of
            // 0.45 turns the heading by about 0.084 rad/s; the heading is not wrapped at a full
            // turn.
            if (!leg.onGround && metresPerSecond > 1.0) {
                heading_ += 9.81 * roll_ / metresPerSecond * dt;
            }
            MoveGear(leg.gear, dt);
        }
        FlightFrame frame;
        // Derived from the frame count rather than by summing dt, so rounding errors do not build
        // up. Time also advances in frozen frames.
        frame.time = static_cast<double>(flight_.frames.size() + 1) / kCircuitFramesPerSecond;
        frame.airSpeed = static_cast<float>(speed_);
        frame.verticalSpeed = static_cast<float>(verticalSpeed_);
        frame.pitch = pitch_;
        frame.heading = heading_;
        frame.roll = roll_;
        frame.onGround = leg.onGround ? 1 : 0;
        // Both flags are 0 while the gear travels. The exact limits are reached because Toward
        // returns the target itself.
        frame.gearUp = gearTravel_ >= 1.0 ? 1 : 0;
        frame.gearDown = gearTravel_ <= 0.0 ? 1 : 0;
        frame.flaps = leg.flaps;
        frame.groundType = leg.ground;
        frame.events = events;
        flight_.frames.push_back(frame);
    }

    // 0 is down and locked, 1 up and locked; between, the gear is moving.
    void MoveGear(Gear command, double dt) {
        if (command == Gear::Retract) {
            gearTravel_ = Toward(gearTravel_, 1.0, dt / kGearSeconds);
        } else if (command == Gear::Extend) {
            gearTravel_ = Toward(gearTravel_, 0.0, dt / kGearSeconds);
        }
    }

    Flight& flight_;
    double speed_ = 0.0;
    double verticalSpeed_ = 0.0;
    double pitch_ = 0.0;
    double heading_ = 0.0;
    double roll_ = 0.0;
    double gearTravel_ = 0.0;
};

} // namespace

Flight BuildCircuit() {
    Flight flight;
    flight.name = "built-in circuit";
    Model model(flight);
    for (const auto* legs : {&kDeparture, &kLap, &kArrival}) {
        for (const Leg& leg : *legs) {
            model.Fly(leg);
        }
    }
    return flight;
}

Flight BuildLongFlight(std::size_t frames) {
    Flight flight;
    flight.name = "long flight";
    Model model(flight);
    for (const Leg& leg : kDeparture) {
        model.Fly(leg);
    }
    // Adds whole laps, which may overshoot. For 10000 frames, the departure's 3240 and one lap of
    // 18120 make 21360, cut back below.
    while (model.frameCount() < frames) {
        for (const Leg& leg : kLap) {
            model.Fly(leg);
        }
    }
    flight.frames.resize(frames);
    // Drops the phases whose first frame was cut off. `frames` must be at least 1, so that a phase
    // and a last frame remain.
    while (flight.phases.back().firstFrame >= frames) {
        flight.phases.pop_back();
    }
    flight.frames.back().events |= kEventEndSituation;
    return flight;
}

} // namespace hsim
