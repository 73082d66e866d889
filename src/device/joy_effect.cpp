// One DirectInput effect, its description and parameter records.
#include "device/joy_effect.h"

#include "device/device_watch.h"
#include "support/log_file.h"

#include <cstdint>
#include <cstring>

namespace {

// The effect type of a kind code; only called for codes 1 to 11.
const GUID& EffectTypeOf(LONG kind) {
    switch (kind) {
    case JOYEFF_SPRING:
        return GUID_Spring;
    case JOYEFF_DAMPER:
        return GUID_Damper;
    case JOYEFF_INERTIA:
        return GUID_Inertia;
    case JOYEFF_FRICTION:
        return GUID_Friction;
    case JOYEFF_CONSTANTFORCE:
        return GUID_ConstantForce;
    case JOYEFF_RAMPFORCE:
        return GUID_RampForce;
    case JOYEFF_SINE:
        return GUID_Sine;
    case JOYEFF_TRIANGLE:
        return GUID_Triangle;
    case JOYEFF_SQUARE:
        return GUID_Square;
    case JOYEFF_SAWTOOTHUP:
        return GUID_SawtoothUp;
    default:
        return GUID_SawtoothDown;
    }
}

constexpr LONG kFullCoefficient = DI_FFNOMINALMAX;
constexpr DWORD kPeriodicFirstPeriod = 60000; // 0.06 s
constexpr DWORD kRampDuration = 500000;       // 0.5 s
constexpr DWORD kMagnitudeFlags = DIEP_TYPESPECIFICPARAMS;
constexpr DWORD kMagnitudeNoRestartFlags = DIEP_TYPESPECIFICPARAMS | DIEP_NORESTART;

// Seconds to DirectInput microseconds: the exact product, truncated toward
// zero. A float times 1 000 000 is exact in double precision, so nothing is
// rounded on the way: 0.08 s (as a float, just below 0.08) gives 79999.
// Values a DWORD cannot hold are clamped (0 for a negative time or NaN, the
// largest DWORD above it) instead of converted with undefined results.
DWORD Microseconds(float seconds) {
    const double microseconds = static_cast<double>(seconds) * DI_SECONDS;
    if (!(microseconds > 0.0)) {
        return 0;
    }
    if (microseconds >= 4294967296.0) {
        return 0xFFFFFFFFu;
    }
    return static_cast<DWORD>(microseconds);
}

// Minus the value as 32-bit hardware gives it: the most negative LONG has no
// positive counterpart and stays itself instead of overflowing.
LONG Negated(LONG value) {
    return static_cast<LONG>(0u - static_cast<std::uint32_t>(value));
}

// True for a time that is greater than 0 (false for 0, negative, NaN).
bool IsPositive(float seconds) {
    return seconds > 0.0f;
}

// What an effect of no known kind reports as its magnitude.
constexpr DWORD kNoMagnitude = 0;

} // namespace

CJoyEffect::CJoyEffect(IDirectInputDevice8A* device, LONG kind, DWORD axis, LONG direction)
    : m_nKind(kind), m_pDevice(device), m_pEffect(nullptr), m_bCreated(FALSE), m_bPlaying(FALSE) {
    std::memset(&m_diEffect, 0, sizeof m_diEffect);
    std::memset(m_diCondition, 0, sizeof m_diCondition);
    std::memset(&m_diConstantForce, 0, sizeof m_diConstantForce);
    std::memset(&m_diRampForce, 0, sizeof m_diRampForce);
    std::memset(&m_diPeriodic, 0, sizeof m_diPeriodic);

    m_dwAxes[0] = DIJOFS_X;
    m_dwAxes[1] = DIJOFS_Y;
    m_lDirection[0] = 0;
    m_lDirection[1] = 0;

    if (axis == JOYEFF_AXES_XY) {
        m_dwNumAxes = 2;
        m_lDirection[0] = direction * DI_DEGREES;
        m_diEffect.dwFlags = DIEFF_POLAR | DIEFF_OBJECTOFFSETS;
    } else {
        m_dwAxes[0] = axis;
        m_dwNumAxes = 1;
        m_diEffect.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
    }
    m_diEffect.cAxes = m_dwNumAxes;
    m_diEffect.rgdwAxes = m_dwAxes;
    m_diEffect.rglDirection = m_lDirection;

    // The LONG fields are read through their unsigned counterpart, as the
    // DWORD ones are read back as LONG.
    switch (EffectFamilyOf(m_nKind)) {
    case EffectFamily::Condition:
        m_pMagnitude = &m_diCondition[0].dwPositiveSaturation;
        break;
    case EffectFamily::ConstantForce:
        m_pMagnitude = reinterpret_cast<const DWORD*>(&m_diConstantForce.lMagnitude);
        break;
    case EffectFamily::Ramp:
        m_pMagnitude = reinterpret_cast<const DWORD*>(&m_diRampForce.lEnd);
        break;
    case EffectFamily::Periodic:
        m_pMagnitude = &m_diPeriodic.dwMagnitude;
        break;
    case EffectFamily::None:
        m_pMagnitude = &kNoMagnitude;
        break;
    }
}

