// DirectInput 8 as the native build sees it: the types, constants, GUIDs and
// COM interfaces the plug-in and the simulated DirectInput use, with the
// Windows names, field order and method order (every method of each vtable
// is declared, so that one implementation of the interfaces compiles against
// this header and against the system's). Record sizes are the natural sizes
// of this platform; only the 32-bit Windows build has the shipped numbers.
#pragma once

#include "platform/posix/windows_types.h"

// The interface version a caller passes to DirectInput8Create; high byte 8, low byte 0.
#define DIRECTINPUT_VERSION 0x0800

// ---- GUIDs and the COM base -------------------------------------------------

struct GUID {
    // Four fields of 4, 2, 2 and 8 bytes pack to 16 without padding, so the layout does not depend
    // on pointer width.
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using LPGUID = GUID*;
using LPCGUID = const GUID*;
// IID is an alias of GUID, so both macros name the same type; two overloads that differ only in
// REFGUID and REFIID would clash.
#define REFGUID const GUID&
#define REFIID const IID&

// Compares by value, so a copy of a GUID equals its original. The effect-type GUIDs differ from
// one another only in Data1: GUID_Square (0x13541C22) against GUID_Sine (0x13541C23) is settled by
// the first test.
inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) {
            return false;
        }
    }
    return true;
}
// Inline, like the two functions around it, because the header is included by several source files
// and a plain definition would be defined more than once at link time.
inline bool operator==(REFGUID a, REFGUID b) {
    return IsEqualGUID(a, b);
}
inline bool operator!=(REFGUID a, REFGUID b) {
    return !IsEqualGUID(a, b);
}

// These three methods take the first three vtable slots of every interface below, so their order
// is fixed. There is no virtual destructor: an object is given up through Release, never by delete
// on an interface pointer.
struct IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
using LPUNKNOWN = IUnknown*;

extern const IID IID_IUnknown;
extern const IID IID_IDirectInput8A;
extern const IID IID_IDirectInputDevice8A;
extern const IID IID_IDirectInputEffect;

// The effect type decides which record lpvTypeSpecificParams must point to: DICONSTANTFORCE for
// the constant force, DIRAMPFORCE for the ramp, DIPERIODIC from Square to SawtoothDown, and
// DICONDITION from Spring to Friction.
extern const GUID GUID_ConstantForce;
extern const GUID GUID_RampForce;
extern const GUID GUID_Square;
extern const GUID GUID_Sine;
extern const GUID GUID_Triangle;
extern const GUID GUID_SawtoothUp;
extern const GUID GUID_SawtoothDown;
extern const GUID GUID_Spring;
extern const GUID GUID_Damper;
extern const GUID GUID_Inertia;
extern const GUID GUID_Friction;
extern const GUID GUID_CustomForce;
extern const GUID GUID_XAxis;
extern const GUID GUID_YAxis;
extern const GUID GUID_ZAxis;

// Properties. DirectInput names them by small numbers posing as GUID
// references (the receiver compares the address and never reads through
// it); binding a reference to such an address is undefined in C++ and
// trapped by the sanitizers, so natively each name is a GUID object whose
// Data1 is the property's number.
extern const GUID DIPROP_FFGAIN_OBJECT;     // number 7
extern const GUID DIPROP_AUTOCENTER_OBJECT; // number 9
// The macros keep the Windows spelling at the call site, so the same GetProperty and SetProperty
// calls compile against either header.
#define DIPROP_FFGAIN DIPROP_FFGAIN_OBJECT
#define DIPROP_AUTOCENTER DIPROP_AUTOCENTER_OBJECT

// ---- results ----------------------------------------------------------------

