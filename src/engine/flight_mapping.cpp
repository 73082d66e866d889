#include "engine/flight_mapping.h"

#include "engine/effect_set.h"
#include "engine/flight_arithmetic.h"
#include "engine/flight_records.h"
#include "host/host_api.h"
#include "support/config.h"
#include "support/log_file.h"

#include <cstdint>
#include <cstdlib>

unsigned char g_AircraftPosition[24];

namespace {

// Changes smaller than these never reach the device.
constexpr std::uint32_t kLevelThreshold = 100; // taxi rumble, dampers, springs
constexpr std::uint32_t kPushThreshold = 50;   // roll and pitch pushes

constexpr float kTaxiMinimumSpeed = 4.0f;
constexpr std::uint32_t kBuffetRange = 20;
constexpr LONG kBuffetPeak = 5000;

// A 32-bit subtraction that wraps as the machine does instead of
// overflowing into undefined behaviour.
LONG WrappingSubtract(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

void TakeOffAndTouchdown() {
    if (g_CurFlags.bAirborne == 1 && g_PrevFlags.bAirborne == 0) {
        g_pTaxiEff->Stop();
        g_pBuffEff->Start(1, 0);
        LogWrite("ApplyFlightChanges( ) ==> g_pTaxiEff->Stop( ), g_pBuffEff->Start(1)");
    } else if (g_CurFlags.bAirborne == 0 && g_PrevFlags.bAirborne != 0) {
        // The sink rate of the last frame in the air.
        const LONG magnitude =
            TruncateToLong(static_cast<double>(g_PrevSample.fVerticalSpeed) * -600.0);
        g_pTouchDownEff->ChangeMagnitude(magnitude);
        g_pTouchDownEff->Start(1, 0);
        g_pBuffEff->Stop();
        g_pTaxiEff->Start(1, 0);
        LogWrite("ApplyFlightChanges( ) ==> g_pTaxiEff->Start( ), g_pTouchDownEff->Start(1) , "
                 "g_pBuffEff->Stop( )");
    }
}

// The stall speed lies on the straight line from LowestSpeed (flaps 0) to
// LowestFlapSpeed (all flaps). A count of 0 positions gives a quotient that is
// not finite, which leaves the stall speed at LowestSpeed.
void StallSpeedFromFlaps() {
    if (g_CurFlags.nFlapsPosition == g_PrevFlags.nFlapsPosition) {
        return;
    }
    AircraftProfile& profile = g_AircraftProfile;
    const LONG span = WrappingSubtract(profile.LowestSpeed, profile.LowestFlapSpeed);
    const double reduction = static_cast<double>(g_CurFlags.nFlapsPosition) /
                             static_cast<double>(profile.FlapsPositionNbr) *
                             static_cast<double>(span);
    profile.StallSpeed = WrappingSubtract(profile.LowestSpeed, TruncateToLong(reduction));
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
        // t lies between -0.625 x airspeed and 0.
        const LONG t =
            TruncateToLong(static_cast<double>(airSpeed) * 0.625 * static_cast<double>(random) *
                           static_cast<double>(kRandomScale));
        const LONG magnitude = SaturateToLong((20 - static_cast<std::int64_t>(t) * factor) * 20);
        if (Distance(magnitude, g_pTaxiEff->GetMagnitude()) > kLevelThreshold) {
            g_pTaxiEff->ChangeMagnitude(magnitude);
        }
    } else {
        g_pTaxiEff->ChangeMagnitude(0);
    }
}

// The springs and dampers stiffen with airspeed, both pairs alike.
LONG AirspeedStiffness() {
    return TruncateToLong(static_cast<double>(g_AircraftProfile.SpringScale) *
                          static_cast<double>(g_CurSample.fAirSpeed));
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

void StallBuffet() {
    if (g_GlobalOptions.UseBuffetingEffect != 1 || g_AircraftProfile.LowestFlapSpeed == -1 ||
        !g_pBuffEff->m_bPlaying) {
        return;
    }
    const LONG offset = TruncateToLong(static_cast<double>(g_CurSample.fAirSpeed) -
                                       static_cast<double>(g_AircraftProfile.StallSpeed));
    const std::uint32_t distance = Distance(offset, 0);
    if (distance < kBuffetRange) {
        g_pBuffEff->ChangeMagnitude(kBuffetPeak / static_cast<LONG>(distance + 1));
    } else if (g_pBuffEff->GetMagnitude() != 0) {
        g_pBuffEff->ChangeMagnitude(0);
    }
}

// The take-off, touchdown, flaps and gear steps act only on a change of a
// flag; most frames change none.
bool FlagsChanged() {
    return g_CurFlags.bAirborne != g_PrevFlags.bAirborne ||
           g_CurFlags.bGearUp != g_PrevFlags.bGearUp ||
           g_CurFlags.bGearDown != g_PrevFlags.bGearDown ||
           g_CurFlags.nFlapsPosition != g_PrevFlags.nFlapsPosition;
}

} // namespace

void ApplyFlightChanges() {
    if (FlagsChanged()) {
        TakeOffAndTouchdown();
        StallSpeedFromFlaps();
        LandingGear();
    }
    TaxiRumble();
    const LONG stiffness = AirspeedStiffness();
    AirspeedPair(g_pXDamperEff, g_pYDamperEff, stiffness);
    AirspeedPair(g_pXSpringEff, g_pYSpringEff, stiffness);
    Push(g_pRollAccelEff,
         -(static_cast<double>(g_AircraftProfile.RollScale) * g_CurSample.dRollAccel));
    Push(g_pPitchAccelEff,
         static_cast<double>(g_AircraftProfile.PitchScale) * g_CurSample.dPitchAccel);
    StallBuffet();
}
