// The force-feedback joystick: DirectInput 8 and the first attached game
// controller with force feedback, taken for exclusive background use with
// auto-centring off, and the device-wide operations the plug-in needs.
#pragma once

#include "platform/win32.h"

// The DirectInput object and the opened joystick of the one CForceJoy; both
// null outside its lifetime. The counter of actuated axes is not reset between
// connections and is held at 2 when a device has more.
extern IDirectInput8A* g_pDI;
extern IDirectInputDevice8A* g_pDevice;
extern DWORD g_dwNumForceFeedbackAxis;

class CForceJoy {
public:
    CForceJoy();
    // Disconnects, then releases the device before DirectInput.
    virtual ~CForceJoy();

    CForceJoy(const CForceJoy&) = delete;
    CForceJoy& operator=(const CForceJoy&) = delete;

    // Opens DirectInput 8 on the host executable's module; E_FAIL when it is
    // already open.
    HRESULT InitDXInput();
    // Opens, sets up and acquires the first force-feedback controller that can
    // be created. Needs InitDXInput to have succeeded. useJoystickState 1
    // selects the DIJOYSTATE2 data format, any other value DIJOYSTATE.
    HRESULT ConnectJoy(HWND hWnd, DWORD useJoystickState);
    HRESULT DisconnectJoy();

    // Device-wide operations: E_FAIL without a device call while not connected.
    HRESULT PauseAll();
    HRESULT ResumeAll();
    HRESULT Reset();
    // Receives the device's DIGFFS_ flags; the device's result is passed back
    // untouched (E_NOTIMPL: the device cannot tell).
    HRESULT State(DWORD* pdwState);
    HRESULT SetUserGain(DWORD gain);

    // Acquires the device; does not look at m_bConnected.
    HRESULT Acquire();

    // The opened device (borrowed); null before one was found.
    IDirectInputDevice8A* GetDevice() const;
    // The device's product name, always terminated within its field; empty
    // until ConnectJoy read the device information.
    const char* GetProductName() const;

    // Releases the device, then DirectInput; does not unacquire.
    void ReleaseDXInput();

    DIDEVICEINSTANCEA m_DevInst;
    BOOL m_bConnected;
};

// The plug-in's joystick, from DLLInit to DLLKill; null outside.
extern CForceJoy* g_pJoy;
