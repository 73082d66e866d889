// The DirectInput 8 interface and effect-type GUIDs, with their Windows values.
#include "platform/posix/dinput.h"

namespace {
// The last eight bytes common to the effect-type GUIDs; IID_IDirectInputEffect ends in the same
// ones.
constexpr BYTE kForceFeedbackTail[8] = {0x9A, 0xD0, 0x00, 0xA0, 0xC9, 0xA0, 0x6E, 0x35};
// An array member cannot be initialised from another array, hence the bytes one by one. Being
// constexpr, the GUIDs are constants before any dynamic initialiser runs, so static objects
// elsewhere can use them.
constexpr GUID EffectGuid(DWORD first) {
    return GUID{first,
                0x8E33,
                0x11D0,
                {kForceFeedbackTail[0], kForceFeedbackTail[1], kForceFeedbackTail[2],
                 kForceFeedbackTail[3], kForceFeedbackTail[4], kForceFeedbackTail[5],
                 kForceFeedbackTail[6], kForceFeedbackTail[7]}};
}
// The axis GUIDs share everything but Data1 too, with a different remainder.
constexpr GUID AxisGuid(DWORD first) {
    return GUID{first, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
}
} // namespace

// The fixed COM value; any COM object answers QueryInterface for it.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const IID IID_IDirectInputDevice8A = {
    0x54D41080, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}};
const IID IID_IDirectInputEffect = {
    0xE7E1F7C0, 0x88D2, 0x11D0, {0x9A, 0xD0, 0x00, 0xA0, 0xC9, 0xA0, 0x6E, 0x35}};

// Data1 runs without gaps from 0x13541C20 to 0x13541C2B for the twelve types.
const GUID GUID_ConstantForce = EffectGuid(0x13541C20);
const GUID GUID_RampForce = EffectGuid(0x13541C21);
const GUID GUID_Square = EffectGuid(0x13541C22);
const GUID GUID_Sine = EffectGuid(0x13541C23);
const GUID GUID_Triangle = EffectGuid(0x13541C24);
const GUID GUID_SawtoothUp = EffectGuid(0x13541C25);
const GUID GUID_SawtoothDown = EffectGuid(0x13541C26);
const GUID GUID_Spring = EffectGuid(0x13541C27);
const GUID GUID_Damper = EffectGuid(0x13541C28);
const GUID GUID_Inertia = EffectGuid(0x13541C29);
const GUID GUID_Friction = EffectGuid(0x13541C2A);
const GUID GUID_CustomForce = EffectGuid(0x13541C2B);

// Again consecutive: X, Y and Z end in E0, E1 and E2.
const GUID GUID_XAxis = AxisGuid(0xA36D02E0);
const GUID GUID_YAxis = AxisGuid(0xA36D02E1);
const GUID GUID_ZAxis = AxisGuid(0xA36D02E2);

// Data1 is the number DirectInput gives the property; the rest marks the
// object as a property name.
const GUID DIPROP_FFGAIN_OBJECT = {7, 0, 0, {'D', 'I', 'P', 'R', 'O', 'P', 0, 0}};
// Differs from the gain name only in Data1, 9 against 7, so IsEqualGUID tells them apart at its
// first test.
const GUID DIPROP_AUTOCENTER_OBJECT = {9, 0, 0, {'D', 'I', 'P', 'R', 'O', 'P', 0, 0}};
