// The force-feedback joystick on DirectInput 8.
#include "device/force_joy.h"

#include "device/device_watch.h"
#include "support/log_file.h"
#include "support/log_lines.h"

#include <cstring>

IDirectInput8A* g_pDI = nullptr;
IDirectInputDevice8A* g_pDevice = nullptr;
DWORD g_dwNumForceFeedbackAxis = 0;
CForceJoy* g_pJoy = nullptr;

namespace {

constexpr DWORD kEnumFlags = DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK;
// DirectInput plays force feedback only for a device held exclusively; background access keeps it
// acquired when the window is not in front.
constexpr DWORD kCooperativeLevel = DISCL_EXCLUSIVE | DISCL_BACKGROUND;
constexpr DWORD kMaxForceFeedbackAxes = 2;

// Opens the first enumerated device that DirectInput can create; the others
// are never opened. Needs g_pDI.
BOOL CALLBACK EnumJoyCallback(LPCDIDEVICEINSTANCEA instance, LPVOID /*context*/) {
    if (FAILED(g_pDI->CreateDevice(instance->guidInstance, &g_pDevice, nullptr))) {
        // ConnectJoy takes a null pointer after the enumeration to mean that no device was opened.
        g_pDevice = nullptr;
        return DIENUM_CONTINUE;
    }
    return DIENUM_STOP;
}

// Counts the axes that carry a force-feedback actuator into the DWORD that
// the context points to.
BOOL CALLBACK CountFFAxisCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context) {
    if ((object->dwFlags & DIDOI_FFACTUATOR) != 0) {
        ++*static_cast<DWORD*>(context);
    }
    // Goes on after every object, because the count needs all axes.
    return DIENUM_CONTINUE;
}

// Builds the record that SetProperty expects for a single number. DIPH_DEVICE with object 0
// addresses the device as a whole, not one axis or button.
DIPROPDWORD DeviceDwordProperty(DWORD value) {
    DIPROPDWORD property;
    property.diph.dwSize = sizeof(DIPROPDWORD);
    property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    property.diph.dwObj = 0;
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = value;
    return property;
}

// A device may hand back names that fill their fields without a terminator:
// every later use of the record reads them as C strings.
void TerminateNames(DIDEVICEINSTANCEA& instance) {
    instance.tszInstanceName[sizeof instance.tszInstanceName - 1] = '\0';
    instance.tszProductName[sizeof instance.tszProductName - 1] = '\0';
}

} // namespace

// Sets the shared pointers to null without releasing anything, so no second CForceJoy may be
// constructed while one is in use.
CForceJoy::CForceJoy() : m_bConnected(FALSE) {
    g_pDI = nullptr;
    g_pDevice = nullptr;
    std::memset(&m_DevInst, 0, sizeof m_DevInst);
    // DirectInput reads dwSize to learn which version of the record it is given; GetDeviceInfo in
    // ConnectJoy depends on it.
    m_DevInst.dwSize = sizeof(DIDEVICEINSTANCEA);
}

CForceJoy::~CForceJoy() {
    DisconnectJoy();
    ReleaseDXInput();
}

HRESULT CForceJoy::InitDXInput() {
    if (g_pDI != nullptr) {
        return E_FAIL;
    }
    void* directInput = nullptr;
    const HRESULT result = DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                              IID_IDirectInput8A, &directInput, nullptr);
    // g_pDI is set only on success, so after a failure InitDXInput can be tried again.
    if (SUCCEEDED(result)) {
        g_pDI = static_cast<IDirectInput8A*>(directInput);
    }
    return LogIfFailed(result, "***** CForceJoy::InitDXInput(); FAILED");
}

HRESULT CForceJoy::ConnectJoy(HWND hWnd, DWORD useJoystickState) {
    const DIDATAFORMAT* format = useJoystickState == 1 ? &c_dfDIJoystick2 : &c_dfDIJoystick;
    // Tested before g_pDevice is cleared below, so a second call cannot lose the device in use.
    if (m_bConnected) {
        return E_FAIL;
    }

    g_pDevice = nullptr;
    HRESULT result = g_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoyCallback, nullptr, kEnumFlags);
    if (FAILED(result)) {
        LogWrite("***** CForceJoy::ConnectJoy(), g_pDevice->EnumDevices() FAILED");
        return result;
    }
    // EnumDevices also succeeds when nothing matched, so its result alone does not show that a
    // device was found.
    if (g_pDevice == nullptr) {
        LogWrite("***** NO FF Device found !");
        return E_FAIL;
    }

    // Data format, cooperative level and auto-centring are all set before Acquire, because
    // DirectInput refuses to change them on an acquired device.
    result = g_pDevice->SetDataFormat(format);
    if (FAILED(result)) {
        LogWrite("***** CForceJoy::ConnectJoy(), g_pDevice->SetDataFormat() FAILED");
        return result;
    }
    result = g_pDevice->SetCooperativeLevel(hWnd, kCooperativeLevel);
    if (FAILED(result)) {
        LogWrite("***** CForceJoy::ConnectJoy(), g_pDevice->SetCooperativeLevel() FAILED");
        return result;
    }
    const DIPROPDWORD autoCenter = DeviceDwordProperty(DIPROPAUTOCENTER_OFF);
    result = g_pDevice->SetProperty(DIPROP_AUTOCENTER, &autoCenter.diph);
    if (FAILED(result)) {
        LogWrite("***** CForceJoy::ConnectJoy(), g_pDevice->SetProperty() FAILED");
        return result;
    }
    result = g_pDevice->EnumObjects(CountFFAxisCallback, &g_dwNumForceFeedbackAxis, DIDFT_AXIS);
    if (FAILED(result)) {
        LogWrite("***** CForceJoy::ConnectJoy(), g_pDevice->EnumObjects() FAILED");
        return result;
    }

    g_pDevice->GetDeviceInfo(&m_DevInst);
    TerminateNames(m_DevInst);

    // Three actuated axes are held at 2. A count below 2 is only logged, and the connection goes
    // on.
    if (g_dwNumForceFeedbackAxis > kMaxForceFeedbackAxes) {
        g_dwNumForceFeedbackAxis = kMaxForceFeedbackAxes;
    }
    if (g_dwNumForceFeedbackAxis < kMaxForceFeedbackAxes) {
        LogWrite(kLogFewerThanTwoAxes);
    }

    result = Acquire();
    if (FAILED(result)) {
        LogWrite("***** CForceJoy::ConnectJoy(), g_pDevice->Acquire() FAILED");
        return result;
    }
    // Set last: after any earlier return it is still FALSE, and the device-wide operations refuse
    // even though g_pDevice may already be set.
    m_bConnected = TRUE;
    return result;
}

