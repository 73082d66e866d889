#include "engine/flight_mapping.h"

#include "engine/effect_set.h"
#include "engine/flight_arithmetic.h"
#include "engine/flight_rules.h"
#include "host/flight_records.h"
#include "host/host_api.h"
#include "support/config.h"
#include "support/log_file.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The host's position of the user aircraft, carried from HostGetObjectPosition
// to HostGetGroundType; never read here.
unsigned char g_AircraftPosition[24];

// Changes smaller than these never reach the device.
constexpr std::uint32_t kLevelThreshold = 100; // taxi rumble, dampers, springs
constexpr std::uint32_t kPushThreshold = 50;   // roll and pitch pushes

constexpr float kTaxiMinimumSpeed = 4.0f;
// The taxi rumble: a random part of up to this share of the airspeed, on top
// of a base, the sum scaled into a magnitude.
constexpr double kTaxiRandomShare = 0.625;
constexpr std::int64_t kTaxiBase = 20;
constexpr std::int64_t kTaxiLevelPerUnit = 20;

// The touchdown jolt per unit of the last sink rate (which is negative).
constexpr double kTouchdownPerSinkRate = -600.0;

void TakeOffAndTouchdown() {
    if (g_CurFlags.bAirborne == 1 && g_PrevFlags.bAirborne == 0) {
        g_pTaxiEff->Stop();
        g_pBuffEff->Start(1, 0);
        LogWrite("ApplyFlightChanges( ) ==> g_pTaxiEff->Stop( ), g_pBuffEff->Start(1)");
    } else if (g_CurFlags.bAirborne == 0 && g_PrevFlags.bAirborne != 0) {
        // The sink rate of the last frame in the air.
        const LONG magnitude = TruncateToLong(static_cast<double>(g_PrevSample.fVerticalSpeed) *
                                              kTouchdownPerSinkRate);
        g_pTouchDownEff->ChangeMagnitude(magnitude);
        g_pTouchDownEff->Start(1, 0);
        g_pBuffEff->Stop();
        g_pTaxiEff->Start(1, 0);
        LogWrite("ApplyFlightChanges( ) ==> g_pTaxiEff->Start( ), g_pTouchDownEff->Start(1) , "
                 "g_pBuffEff->Stop( )");
    }
}

void StallSpeedFromFlaps() {
    if (g_CurFlags.nFlapsPosition == g_PrevFlags.nFlapsPosition) {
        return;
    }
    g_AircraftProfile.StallSpeed = StallSpeedForFlaps(g_AircraftProfile, g_CurFlags.nFlapsPosition);
}

void LandingGear() {
    const bool reachedUp = g_CurFlags.bGearUp != 0 && g_PrevFlags.bGearUp == 0;
    const bool reachedDown = g_CurFlags.bGearDown != 0 && g_PrevFlags.bGearDown == 0;
    if (reachedUp || reachedDown) {
        g_pGearMoveEff->Stop();
        g_pGearLockEff->Start(2, 0);
        LogWrite("ApplyFlightChanges( ) ==> g_pGearMoveEff->Stop(), g_pGearLockEff->Start(2)");
    } else if (g_CurFlags.bGearUp == 0 && g_CurFlags.bGearDown == 0 &&
               (g_PrevFlags.bGearUp != 0 || g_PrevFlags.bGearDown != 0)) {
        g_pGearMoveEff->Start(1, 0);
        LogWrite("ApplyFlightChanges( ) ==> g_pGearMoveEff->Start()");
    }
}

// Rougher surfaces (any kind but 0, 1 and 2) double the random part.
int SurfaceFactor(int surfaceKind) {
    return surfaceKind >= 0 && surfaceKind <= 2 ? 1 : 2;
}