CJoyEffect::~CJoyEffect() {
    if (m_pEffect != nullptr && m_bPlaying) {
        m_pEffect->Stop();
    }
    if (m_pEffect != nullptr) {
        m_pEffect->Release();
        m_pEffect = nullptr;
    }
}

bool CJoyEffect::PointAtParameters(DWORD conditionRecords) {
    switch (EffectFamilyOf(m_nKind)) {
    case EffectFamily::Condition:
        m_diEffect.lpvTypeSpecificParams = m_diCondition;
        m_diEffect.cbTypeSpecificParams = conditionRecords * sizeof(DICONDITION);
        return true;
    case EffectFamily::ConstantForce:
        m_diEffect.lpvTypeSpecificParams = &m_diConstantForce;
        m_diEffect.cbTypeSpecificParams = sizeof(DICONSTANTFORCE);
        return true;
    case EffectFamily::Ramp:
        m_diEffect.lpvTypeSpecificParams = &m_diRampForce;
        m_diEffect.cbTypeSpecificParams = sizeof(DIRAMPFORCE);
        return true;
    case EffectFamily::Periodic:
        m_diEffect.lpvTypeSpecificParams = &m_diPeriodic;
        m_diEffect.cbTypeSpecificParams = sizeof(DIPERIODIC);
        return true;
    case EffectFamily::None:
        break;
    }
    return false;
}

HRESULT CJoyEffect::CreateEffect(DWORD gain) {
    // One device effect per object: a second creation is refused rather than
    // leaking the first.
    if (m_pEffect != nullptr) {
        return E_FAIL;
    }

    m_diEffect.dwSize = sizeof(DIEFFECT);
    m_diEffect.dwDuration = INFINITE;
    m_diEffect.dwSamplePeriod = 0;
    m_diEffect.dwGain = gain;
    m_diEffect.dwTriggerButton = DIEB_NOTRIGGER;
    m_diEffect.dwTriggerRepeatInterval = 0;
    m_diEffect.lpEnvelope = nullptr;
    m_diEffect.dwStartDelay = 0;

    for (DICONDITION& condition : m_diCondition) {
        condition.lPositiveCoefficient = kFullCoefficient;
        condition.lNegativeCoefficient = kFullCoefficient;
        condition.dwPositiveSaturation = 0;
        condition.dwNegativeSaturation = 0;
    }
    m_diConstantForce.lMagnitude = 0;
    m_diRampForce.lStart = -DI_FFNOMINALMAX;
    m_diRampForce.lEnd = DI_FFNOMINALMAX;
    m_diPeriodic.dwMagnitude = 0;
    m_diPeriodic.lOffset = 0;
    m_diPeriodic.dwPhase = 0;
    m_diPeriodic.dwPeriod = kPeriodicFirstPeriod;

    if (!PointAtParameters(m_dwNumAxes)) {
        LogWrite("***** CJoyEffect::CreateEffect(); FAILED");
        return E_FAIL;
    }
    if (EffectFamilyOf(m_nKind) == EffectFamily::Ramp) {
        m_diEffect.dwDuration = kRampDuration;
    }

    const HRESULT result =
        m_pDevice->CreateEffect(EffectTypeOf(m_nKind), &m_diEffect, &m_pEffect, nullptr);
    if (FAILED(result)) {
        // A failed creation hands back nothing we may release.
        m_pEffect = nullptr;
        if (g_pDeviceWatch != nullptr) {
            g_pDeviceWatch->effectRefused(this, EffectRefusal::Create, result);
        }
        LogWrite("***** CJoyEffect::CreateEffect(); FAILED");
        return result;
    }
    if (m_pEffect == nullptr) {
        // A driver that answers success without an object breaks COM's rule;
        // there is nothing to change or start, so it is the failure it is.
        LogWrite("***** CJoyEffect::CreateEffect(); FAILED");
        return E_FAIL;
    }
    m_bCreated = TRUE;
    return result;
}