#define DI_OK S_OK
// This and the next three codes are positive, so they count as success. A test for equality with
// DI_OK would take them for failures; test the sign, as SUCCEEDED and FAILED do.
#define DI_NOEFFECT S_FALSE
#define DI_DOWNLOADSKIPPED ((HRESULT)0x00000003)
#define DI_EFFECTRESTARTED ((HRESULT)0x00000004)
#define DI_TRUNCATED ((HRESULT)0x00000008)
#define DIERR_GENERIC E_FAIL
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_UNSUPPORTED E_NOTIMPL
// The cast turns a value with the top bit set into a negative HRESULT, which is how failure is
// recognised. That needs HRESULT to be a signed 32-bit type; in a wider one the value would stay
// positive.
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154u)
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110u)
// Codes starting 0x8007 carry a Win32 error number in the low word: 0x15 is 21 (not ready), 0xAA
// is 170 (busy), 0x05 is access denied. DIERR_OTHERAPPHASPRIO therefore has the same value as
// E_ACCESSDENIED.
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015u)
#define DIERR_INPUTLOST ((HRESULT)0x8007001Eu)
#define DIERR_ACQUIRED ((HRESULT)0x800700AAu)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000Cu)
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005u)
#define DIERR_DEVICEFULL ((HRESULT)0x80040201u)
#define DIERR_NOTDOWNLOADED ((HRESULT)0x80040203u)
#define DIERR_NOTEXCLUSIVEACQUIRED ((HRESULT)0x80040205u)
#define DIERR_INCOMPLETEEFFECT ((HRESULT)0x80040206u)
#define DIERR_EFFECTPLAYING ((HRESULT)0x80040208u)
#define DIERR_UNPLUGGED ((HRESULT)0x80040209u)

// ---- constants --------------------------------------------------------------

#define DI_SECONDS 1000000
// Full scale for gains, levels and magnitudes: 5000 is half force. Angles are in hundredths of a
// degree, so 90 degrees is 90 * DI_DEGREES = 9000.
#define DI_FFNOMINALMAX 10000
#define DI_DEGREES 100

// Device classes are plain numbers of which EnumDevices takes one; they are not bits to combine.
#define DI8DEVCLASS_ALL 0
#define DI8DEVCLASS_DEVICE 1
#define DI8DEVCLASS_POINTER 2
#define DI8DEVCLASS_KEYBOARD 3
#define DI8DEVCLASS_GAMECTRL 4

// These are bits: attached devices with force feedback are asked for with 0x00000001 | 0x00000100
// = 0x00000101.
#define DIEDFL_ALLDEVICES 0x00000000
#define DIEDFL_ATTACHEDONLY 0x00000001
#define DIEDFL_FORCEFEEDBACK 0x00000100

// What an enumeration callback returns: zero ends the enumeration early, for example once a
// suitable device is found.
#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1

// A cooperative level joins one of the first two bits with one of the next two: exclusive and
// background give 0x00000009. Force feedback output needs exclusive access.
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DISCL_NOWINKEY 0x00000010

// dwHow tells how dwObj is read: as an offset in the data format, as an object id, or, for
// DIPH_DEVICE, not as an object at all, in which case dwObj is 0.
#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2
#define DIPROPAUTOCENTER_OFF 0
#define DIPROPAUTOCENTER_ON 1

#define DIDFT_ALL 0x00000000
#define DIDFT_RELAXIS 0x00000001
#define DIDFT_ABSAXIS 0x00000002
// The union of the relative and absolute bits, 1 | 2 = 3, so as a filter it matches either kind of
// axis.
#define DIDFT_AXIS 0x00000003
#define DIDFT_FFACTUATOR 0x01000000

// Reported in dwFlags of an object instance. The actuator bit here is 0x00000001, whereas the
// enumeration filter DIDFT_FFACTUATOR is 0x01000000; the two cannot be swapped.
#define DIDOI_FFACTUATOR 0x00000001
#define DIDOI_FFEFFECTTRIGGER 0x00000002

// Byte offsets of the first three 4-byte axes in the joystick state record. They go into rgdwAxes
// when DIEFF_OBJECTOFFSETS is set.
#define DIJOFS_X 0
#define DIJOFS_Y 4
#define DIJOFS_Z 8

// Commands for SendForceFeedbackCommand, sent one per call. A reset also discards the effects held
// by the device, while stopping all leaves them there to be started again.
#define DISFFC_RESET 0x00000001
#define DISFFC_STOPALL 0x00000002
#define DISFFC_PAUSE 0x00000004
#define DISFFC_CONTINUE 0x00000008
#define DISFFC_SETACTUATORSON 0x00000010
#define DISFFC_SETACTUATORSOFF 0x00000020

