#include "engine/frame_update.h"

#include "device/force_joy.h"
#include "engine/actuator_state.h"
#include "engine/effect_set.h"
#include "engine/flight_mapping.h"
#include "host/flight_records.h"
#include "host/host_api.h"
#include "support/config.h"
#include "support/log_file.h"
#include "support/plugin_state.h"

#include <cmath>
#include <cstring>

namespace {

// The frame update's state, all as at load until the first frame.
BOOL g_bStartupPending = TRUE;   // 1: the start-up has not been tried yet
BOOL g_bPollFFState = TRUE;      // 1: poll the device's force-feedback state
BOOL g_bActuatorsOn = FALSE;     // 1: forces are applied this frame
BOOL g_bLastActuatorsOn = FALSE; // the actuator state last reported to the user
DWORD g_dwFFState = 0;           // DIGFFS_ flags of the last poll
BOOL g_bJoyPaused = FALSE;       // 1: this module paused the device
float g_fPollTime = 0.0f;        // frame time gathered since the last poll

constexpr float kPollInterval = 1.0f;
constexpr int kActuatorMessageSeconds = 1;

HostMessage g_FlapsMessage;

bool JoyConnected() {
    return g_pJoy != nullptr && g_pJoy->m_bConnected;
}

// Once per load: kept out of the code of the running frame.
[[gnu::noinline]] void StartUp() {
    if (FullInitJoystick()) {
        if (g_bPollFFState == 1 && g_GlobalOptions.UseJoystickState == 0) {
            // Without polling, forces always count as on.
            g_bPollFFState = FALSE;
            g_bLastActuatorsOn = TRUE;
            g_bActuatorsOn = TRUE;
        }
        GetCurrentPlane();
    }
    g_bStartupPending = FALSE;
}

bool HostRuns() {
    return HostIsSituationActive() != 0 && HostIsPaused() == 0;
}

void ReportActuatorChange() {
    if (g_bActuatorsOn == g_bLastActuatorsOn) {
        return;
    }
    if (g_bActuatorsOn) {
        HostShowMessage("Force Feedback : Actuators ON", kActuatorMessageSeconds);
        LogWrite("DLLIdle( ) ==> Actuators ON");
    } else {
        HostShowMessage("Vyro_Haptiwing : Actuators OFF", kActuatorMessageSeconds);
        LogWrite("DLLIdle( ) ==> Actuators OFF");
    }
    g_bLastActuatorsOn = g_bActuatorsOn;
}

// A frame time that is NaN, infinite or negative would stick in the gathered
// poll time (NaN and -inf for good, -100 for about 100 s of frames) and stop
// the poll; such a frame gathers nothing.
bool CountsTowardsThePoll(float frameTime) {
    return std::isfinite(frameTime) && frameTime >= 0.0f;
}

// About once per 1.0 of frame time, and on every frame while the state word
// is still 0 (out of line, as the start-up).
[[gnu::noinline]] void PollForceFeedbackState(float frameTime) {
    if (CountsTowardsThePoll(frameTime)) {
        g_fPollTime += frameTime;
    }
    if (!(g_fPollTime > kPollInterval || g_dwFFState == 0)) {
        return;
    }
    const HRESULT result = g_pJoy->State(&g_dwFFState);
    if (result == E_NOTIMPL) {
        g_bPollFFState = FALSE;
        g_bActuatorsOn = TRUE;
        LogWrite("**** Joy does not support GetForceFeedbackState() !");
    } else if (result == E_FAIL) {
        g_bActuatorsOn = TRUE;
    } else {
        g_bActuatorsOn = ActuatorsCanPlay(g_dwFFState) ? TRUE : FALSE;
        ReportActuatorChange();
    }
    g_fPollTime = 0.0f;
}

void SampleUserAircraft(float elapsed) {
    FlightSample& sample = g_CurSample;
    FlightFlags& flags = g_CurFlags;
    HostGetObjectOrientation(&g_UserAircraft, sample.dOrientation);
    HostGetObjectVerticalSpeed(&g_UserAircraft, &sample.fVerticalSpeed);
    HostIsGearUp(&g_UserAircraft, &flags.bGearUp);
    HostIsGearDown(&g_UserAircraft, &flags.bGearDown);
    HostGetObjectSpeed(&g_UserAircraft, &sample.fAirSpeed);
    HostGetOnGround(&g_UserAircraft, &flags.bAirborne);
    flags.bAirborne = flags.bAirborne == 0 ? 1 : 0;
    flags.nFlapsPosition = GetFlapsPosition();
    // The rates need only the orientation and the elapsed time: derived after
    // the host calls, no double is held across them (on i686 every SSE
    // register is lost in a call).
    const double t = elapsed;
    sample.dRollAccel = (sample.dOrientation[2] - g_PrevSample.dOrientation[2]) / t;
    sample.dPitchAccel = (sample.dOrientation[0] - g_PrevSample.dOrientation[0]) / t;
}

} // namespace

void __cdecl DLLIdle(float fFrameTime) {
    if (g_bSituationReady && g_bStartupPending) {
        StartUp();
    }

    if (!HostRuns()) {
        if (!g_bJoyPaused && JoyConnected()) {
            g_pJoy->PauseAll();
            g_bJoyPaused = TRUE;
        }
        return;
    }
    if (!JoyConnected()) {
        return;
    }

    // The time the rates divide by: nothing carries over from one frame to
    // the next, and adding to +0 makes a frame time of -0 count as +0.
    const float elapsed = 0.0f + fFrameTime;
    if (g_bJoyPaused) {
        g_pJoy->ResumeAll();
        g_bJoyPaused = FALSE;
    }
    if (!JoyConnected()) {
        return;
    }

    if (g_bPollFFState) {
        PollForceFeedbackState(fFrameTime);
    }

    // The expected outcomes below lay the running frame out in one straight
    // line; the other paths jump aside.
    if (__builtin_expect(HostCheckObject(&g_UserAircraft) != 0, 1)) {
        SampleUserAircraft(elapsed);
    } else {
        // The host no longer knows the aircraft: find it again; this frame
        // goes on with the reset records.
        GetCurrentPlane();
    }

    // The mapping drives all thirteen effects; a start-up that could not
    // build them all leaves it out, whatever the actuators say.
    if (__builtin_expect(g_bActuatorsOn == 1 && IsEffectSetComplete(), 1)) {
        ApplyFlightChanges();
        g_PrevFlags = g_CurFlags;
    }
    g_PrevSample = g_CurSample;
}

std::int32_t GetFlapsPosition() {
    std::memset(&g_FlapsMessage, 0, sizeof g_FlapsMessage);
    g_FlapsMessage.dwRequest = FourCC("getd");
    g_FlapsMessage.dwItem = FourCC("flap");
    g_FlapsMessage.dwAnswerType = FourCC("int ");
    HostSendMessage(&g_FlapsMessage);
    return g_FlapsMessage.lAnswer;
}
