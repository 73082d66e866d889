/* A smoke check of the guest: finds the first force-feedback joystick through
 * the system's DirectInput 8, takes it as the plug-in does, plays one constant
 * force on X and prints every result. It proves the image, the bus backend and
 * the virtual stick before the real plug-in flies. Exit status 0 when a
 * force-feedback device was found and the effect started.
 *
 *   dinput_probe.exe [--wait] */
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

/* Null until on_device succeeds; main's retry loop and its later checks test this pointer, not a
   result code. */
static LPDIRECTINPUTDEVICE8A g_device;
static LPDIRECTINPUT8A g_input;

/* A failed creation returns DIENUM_CONTINUE, so the next listed joystick gets its turn. The first
   success stops the enumeration, which keeps g_device from being overwritten by a second device
   whose predecessor would then never be released. */
static BOOL CALLBACK on_device(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
    (void)context;
    HRESULT hr = IDirectInput8_CreateDevice(g_input, &instance->guidInstance, &g_device, NULL);
    printf("CreateDevice %s 0x%08lX\n", instance->tszProductName, (unsigned long)hr);
    return FAILED(hr) ? DIENUM_CONTINUE : DIENUM_STOP;
}

/* The context must point to at least MAX_PATH chars, since that is the bound given to the copy.
   The caller recognises a found device by the name no longer being empty. */
static BOOL CALLBACK on_device_seen(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
    lstrcpynA((char*)context, instance->tszProductName, MAX_PATH);
    return DIENUM_STOP;
}

/* --wait: only waits until a force-feedback joystick is listed, up to a minute,
 * touching no device, so that what follows finds it at once. */
static int wait_for_device(void) {
    char name[MAX_PATH] = "";
    /* Counts tenths of a second, and the step of 2 matches the Sleep(200) below; change both
       together. Values 0 to 600 give 301 listings, and a find at tenths 34 prints 3.4 s. The time
       spent enumerating is not counted. */
    for (int tenths = 0; tenths <= 600; tenths += 2) {
        IDirectInput8_EnumDevices(g_input, DI8DEVCLASS_GAMECTRL, on_device_seen, name,
                                  DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK);
        if (name[0]) {
            printf("found %s after %d.%d s\n", name, tenths / 10, tenths % 10);
            return 0;
        }
        Sleep(200);
    }
    printf("no force-feedback device within 60 s\n");
    return 1;
}

static void report(const char* what, HRESULT hr) {
    printf("%s 0x%08lX\n", what, (unsigned long)hr);
}