#define DIGFFS_EMPTY 0x00000001
#define DIGFFS_STOPPED 0x00000002
#define DIGFFS_PAUSED 0x00000004
// From here the states come in on and off pairs with a bit for each side, so a clear "on" bit does
// not by itself mean "off": a device may report neither.
#define DIGFFS_ACTUATORSON 0x00000010
#define DIGFFS_ACTUATORSOFF 0x00000020
#define DIGFFS_POWERON 0x00000040
#define DIGFFS_POWEROFF 0x00000080
#define DIGFFS_SAFETYSWITCHON 0x00000100
#define DIGFFS_SAFETYSWITCHOFF 0x00000200
#define DIGFFS_USERFFSWITCHON 0x00000400
#define DIGFFS_USERFFSWITCHOFF 0x00000800
#define DIGFFS_DEVICELOST 0x80000000u

// The first two flags choose how rgdwAxes is read, the next three how rglDirection is read. An
// effect needs one from each group: offsets with Cartesian directions give 0x00000012.
#define DIEFF_OBJECTIDS 0x00000001
#define DIEFF_OBJECTOFFSETS 0x00000002
#define DIEFF_CARTESIAN 0x00000010
#define DIEFF_POLAR 0x00000020
#define DIEFF_SPHERICAL 0x00000040

// Each bit up to DIEP_STARTDELAY selects a part of DIEFFECT for GetParameters or SetParameters.
// Changing only the force of a running effect takes DIEP_TYPESPECIFICPARAMS alone; unselected
// members are left out of the update.
#define DIEP_DURATION 0x00000001
#define DIEP_SAMPLEPERIOD 0x00000002
#define DIEP_GAIN 0x00000004
#define DIEP_TRIGGERBUTTON 0x00000008
#define DIEP_TRIGGERREPEATINTERVAL 0x00000010
#define DIEP_AXES 0x00000020
#define DIEP_DIRECTION 0x00000040
#define DIEP_ENVELOPE 0x00000080
#define DIEP_TYPESPECIFICPARAMS 0x00000100
#define DIEP_STARTDELAY 0x00000200
// The nine lower bits, without DIEP_STARTDELAY, because the DirectX 5 record ends before
// dwStartDelay. Adding 0x00000200 gives the 0x000003FF below.
#define DIEP_ALLPARAMS_DX5 0x000001FF
#define DIEP_ALLPARAMS 0x000003FF
// These three steer the SetParameters call and select no member, so DIEP_ALLPARAMS does not
// contain them. With DIEP_NORESTART an update that would need a restart fails with
// DIERR_EFFECTPLAYING.
#define DIEP_START 0x20000000
#define DIEP_NORESTART 0x40000000
#define DIEP_NODOWNLOAD 0x80000000u

// Must be stored in dwTriggerButton explicitly for an effect without a trigger: the 0 left by
// clearing the record is a valid object reference, not "none".
#define DIEB_NOTRIGGER 0xFFFFFFFFu

// Flags for the second argument of Start. DIES_NODOWNLOAD has the same bit as DIEP_NODOWNLOAD but
// belongs to a different call.
#define DIES_SOLO 0x00000001
#define DIES_NODOWNLOAD 0x80000000u

#define DIEGES_PLAYING 0x00000001
#define DIEGES_EMULATED 0x00000002

// ---- records ----------------------------------------------------------------

struct DIDEVICEINSTANCEA {
    // The caller sets dwSize to the size of the record before handing it to GetDeviceInfo; this is
    // how the receiver knows which version of the record it may fill.
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[MAX_PATH];
    CHAR tszProductName[MAX_PATH];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};
using LPDIDEVICEINSTANCEA = DIDEVICEINSTANCEA*;
using LPCDIDEVICEINSTANCEA = const DIDEVICEINSTANCEA*;

