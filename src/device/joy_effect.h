// One DirectInput force-feedback effect on the joystick: its kind, its
// description and the parameter records of every effect family, kept in the
// object so that each change is one SetParameters call and allocates nothing.
#pragma once

#include "platform/win32.h"

// Effect kinds; the operations branch on four families: conditions (1 to 4),
// constant force (5), ramp (6) and periodic (7 to 11).
constexpr LONG JOYEFF_SPRING = 1;
constexpr LONG JOYEFF_DAMPER = 2;
constexpr LONG JOYEFF_INERTIA = 3;
constexpr LONG JOYEFF_FRICTION = 4;
constexpr LONG JOYEFF_CONSTANTFORCE = 5;
constexpr LONG JOYEFF_RAMPFORCE = 6;
constexpr LONG JOYEFF_SINE = 7;
constexpr LONG JOYEFF_TRIANGLE = 8;
constexpr LONG JOYEFF_SQUARE = 9;
constexpr LONG JOYEFF_SAWTOOTHUP = 10;
constexpr LONG JOYEFF_SAWTOOTHDOWN = 11;

enum class EffectFamily { Condition, ConstantForce, Ramp, Periodic, None };

inline EffectFamily EffectFamilyOf(LONG kind) {
    if (kind >= JOYEFF_SPRING && kind <= JOYEFF_FRICTION) {
        return EffectFamily::Condition;
    }
    if (kind == JOYEFF_CONSTANTFORCE) {
        return EffectFamily::ConstantForce;
    }
    if (kind == JOYEFF_RAMPFORCE) {
        return EffectFamily::Ramp;
    }
    if (kind >= JOYEFF_SINE && kind <= JOYEFF_SAWTOOTHDOWN) {
        return EffectFamily::Periodic;
    }
    return EffectFamily::None;
}

// Axis argument for a two-axis effect on X and Y with a polar direction in
// degrees; DIJOFS_X or DIJOFS_Y make a one-axis effect.
constexpr DWORD JOYEFF_AXES_XY = 2;

class CJoyEffect {
public:
    // Borrows the device; checks nothing and calls nothing.
    CJoyEffect(IDirectInputDevice8A* device, LONG kind, DWORD axis, LONG direction);
    // Stops a playing effect and releases it; the device is not touched.
    virtual ~CJoyEffect();

    // The description points into the object itself: neither copied nor moved.
    CJoyEffect(const CJoyEffect&) = delete;
    CJoyEffect& operator=(const CJoyEffect&) = delete;

    // Creates the effect on the device with its first parameters; gain 0 to
    // 10000.
    HRESULT CreateEffect(DWORD gain);
    HRESULT ChangeMagnitude(LONG value);
    // Seconds; 0, negative or not a number mean an endless effect.
    HRESULT ChangeDuration(float seconds);
    // Periodic kinds only.
    HRESULT ChangePeriod(float seconds);
    // Seconds greater than 0 only.
    HRESULT ChangeStartDelay(float seconds);
    // Condition kinds only.
    HRESULT ChangeDeadBand(LONG value);
    // The magnitude last set, read from the object's records.
    LONG GetMagnitude() const { return static_cast<LONG>(*m_pMagnitude); }
    HRESULT Start(DWORD iterations = 1, DWORD flags = 0);
    HRESULT Stop();

private:
    // Points the description at the family's parameter record: the first
    // `conditionRecords` records of a condition. False for an unknown kind.
    bool PointAtParameters(DWORD conditionRecords);

    LONG m_nKind;
    IDirectInputDevice8A* m_pDevice;
    IDirectInputEffect* m_pEffect;
    DIEFFECT m_diEffect;
    DICONDITION m_diCondition[2];
    DICONSTANTFORCE m_diConstantForce;
    DIRAMPFORCE m_diRampForce;
    DIPERIODIC m_diPeriodic;
    BOOL m_bCreated;

public:
    // Set by a successful Start, cleared by Stop: what the plug-in asked for,
    // not what the device still plays.
    BOOL m_bPlaying;

private:
    DWORD m_dwAxes[2];
    LONG m_lDirection[2];
    DWORD m_dwNumAxes;
    // The record field that holds this kind's magnitude, found once: the
    // mapping asks for it five times a frame.
    const DWORD* m_pMagnitude;
};