int main(int argc, char** argv) {
    /* An argument other than --wait is ignored and the full check runs. */
    const int only_wait = argc > 1 && strcmp(argv[1], "--wait") == 0;
    /* SetCooperativeLevel needs a top-level window of this process, so the window is made first
       and destroyed only after the device is released. */
    HWND window = CreateWindowA("STATIC", "Haptiwing probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                64, 64, NULL, NULL, GetModuleHandleA(NULL), NULL);
    SetForegroundWindow(window);
    report("DirectInput8Create", DirectInput8Create(GetModuleHandleA(NULL), DIRECTINPUT_VERSION,
                                                    &IID_IDirectInput8A, (void**)&g_input, NULL));
    /* The static pointer starts null, so a null here means there is no interface to enumerate
       with. */
    if (!g_input) {
        return 1;
    }
    if (only_wait) {
        return wait_for_device();
    }
    /* The bus adds the device a moment after the session starts. */
    for (int attempt = 0; attempt < 40 && !g_device; ++attempt) {
        /* Up to 40 attempts with 250 ms between them allow about 10 s for the device to appear. */
        IDirectInput8_EnumDevices(g_input, DI8DEVCLASS_GAMECTRL, on_device, NULL,
                                  DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK);
        if (!g_device) {
            Sleep(250);
        }
    }
    if (!g_device) {
        printf("no force-feedback device\n");
        return 1;
    }
    /* The data format and the cooperative level must both be set before Acquire. Force feedback
       needs exclusive access, and background access keeps the device when the window loses the
       focus. */
    report("SetDataFormat", IDirectInputDevice8_SetDataFormat(g_device, &c_dfDIJoystick));
    report("SetCooperativeLevel", IDirectInputDevice8_SetCooperativeLevel(
                                      g_device, window, DISCL_EXCLUSIVE | DISCL_BACKGROUND));
    /* Device gain runs from 0 to 10000, so 8000 is 80 percent. With DIPH_DEVICE the object field
       has to be 0. */
    DIPROPDWORD property = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 8000};
    report("SetProperty(FFGAIN)",
           IDirectInputDevice8_SetProperty(g_device, DIPROP_FFGAIN, &property.diph));
    DIPROPDWORD autocenter = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE},
                              DIPROPAUTOCENTER_OFF};
    report("SetProperty(AUTOCENTER)",
           IDirectInputDevice8_SetProperty(g_device, DIPROP_AUTOCENTER, &autocenter.diph));
    report("Acquire", IDirectInputDevice8_Acquire(g_device));
    /* Starts at 0 so that a failed query still prints a defined value. */
    DWORD state = 0;
    HRESULT hr = IDirectInputDevice8_GetForceFeedbackState(g_device, &state);
    printf("GetForceFeedbackState 0x%08lX state 0x%08lX\n", (unsigned long)hr,
           (unsigned long)state);
    report("SendForceFeedbackCommand(PAUSE)",
           IDirectInputDevice8_SendForceFeedbackCommand(g_device, DISFFC_PAUSE));
    report("SendForceFeedbackCommand(CONTINUE)",
           IDirectInputDevice8_SendForceFeedbackCommand(g_device, DISFFC_CONTINUE));

    /* The effect holds pointers to these locals, so they must stay in scope until CreateEffect has
       returned. */
    DWORD axes[1] = {DIJOFS_X};
    LONG direction[1] = {0};
    /* Half of the nominal 10000. The effect's own gain is full, so with the device gain of 8000
       the request comes to 5000 * 0.8 = 4000. */
    DICONSTANTFORCE constant = {5000};
    /* Only dwSize is given; the other members become zero, which means no envelope and no start
       delay unless set below. */
    DIEFFECT effect = {sizeof(DIEFFECT)};
    effect.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
    /* The force has no end of its own, so it lasts until the Stop below. */
    effect.dwDuration = INFINITE;
    effect.dwGain = DI_FFNOMINALMAX;
    effect.dwTriggerButton = DIEB_NOTRIGGER;
    effect.cAxes = 1;
    effect.rgdwAxes = axes;
    effect.rglDirection = direction;
    effect.cbTypeSpecificParams = sizeof constant;
    effect.lpvTypeSpecificParams = &constant;
    LPDIRECTINPUTEFFECT created = NULL;
    report("CreateEffect(constant)", IDirectInputDevice8_CreateEffect(g_device, &GUID_ConstantForce,
                                                                      &effect, &created, NULL));
    /* Without an effect the result is E_FAIL, which also makes the exit status 1. */
    HRESULT started = created ? IDirectInputEffect_Start(created, 1, 0) : E_FAIL;
    report("Start", started);
    hr = IDirectInputDevice8_GetForceFeedbackState(g_device, &state);
    printf("GetForceFeedbackState 0x%08lX state 0x%08lX\n", (unsigned long)hr,
           (unsigned long)state);
    Sleep(200);
    /* Released from the inside out: the effect, then its device, then the DirectInput object. */
    if (created) {
        report("Stop", IDirectInputEffect_Stop(created));
        IDirectInputEffect_Release(created);
    }
    IDirectInputDevice8_Unacquire(g_device);
    IDirectInputDevice8_Release(g_device);
    IDirectInput8_Release(g_input);
    DestroyWindow(window);
    return SUCCEEDED(started) ? 0 : 1;
}