// Describes one axis, button or other object of a device. dwType can be used as dwObj with
// DIPH_BYID, and dwOfs with DIPH_BYOFFSET.
struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    CHAR tszName[MAX_PATH];
    DWORD dwFFMaxForce;
    DWORD dwFFForceResolution;
    WORD wCollectionNumber;
    WORD wDesignatorIndex;
    WORD wUsagePage;
    WORD wUsage;
    DWORD dwDimension;
    WORD wExponent;
    WORD wReportId;
};
using LPDIDEVICEOBJECTINSTANCEA = DIDEVICEOBJECTINSTANCEA*;
using LPCDIDEVICEOBJECTINSTANCEA = const DIDEVICEOBJECTINSTANCEA*;

struct DIOBJECTDATAFORMAT {
    // A pointer leads this record, so with 4-byte DWORDs it takes 16 bytes in a 32-bit build and
    // 24, with padding, in a 64-bit one. Fill dwObjSize with sizeof, not a number.
    const GUID* pguid;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
};
using LPDIOBJECTDATAFORMAT = DIOBJECTDATAFORMAT*;

struct DIDATAFORMAT {
    // dwSize covers this record, dwObjSize one entry of rgodf, and dwDataSize the state record
    // being described. rgodf has dwNumObjs entries; the two joystick formats defined natively have
    // none and a null pointer, so go by the count before reading it.
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    LPDIOBJECTDATAFORMAT rgodf;
};
using LPDIDATAFORMAT = DIDATAFORMAT*;
using LPCDIDATAFORMAT = const DIDATAFORMAT*;

// The two joystick formats: dwDataSize 80 (DIJOYSTATE) and 272 (DIJOYSTATE2).
extern const DIDATAFORMAT c_dfDIJoystick;
extern const DIDATAFORMAT c_dfDIJoystick2;

// dwSize is the size of the whole property record, dwHeaderSize that of this header alone: 20 and
// 16 for a DIPROPDWORD.
struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
using LPDIPROPHEADER = DIPROPHEADER*;
using LPCDIPROPHEADER = const DIPROPHEADER*;

// The header has to stay first: callers pass &diph, and the receiver gets from that address to
// dwData.
struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};
using LPDIPROPDWORD = DIPROPDWORD*;
using LPCDIPROPDWORD = const DIPROPDWORD*;

// Levels run from 0 to DI_FFNOMINALMAX and times are in microseconds. The attack goes from its
// level to the effect's own magnitude, and the fade from there to the fade level.
struct DIENVELOPE {
    DWORD dwSize;
    DWORD dwAttackLevel;
    DWORD dwAttackTime;
    DWORD dwFadeLevel;
    DWORD dwFadeTime;
};
using LPDIENVELOPE = DIENVELOPE*;
using LPCDIENVELOPE = const DIENVELOPE*;

// cAxes is the length of both rgdwAxes and rglDirection. The pointers refer to the caller's
// storage. With 4-byte DWORDs the record is 56 bytes in a 32-bit build and 80 in a 64-bit one, so
// dwSize must come from sizeof.
struct DIEFFECT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDuration;
    DWORD dwSamplePeriod;
    DWORD dwGain;
    DWORD dwTriggerButton;
    DWORD dwTriggerRepeatInterval;
    DWORD cAxes;
    LPDWORD rgdwAxes;
    LPLONG rglDirection;
    LPDIENVELOPE lpEnvelope;
    // The byte count of what the next pointer refers to. For a condition it may cover one
    // DICONDITION per axis: two axes take 2 * 24 = 48 bytes.
    DWORD cbTypeSpecificParams;
    LPVOID lpvTypeSpecificParams;
    DWORD dwStartDelay;
};
using LPDIEFFECT = DIEFFECT*;
using LPCDIEFFECT = const DIEFFECT*;

// The positive coefficient and saturation act above lOffset, the negative ones below it; within
// lDeadBand on either side of the offset there is no force.
struct DICONDITION {
    LONG lOffset;
    LONG lPositiveCoefficient;
    LONG lNegativeCoefficient;
    DWORD dwPositiveSaturation;
    DWORD dwNegativeSaturation;
    LONG lDeadBand;
};
using LPDICONDITION = DICONDITION*;

// Signed: a negative magnitude pushes against the effect's direction.
struct DICONSTANTFORCE {
    LONG lMagnitude;
};
using LPDICONSTANTFORCE = DICONSTANTFORCE*;