// Gives up the acquisition but keeps the device open; ReleaseDXInput is what lets go of it.
HRESULT CForceJoy::DisconnectJoy() {
    if (!m_bConnected || g_pDevice == nullptr) {
        m_bConnected = FALSE;
        return E_FAIL;
    }
    const HRESULT result = g_pDevice->Unacquire();
    // Cleared even if Unacquire failed, so a second call returns E_FAIL without reaching the
    // device.
    m_bConnected = FALSE;
    return LogIfFailed(result, "***** CForceJoy::DisconnectJoy( ) FAILED");
}

// Acts on all effects of the device at once, as ResumeAll does, and leaves the m_bPlaying flag of
// each CJoyEffect as it was.
HRESULT CForceJoy::PauseAll() {
    if (!m_bConnected || g_pDevice == nullptr) {
        return E_FAIL;
    }
    return LogIfFailed(g_pDevice->SendForceFeedbackCommand(DISFFC_PAUSE),
                       "***** CForceJoy::PauseAll( ); FAILED");
}

HRESULT CForceJoy::ResumeAll() {
    if (!m_bConnected || g_pDevice == nullptr) {
        return E_FAIL;
    }
    return LogIfFailed(g_pDevice->SendForceFeedbackCommand(DISFFC_CONTINUE),
                       "***** CForceJoy::ResumeAll( ); FAILED");
}

// DISFFC_RESET stops playback and removes the downloaded effects from the device. The CJoyEffect
// objects are not told, so their flags still show the state before the reset.
HRESULT CForceJoy::Reset() {
    if (!m_bConnected || g_pDevice == nullptr) {
        return E_FAIL;
    }
    return LogIfFailed(g_pDevice->SendForceFeedbackCommand(DISFFC_RESET),
                       "***** CForceJoy::Reset( ); FAILED");
}

HRESULT CForceJoy::State(DWORD* pdwState) {
    if (!m_bConnected || g_pDevice == nullptr) {
        return E_FAIL;
    }
    const HRESULT result = g_pDevice->GetForceFeedbackState(pdwState);
    if (g_pDeviceWatch != nullptr) {
        // The state word is read after a failure too, so the caller must pass a valid pointer to
        // an initialised DWORD. The watch hears nothing when the call was refused above.
        g_pDeviceWatch->stateRead(result, *pdwState);
    }
    // E_FAIL is the device's ordinary "no state now"; the caller tells it
    // apart from E_NOTIMPL and the other failures.
    if (FAILED(result) && result != E_FAIL) {
        LogWrite("***** CForceJoy::State( ); FAILED");
    }
    return result;
}

// The gain uses DirectInput's scale of 0 to 10000, so 5000 asks for half strength.
HRESULT CForceJoy::SetUserGain(DWORD gain) {
    if (!m_bConnected || g_pDevice == nullptr) {
        return E_FAIL;
    }
    const DIPROPDWORD property = DeviceDwordProperty(gain);
    return LogIfFailed(g_pDevice->SetProperty(DIPROP_FFGAIN, &property.diph),
                       "***** CForceJoy::SetUserGain() FAILED");
}

// ConnectJoy calls this before it sets m_bConnected, so testing that flag here would make every
// connection fail.
HRESULT CForceJoy::Acquire() {
    if (g_pDevice == nullptr) {
        LogWrite("***** CForceJoy::Acquire( ); FAILED");
        return E_FAIL;
    }
    return LogIfFailed(g_pDevice->Acquire(), "***** CForceJoy::Acquire( ); FAILED");
}

IDirectInputDevice8A* CForceJoy::GetDevice() const {
    return g_pDevice;
}

// The pointer leads into m_DevInst, so it is valid only as long as this object.
const char* CForceJoy::GetProductName() const {
    return m_DevInst.tszProductName;
}

// Both pointers become null, so the destructor can call this again after an explicit call.
// m_bConnected is not changed; the device-wide operations refuse afterwards because they test
// g_pDevice as well.
void CForceJoy::ReleaseDXInput() {
    if (g_pDevice != nullptr) {
        g_pDevice->Release();
        g_pDevice = nullptr;
    }
    if (g_pDI != nullptr) {
        g_pDI->Release();
        g_pDI = nullptr;
    }
}
