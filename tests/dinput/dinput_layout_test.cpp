// The DirectInput names the plug-in uses, with the values DirectInput gives
// them. In the windows build they come from the system headers, so the same
// table there checks the native declarations' numbers too.
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace {

// Both numbers are held as unsigned 32-bit values so that flags and signed result codes can share
// one table. DIERR_INPUTLOST, for instance, is negative as an HRESULT and becomes 0x8007001E here.
struct NamedValue {
    const char* name;
    std::uint32_t actual;
    std::uint32_t expected;
};

// GoogleTest uses this to print the parameter, so a failing case shows the constant's name rather
// than the raw bytes of the record. It has to stay in the namespace of NamedValue to be found.
std::ostream& operator<<(std::ostream& out, const NamedValue& v) {
    return out << v.name;
}

// The name is turned into text before the preprocessor expands it, while the cast takes its
// expanded value. VALUE(DI_SECONDS, 1000000) therefore gives the text "DI_SECONDS", the header's
// number and the expected 1000000.
#define VALUE(name, expected)                                                                      \
    NamedValue {                                                                                   \
#name, static_cast < std::uint32_t>(name), expected                                        \
    }

class DirectInputConstant : public ::testing::TestWithParam<NamedValue> {};

TEST_P(DirectInputConstant, HasDirectInputsValue) {
    EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// Some names share a number, such as E_FAIL and DIERR_GENERIC with 0x80004005, so equal values in
// the table are no mistake. DIEP_ALLPARAMS is the union of the ten flags from DIEP_DURATION to
// DIEP_STARTDELAY: 0x1 + 0x2 + 0x4 and so on up to 0x200 make 0x3FF. No name generator is given,
// so a case is numbered by its position and moves when a row is inserted before it.
INSTANTIATE_TEST_SUITE_P(
    Names, DirectInputConstant,
    ::testing::Values(
        VALUE(DIRECTINPUT_VERSION, 0x0800), VALUE(DI8DEVCLASS_GAMECTRL, 4),
        VALUE(DIEDFL_ATTACHEDONLY, 0x1), VALUE(DIEDFL_FORCEFEEDBACK, 0x100), VALUE(DIENUM_STOP, 0),
        VALUE(DIENUM_CONTINUE, 1), VALUE(DISCL_EXCLUSIVE, 0x1), VALUE(DISCL_NONEXCLUSIVE, 0x2),
        VALUE(DISCL_FOREGROUND, 0x4), VALUE(DISCL_BACKGROUND, 0x8), VALUE(DIPH_DEVICE, 0),
        VALUE(DIPROPAUTOCENTER_OFF, 0), VALUE(DIPROPAUTOCENTER_ON, 1), VALUE(DIDFT_AXIS, 3),
        VALUE(DIDFT_ABSAXIS, 2), VALUE(DIDFT_FFACTUATOR, 0x01000000), VALUE(DIDOI_FFACTUATOR, 0x1),
        VALUE(DIJOFS_X, 0), VALUE(DIJOFS_Y, 4), VALUE(DISFFC_RESET, 0x1),
        VALUE(DISFFC_STOPALL, 0x2), VALUE(DISFFC_PAUSE, 0x4), VALUE(DISFFC_CONTINUE, 0x8),
        VALUE(DISFFC_SETACTUATORSON, 0x10), VALUE(DISFFC_SETACTUATORSOFF, 0x20),
        VALUE(DIGFFS_EMPTY, 0x1), VALUE(DIGFFS_STOPPED, 0x2), VALUE(DIGFFS_PAUSED, 0x4),
        VALUE(DIGFFS_ACTUATORSON, 0x10), VALUE(DIGFFS_ACTUATORSOFF, 0x20),
        VALUE(DIGFFS_POWERON, 0x40), VALUE(DIGFFS_POWEROFF, 0x80),
        VALUE(DIGFFS_SAFETYSWITCHON, 0x100), VALUE(DIGFFS_SAFETYSWITCHOFF, 0x200),
        VALUE(DIGFFS_USERFFSWITCHON, 0x400), VALUE(DIGFFS_USERFFSWITCHOFF, 0x800),
        VALUE(DIGFFS_DEVICELOST, 0x80000000u), VALUE(DIEFF_OBJECTIDS, 0x1),
        VALUE(DIEFF_OBJECTOFFSETS, 0x2), VALUE(DIEFF_CARTESIAN, 0x10), VALUE(DIEFF_POLAR, 0x20),
        VALUE(DIEFF_SPHERICAL, 0x40), VALUE(DIEP_DURATION, 0x1), VALUE(DIEP_SAMPLEPERIOD, 0x2),
        VALUE(DIEP_GAIN, 0x4), VALUE(DIEP_TRIGGERBUTTON, 0x8),
        VALUE(DIEP_TRIGGERREPEATINTERVAL, 0x10), VALUE(DIEP_AXES, 0x20),
        VALUE(DIEP_DIRECTION, 0x40), VALUE(DIEP_ENVELOPE, 0x80),
        VALUE(DIEP_TYPESPECIFICPARAMS, 0x100), VALUE(DIEP_STARTDELAY, 0x200),
        VALUE(DIEP_ALLPARAMS, 0x3FF), VALUE(DIEP_START, 0x20000000),
        VALUE(DIEP_NORESTART, 0x40000000), VALUE(DIEP_NODOWNLOAD, 0x80000000u),
        VALUE(DIEB_NOTRIGGER, 0xFFFFFFFFu), VALUE(DIES_SOLO, 0x1), VALUE(DIEGES_PLAYING, 0x1),
        VALUE(DI_SECONDS, 1000000), VALUE(DI_FFNOMINALMAX, 10000), VALUE(DI_DEGREES, 100),
        VALUE(INFINITE, 0xFFFFFFFFu), VALUE(DI_OK, 0), VALUE(DI_NOEFFECT, 1),
        VALUE(DI_DOWNLOADSKIPPED, 3), VALUE(DI_EFFECTRESTARTED, 4), VALUE(DI_TRUNCATED, 8),
        VALUE(DIERR_UNSUPPORTED, 0x80004001u), VALUE(DIERR_GENERIC, 0x80004005u),
        VALUE(DIERR_INVALIDPARAM, 0x80070057u), VALUE(DIERR_NOINTERFACE, 0x80004002u),
        VALUE(DIERR_OUTOFMEMORY, 0x8007000Eu), VALUE(DIERR_DEVICENOTREG, 0x80040154u),
        VALUE(DIERR_NOAGGREGATION, 0x80040110u), VALUE(DIERR_NOTINITIALIZED, 0x80070015u),
        VALUE(DIERR_INPUTLOST, 0x8007001Eu), VALUE(DIERR_ACQUIRED, 0x800700AAu),
        VALUE(DIERR_NOTACQUIRED, 0x8007000Cu), VALUE(DIERR_OTHERAPPHASPRIO, 0x80070005u),
        VALUE(DIERR_DEVICEFULL, 0x80040201u), VALUE(DIERR_NOTDOWNLOADED, 0x80040203u),
        VALUE(DIERR_NOTEXCLUSIVEACQUIRED, 0x80040205u), VALUE(DIERR_INCOMPLETEEFFECT, 0x80040206u),
        VALUE(DIERR_EFFECTPLAYING, 0x80040208u), VALUE(DIERR_UNPLUGGED, 0x80040209u),
        VALUE(E_FAIL, 0x80004005u), VALUE(E_NOTIMPL, 0x80004001u)));

#undef VALUE

#ifdef _WIN32
// The property names are numbers posing as GUID references.
TEST(DirectInputProperty, NamesAreSmallNumbers) {
    // Taking the address gives the number back without reading memory; there is no GUID at address
    // 7, so the reference must not be read through.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&DIPROP_FFGAIN), 7u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&DIPROP_AUTOCENTER), 9u);
}
#endif

// dwSize is the size of the format description itself, while dwDataSize is the size of the state
// record it describes.
TEST(DirectInputFormat, JoystickFormatsDescribeTheirStateRecords) {
    EXPECT_EQ(c_dfDIJoystick.dwSize, sizeof(DIDATAFORMAT));
    // Eight axis and slider values of 4 bytes, four hat values of 4 bytes and 32 button bytes: 32
    // + 16 + 32 = 80.
    EXPECT_EQ(c_dfDIJoystick.dwDataSize, 80u);
    EXPECT_EQ(c_dfDIJoystick2.dwSize, sizeof(DIDATAFORMAT));
    // The larger record has 128 buttons, and three more groups of eight 4-byte values for
    // velocity, acceleration and force: 32 + 16 + 128 + 96 = 272.
    EXPECT_EQ(c_dfDIJoystick2.dwDataSize, 272u);
}

TEST(DirectInputGuid, EffectTypesAreDistinct) {
    const GUID* types[] = {&GUID_Spring,        &GUID_Damper,     &GUID_Inertia,     &GUID_Friction,
                           &GUID_ConstantForce, &GUID_RampForce,  &GUID_Sine,        &GUID_Triangle,
                           &GUID_Square,        &GUID_SawtoothUp, &GUID_SawtoothDown};
    // Goes through all 121 ordered pairs of the eleven types, each with itself included. Two
    // entries may be equal only when they are the same entry, so a GUID copied from a neighbour by
    // mistake fails here.
    for (const GUID* a : types) {
        for (const GUID* b : types) {
            EXPECT_EQ(a == b, IsEqualGUID(*a, *b) != 0);
        }
    }
    // Distinct values could still be wrong ones, so the first field of two identifiers is compared
    // with its known number.
    EXPECT_EQ(GUID_Spring.Data1, 0x13541C27u);
    EXPECT_EQ(IID_IDirectInput8A.Data1, 0xBF798030u);
}

// Sizes that the plug-in hands to DirectInput: the 32-bit Windows numbers
// in the shipped build.
#ifdef _WIN32
TEST(DirectInputLayout, RecordSizesAreThoseOf32BitWindows) {
    // The sizes of records that hold pointers depend on this one. DIEFFECT has fourteen fields of
    // 4 bytes, which gives 56 only with 4-byte pointers.
    EXPECT_EQ(sizeof(void*), 4u);
    EXPECT_EQ(sizeof(DIEFFECT), 56u);
    EXPECT_EQ(sizeof(DIPROPDWORD), 20u);
    EXPECT_EQ(sizeof(DIPROPHEADER), 16u);
    EXPECT_EQ(sizeof(DIDEVICEINSTANCEA), 580u);
    EXPECT_EQ(sizeof(DICONDITION), 24u);
    EXPECT_EQ(sizeof(DICONSTANTFORCE), 4u);
    EXPECT_EQ(sizeof(DIRAMPFORCE), 8u);
    EXPECT_EQ(sizeof(DIPERIODIC), 16u);
    // The start delay is the last of the fourteen fields, so it begins at 13 * 4 = 52.
    EXPECT_EQ(offsetof(DIEFFECT, dwStartDelay), 52u);
    // Before the product name come the size, two GUIDs and the device type, 4 + 16 + 16 + 4 = 40
    // bytes, and then the instance name of 260 characters.
    EXPECT_EQ(offsetof(DIDEVICEINSTANCEA, tszProductName), 300u);
}
#endif

// Records without pointers have the same size in both builds.
TEST(DirectInputLayout, PointerFreeRecordsMatchWindows) {
    // The property record is the 16-byte header followed by one 4-byte value. These sums hold only
    // while DWORD and LONG are 32 bits wide; a native declaration using a 64-bit long would fail
    // here.
    EXPECT_EQ(sizeof(DIPROPDWORD), 20u);
    EXPECT_EQ(sizeof(DIPROPHEADER), 16u);
    EXPECT_EQ(sizeof(DIDEVICEINSTANCEA), 580u);
    EXPECT_EQ(sizeof(DICONDITION), 24u);
    EXPECT_EQ(sizeof(DIPERIODIC), 16u);
}

} // namespace