struct DIRAMPFORCE {
    LONG lStart;
    LONG lEnd;
};
using LPDIRAMPFORCE = DIRAMPFORCE*;

// The magnitude is unsigned, so a wave is inverted through its phase, 18000 being half a cycle.
// lOffset shifts the whole wave, and dwPeriod is in microseconds: 50 Hz is 20000.
struct DIPERIODIC {
    DWORD dwMagnitude;
    LONG lOffset;
    DWORD dwPhase;
    DWORD dwPeriod;
};
using LPDIPERIODIC = DIPERIODIC*;

// Records of methods nobody here calls: named, never defined.
struct DIDEVCAPS;
using LPDIDEVCAPS = DIDEVCAPS*;
// An incomplete type is enough for the pointer parameters below; sizeof or member access on it
// would not compile.
struct DIDEVICEOBJECTDATA;
using LPDIDEVICEOBJECTDATA = DIDEVICEOBJECTDATA*;
using LPCDIDEVICEOBJECTDATA = const DIDEVICEOBJECTDATA*;
struct DIEFFECTINFOA;
using LPDIEFFECTINFOA = DIEFFECTINFOA*;
using LPCDIEFFECTINFOA = const DIEFFECTINFOA*;
struct DIEFFESCAPE;
using LPDIEFFESCAPE = DIEFFESCAPE*;
struct DIFILEEFFECT;
using LPDIFILEEFFECT = DIFILEEFFECT*;
using LPCDIFILEEFFECT = const DIFILEEFFECT*;
struct DIACTIONFORMATA;
using LPDIACTIONFORMATA = DIACTIONFORMATA*;
struct DIDEVICEIMAGEINFOHEADERA;
using LPDIDEVICEIMAGEINFOHEADERA = DIDEVICEIMAGEINFOHEADERA*;
struct DICONFIGUREDEVICESPARAMSA;
using LPDICONFIGUREDEVICESPARAMSA = DICONFIGUREDEVICESPARAMSA*;

// ---- interfaces -------------------------------------------------------------

struct IDirectInputEffect;
// Declared ahead because the callback types and the interfaces name each other's pointers before
// the definitions appear.
struct IDirectInputDevice8A;
struct IDirectInput8A;
using LPDIRECTINPUTEFFECT = IDirectInputEffect*;
using LPDIRECTINPUTDEVICE8A = IDirectInputDevice8A*;
using LPDIRECTINPUT8A = IDirectInput8A*;
using LPDIRECTINPUT8 = IDirectInput8A*;
using LPDIRECTINPUTDEVICE8 = IDirectInputDevice8A*;

// The last argument of each callback is the pvRef given to the enumerating call, passed through
// unchanged; it is the caller's way to reach its own state.
typedef BOOL(CALLBACK* LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA, LPVOID);
typedef BOOL(CALLBACK* LPDIENUMDEVICEOBJECTSCALLBACKA)(LPCDIDEVICEOBJECTINSTANCEA, LPVOID);
typedef BOOL(CALLBACK* LPDIENUMEFFECTSCALLBACKA)(LPCDIEFFECTINFOA, LPVOID);
typedef BOOL(CALLBACK* LPDIENUMCREATEDEFFECTOBJECTSCALLBACK)(LPDIRECTINPUTEFFECT, LPVOID);
typedef BOOL(CALLBACK* LPDIENUMEFFECTSINFILECALLBACK)(LPCDIFILEEFFECT, LPVOID);
typedef BOOL(CALLBACK* LPDIENUMDEVICESBYSEMANTICSCBA)(LPCDIDEVICEINSTANCEA, LPDIRECTINPUTDEVICE8A,
                                                      DWORD, DWORD, LPVOID);
typedef BOOL(CALLBACK* LPDICONFIGUREDEVICESCALLBACK)(LPUNKNOWN, LPVOID);