HRESULT CJoyEffect::ChangeMagnitude(LONG value) {
    if (!m_bCreated) {
        LogWrite("***** CJoyEffect::ChangeMagnitude(); FAILED");
        return E_FAIL;
    }
    DWORD flags = 0;
    switch (EffectFamilyOf(m_nKind)) {
    case EffectFamily::Condition:
        for (DICONDITION& condition : m_diCondition) {
            condition.dwPositiveSaturation = static_cast<DWORD>(value);
            condition.dwNegativeSaturation = static_cast<DWORD>(value);
        }
        flags = kMagnitudeFlags;
        break;
    case EffectFamily::ConstantForce:
        m_diConstantForce.lMagnitude = value;
        flags = kMagnitudeFlags;
        break;
    case EffectFamily::Ramp:
        m_diRampForce.lStart = Negated(value);
        m_diRampForce.lEnd = value;
        flags = kMagnitudeNoRestartFlags;
        break;
    case EffectFamily::Periodic:
        m_diPeriodic.dwMagnitude = static_cast<DWORD>(value);
        flags = kMagnitudeNoRestartFlags;
        break;
    case EffectFamily::None:
        LogWrite("***** CJoyEffect::ChangeMagnitude(); FAILED");
        return E_FAIL;
    }
    // A condition sends its first record alone, whatever the number of axes.
    PointAtParameters(1);
    return LogIfFailed(m_pEffect->SetParameters(&m_diEffect, flags),
                       "***** CJoyEffect::ChangeMagnitude(); FAILED");
}

HRESULT CJoyEffect::ChangeDuration(float seconds) {
    if (!m_bCreated) {
        return E_FAIL;
    }
    m_diEffect.dwDuration = IsPositive(seconds) ? Microseconds(seconds) : INFINITE;
    return LogIfFailed(m_pEffect->SetParameters(&m_diEffect, DIEP_DURATION | DIEP_NORESTART),
                       "***** CJoyEffect::ChangeDuration(); FAILED");
}

HRESULT CJoyEffect::ChangePeriod(float seconds) {
    if (!m_bCreated || EffectFamilyOf(m_nKind) != EffectFamily::Periodic) {
        return E_FAIL;
    }
    m_diPeriodic.dwPeriod = Microseconds(seconds);
    PointAtParameters(1);
    return LogIfFailed(m_pEffect->SetParameters(&m_diEffect, kMagnitudeNoRestartFlags),
                       "***** CJoyEffect::ChangePeriod(); FAILED");
}

HRESULT CJoyEffect::ChangeStartDelay(float seconds) {
    if (!m_bCreated || !IsPositive(seconds)) {
        return E_FAIL;
    }
    m_diEffect.dwStartDelay = Microseconds(seconds);
    return LogIfFailed(m_pEffect->SetParameters(&m_diEffect, DIEP_STARTDELAY | DIEP_NORESTART),
                       "***** CJoyEffect::ChangeStartDelay(); FAILED");
}

HRESULT CJoyEffect::ChangeDeadBand(LONG value) {
    if (!m_bCreated || EffectFamilyOf(m_nKind) != EffectFamily::Condition) {
        return E_FAIL;
    }
    for (DICONDITION& condition : m_diCondition) {
        condition.lDeadBand = value;
    }
    return LogIfFailed(m_pEffect->SetParameters(&m_diEffect, kMagnitudeNoRestartFlags),
                       "***** CJoyEffect::ChangeDeadBand(); FAILED");
}

HRESULT CJoyEffect::Start(DWORD iterations, DWORD flags) {
    if (m_pEffect == nullptr) {
        LogWrite("***** CJoyEffect::Start(); FAILED");
        return E_FAIL;
    }
    const HRESULT result = m_pEffect->Start(iterations, flags);
    if (FAILED(result)) {
        if (g_pDeviceWatch != nullptr) {
            g_pDeviceWatch->effectRefused(this, EffectRefusal::Start, result);
        }
        LogWrite("***** CJoyEffect::Start(); FAILED");
        return result;
    }
    m_bPlaying = TRUE;
    return result;
}

HRESULT CJoyEffect::Stop() {
    if (m_pEffect == nullptr || !m_bPlaying) {
        return E_FAIL;
    }
    const HRESULT result = m_pEffect->Stop();
    m_bPlaying = FALSE;
    return LogIfFailed(result, "***** CJoyEffect::Stop(); FAILED");
}
