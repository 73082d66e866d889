// What the stand-in host knows of the simulation in one frame: the run state
// and the user aircraft's values that the host slots answer from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace standin {

struct FlightState {
    // Run state (slots 189 and 321).
    bool situationActive = true;
    bool paused = false;

    // The user aircraft: whether the host has one (slot 115) and whether its
    // reference is still usable (slot 117).
    bool hasUserAircraft = true;
    bool aircraftUsable = true;
    // The name the host writes (slot 144). With nameUnterminated the host
    // fills all 64 bytes with the name's characters and no terminator.
    std::string aircraftName = "Cessna 172";
    bool nameUnterminated = false;

    // Flight values (slots 126, 128, 130).
    double orientation[3] = {0.0, 0.0, 0.0};
    float airSpeed = 0.0f;
    float verticalSpeed = 0.0f;

    // Discrete state (slots 169, 170, 171), as the host writes the flags.
    std::int32_t onGround = 1;
    std::int32_t gearUp = 0;
    std::int32_t gearDown = 1;

    // The answer to the 'getd'/'flap' message (slot 6); with
    // flapsAnswered false the host leaves the answer field untouched.
    std::int32_t flapsPosition = 0;
    bool flapsAnswered = true;

    // The surface under the aircraft (slot 522, given slot 118's position).
    std::int32_t groundType = 0;

    // A recording's answers to the run state and the user aircraft, given as
    // the host gave them (any 32-bit value, whatever reference the plug-in
    // passes); while set, slots 189, 321, 115 and 117 answer these instead of
    // the flags above.
    struct ExactAnswers {
        std::int32_t situationActive = 1;
        std::int32_t paused = 0;
        std::int32_t userAircraft = 1; // nonzero: the reference is written
        std::int32_t check = 1;
    };
    std::optional<ExactAnswers> exactAnswers;
};

} // namespace standin