// An effect comes from CreateEffect on a device. The order of the methods is the vtable order and
// must not change.
struct IDirectInputEffect : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD, REFGUID) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEffectGuid(LPGUID) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetParameters(LPDIEFFECT, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetParameters(LPCDIEFFECT, DWORD) = 0;
    // The first argument is the number of repetitions, the second takes DIES_ flags. Start
    // downloads the effect if needed, unless DIES_NODOWNLOAD is given.
    virtual HRESULT STDMETHODCALLTYPE Start(DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEffectStatus(LPDWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Download() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unload() = 0;
    virtual HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE) = 0;
};

// The data format and cooperative level are set before Acquire, and both calls are refused while
// the device is acquired. The method order is the vtable order.
struct IDirectInputDevice8A : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCapabilities(LPDIDEVCAPS lpDIDevCaps) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback,
                                                  LPVOID pvRef, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperty(REFGUID rguidProp, LPDIPROPHEADER pdiph) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) = 0;
    // Acquiring a device that is already acquired returns S_FALSE, which is a success code.
    virtual HRESULT STDMETHODCALLTYPE Acquire() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unacquire() = 0;
    // cbData has to match dwDataSize of the format set before: 80 or 272 for the joystick formats.
    virtual HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD cbData, LPVOID lpvData) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA rgdod,
                                                    LPDWORD pdwInOut, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT lpdf) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE hEvent) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA pdidoi, DWORD dwObj,
                                                    DWORD dwHow) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceInfo(LPDIDEVICEINSTANCEA pdidi) = 0;
    virtual HRESULT STDMETHODCALLTYPE RunControlPanel(HWND hwndOwner, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE hinst, DWORD dwVersion,
                                                 REFGUID rguid) = 0;
    // lpeff may be null, in which case the parameters are supplied later through SetParameters.
    // The caller owns the returned reference and ends it with Release.
    virtual HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID rguid, LPCDIEFFECT lpeff,
                                                   LPDIRECTINPUTEFFECT* ppdeff,
                                                   LPUNKNOWN punkOuter) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA lpCallback, LPVOID pvRef,
                                                  DWORD dwEffType) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEffectInfo(LPDIEFFECTINFOA pdei, REFGUID rguid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD pdwOut) = 0;
    virtual HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(
        LPDIENUMCREATEDEFFECTOBJECTSCALLBACK lpCallback, LPVOID pvRef, DWORD fl) = 0;
    virtual HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE pesc) = 0;
    virtual HRESULT STDMETHODCALLTYPE Poll() = 0;
    virtual HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD cbObjectData,
                                                     LPCDIDEVICEOBJECTDATA rgdod, LPDWORD pdwInOut,
                                                     DWORD fl) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR lpszFileName,
                                                        LPDIENUMEFFECTSINFILECALLBACK pec,
                                                        LPVOID pvRef, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR lpszFileName, DWORD dwEntries,
                                                        LPDIFILEEFFECT rgDiFileEft,
                                                        DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName,
                                                     DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName,
                                                   DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    GetImageInfo(LPDIDEVICEIMAGEINFOHEADERA lpdiDevImageInfoHeader) = 0;
};

// The root interface: enumerate devices, then pass the chosen guidInstance to CreateDevice.
struct IDirectInput8A : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid,
                                                   LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                                   LPUNKNOWN pUnkOuter) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumDevices(DWORD dwDevType,
                                                  LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                                                  DWORD dwFlags) = 0;
    // A device that is not attached gives S_FALSE, so a mere success test cannot tell it from an
    // attached one.
    virtual HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) = 0;
    virtual HRESULT STDMETHODCALLTYPE RunControlPanel(HWND hwndOwner, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE hinst, DWORD dwVersion) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindDevice(REFGUID rguid, LPCSTR pszName,
                                                 LPGUID pguidInstance) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(
        LPCSTR ptszUserName, LPDIACTIONFORMATA lpdiActionFormat,
        LPDIENUMDEVICESBYSEMANTICSCBA lpCallback, LPVOID pvRef, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK lpdiCallback,
                                                       LPDICONFIGUREDEVICESPARAMSA lpdiCDParams,
                                                       DWORD dwFlags, LPVOID pvRefData) = 0;
};

// Natively given by the simulated DirectInput.
extern "C" HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf,
                                             LPVOID* ppvOut, LPUNKNOWN punkOuter);