void TaxiRumble() {
    if (!g_pTaxiEff->m_bPlaying) {
        return;
    }
    const int random = rand();
    HostGetObjectPosition(&g_UserAircraft, g_AircraftPosition);
    const int factor = SurfaceFactor(HostGetGroundType(g_AircraftPosition));

    const float airSpeed = g_CurSample.fAirSpeed;
    if (airSpeed > kTaxiMinimumSpeed) {
        // t lies between -kTaxiRandomShare x airspeed and 0.
        const LONG t =
            TruncateToLong(static_cast<double>(airSpeed) * kTaxiRandomShare *
                           static_cast<double>(random) * static_cast<double>(kRandomScale));
        const LONG magnitude =
            SaturateToLong((kTaxiBase - static_cast<std::int64_t>(t) * factor) * kTaxiLevelPerUnit);
        if (Distance(magnitude, g_pTaxiEff->GetMagnitude()) > kLevelThreshold) {
            g_pTaxiEff->ChangeMagnitude(magnitude);
        }
    } else {
        g_pTaxiEff->ChangeMagnitude(0);
    }
}

// The springs and dampers stiffen with airspeed, both pairs alike.
LONG AirspeedStiffness(double airSpeed) {
    return TruncateToLong(static_cast<double>(g_AircraftProfile.SpringScale) * airSpeed);
}

// Each pair is compared against its X effect only.
void AirspeedPair(CJoyEffect* x, CJoyEffect* y, LONG magnitude) {
    if (!x->m_bPlaying || !y->m_bPlaying) {
        return;
    }
    if (Distance(magnitude, x->GetMagnitude()) > kLevelThreshold) {
        x->ChangeMagnitude(magnitude);
        y->ChangeMagnitude(magnitude);
    }
}

void Push(CJoyEffect* effect, double value) {
    if (!effect->m_bPlaying) {
        return;
    }
    const LONG magnitude = TruncateToLong(value);
    if (Distance(magnitude, effect->GetMagnitude()) > kPushThreshold) {
        effect->ChangeMagnitude(magnitude);
    }
}

void StallBuffet(double airSpeed) {
    if (g_GlobalOptions.UseBuffetingEffect != 1 || g_AircraftProfile.LowestFlapSpeed == -1 ||
        !g_pBuffEff->m_bPlaying) {
        return;
    }
    const std::uint32_t distance = StallDistance(airSpeed, g_AircraftProfile.StallSpeed);
    if (InBuffetBand(distance)) {
        g_pBuffEff->ChangeMagnitude(BuffetMagnitude(distance));
    } else if (g_pBuffEff->GetMagnitude() != 0) {
        g_pBuffEff->ChangeMagnitude(0);
    }
}

// The take-off, touchdown, flaps and gear steps act only on a change of a
// flag; most frames change none. Two values differ exactly where their bits
// do, so that the four flags need one test, not four branches.
bool FlagsChanged() {
    const std::uint32_t differences =
        static_cast<std::uint32_t>(g_CurFlags.bAirborne ^ g_PrevFlags.bAirborne) |
        static_cast<std::uint32_t>(g_CurFlags.bGearUp ^ g_PrevFlags.bGearUp) |
        static_cast<std::uint32_t>(g_CurFlags.bGearDown ^ g_PrevFlags.bGearDown) |
        static_cast<std::uint32_t>(g_CurFlags.nFlapsPosition ^ g_PrevFlags.nFlapsPosition);
    return differences != 0;
}

// Out of line: the frames that change a flag are few.
[[gnu::noinline]] void FlagEvents() {
    TakeOffAndTouchdown();
    StallSpeedFromFlaps();
    LandingGear();
}

} // namespace

void ApplyFlightChanges() {
    if (FlagsChanged()) {
        FlagEvents();
    }
    TaxiRumble();
    // Widened once for the springs, the dampers and the buffet: the effects'
    // calls in between could, for all the compiler knows, change the sample.
    const double airSpeed = g_CurSample.fAirSpeed;
    const LONG stiffness = AirspeedStiffness(airSpeed);
    AirspeedPair(g_pXDamperEff, g_pYDamperEff, stiffness);
    AirspeedPair(g_pXSpringEff, g_pYSpringEff, stiffness);
    Push(g_pRollAccelEff,
         -(static_cast<double>(g_AircraftProfile.RollScale) * g_CurSample.dRollAccel));
    Push(g_pPitchAccelEff,
         static_cast<double>(g_AircraftProfile.PitchScale) * g_CurSample.dPitchAccel);
    StallBuffet(airSpeed);
}
