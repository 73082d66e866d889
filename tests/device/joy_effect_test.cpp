// CJoyEffect on a connected simulated joystick: what it describes to
// DirectInput at creation, the one SetParameters call of each change, and its
// playing state.
#include "device/joy_effect.h"
#include "tests/common/case_name.h"
#include "tests/device/device_fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

using device_testing::Connect;
using device_testing::DeviceFixture;
using device_testing::kDeviceError;
using simdi::Method;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using testing_support::operator<<;

// Runs CJoyEffect against one simulated joystick and judges it by the calls that reach the device,
// the values it returns, the lines it logs and its m_bPlaying flag. SetUp connects the joystick
// and empties the call record; a test then gets an effect from Make, not yet created on the
// device, or from Created, ready for use with the record empty again. After the operation under
// test, Only picks out the single recorded call and its parameters are compared. The record is
// shared by all effects of a test, so it has to be cleared between steps that are counted
// separately.
class JoyEffect : public DeviceFixture {
protected:
    std::unique_ptr<CForceJoy> joy;

    void SetUp() override {
        DeviceFixture::SetUp();
        simdi::AddJoystick();
        joy = std::make_unique<CForceJoy>();
        ASSERT_TRUE(Connect(*joy));
        // Connecting leaves its own device calls in the record. Only counts the whole record, so
        // without this its size check would fail in the first test that uses it.
        simdi::ClearCalls();
    }
    void TearDown() override {
        // The joystick object goes first, so whatever it still releases is released before the
        // base fixture is taken down. Effects are locals of the test bodies and are gone by this
        // point. Resetting an already empty pointer does nothing, which lets a test drop the
        // joystick itself.
        joy.reset();
        DeviceFixture::TearDown();
    }

    // Builds the effect on the connected device without creating it there; CreateEffect is a
    // separate step. Tests of refused or failed creation start here, since Created expects
    // creation to succeed.
    std::unique_ptr<CJoyEffect> Make(LONG kind, DWORD axis = DIJOFS_X, LONG direction = 0) {
        return std::make_unique<CJoyEffect>(joy->GetDevice(), kind, axis, direction);
    }
    // A created effect, with the record cleared behind it.
    std::unique_ptr<CJoyEffect> Created(LONG kind, DWORD axis = DIJOFS_X) {
        auto effect = Make(kind, axis);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one. After a failed creation the test therefore goes on with an
        // effect that refuses changes.
        EXPECT_EQ(effect->CreateEffect(10000), DI_OK);
        simdi::ClearCalls();
        return effect;
    }
    // Returns the one call in the record and checks two things: the record holds a single call of
    // any kind, and that call is of the given method. An extra call to another method therefore
    // fails the test too. With no matching call it hands back an empty Call instead of indexing an
    // empty vector, so the caller's comparisons still run and report.
    static simdi::Call Only(Method method) {
        const std::vector<simdi::Call> calls = simdi::CallsOf(method);
        EXPECT_EQ(simdi::Calls().size(), 1u);
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? simdi::Call{} : calls[0];
    }
};

// ---- construction -----------------------------------------------------------

struct ShapeCase {
    const char* name;
    DWORD axis;
    // In whole degrees, as the constructor takes it.
    LONG direction;
    DWORD cAxes;
    DWORD firstAxis;
    // In hundredths of a degree, the unit DirectInput uses for polar directions: 90 becomes 9000
    // and -45 becomes -4500.
    LONG firstDirection;
    DWORD flags;
};

class JoyEffectShape : public JoyEffect, public ::testing::WithParamInterface<ShapeCase> {};

// The axes and direction given to the constructor only show in the later CreateEffect call, so the
// test first checks that construction reached no device method and then reads the shape out of
// that call.
TEST_P(JoyEffectShape, DescribesItsAxesAndDirection) {
    const ShapeCase& c = GetParam();
    auto effect = Make(JOYEFF_CONSTANTFORCE, c.axis, c.direction);
    EXPECT_THAT(simdi::Calls(), IsEmpty()) << "construction calls nothing";
    ASSERT_EQ(effect->CreateEffect(10000), DI_OK);
    const simdi::EffectParams sent = Only(Method::CreateEffect).effect;
    EXPECT_EQ(sent.cAxes, c.cAxes);
    EXPECT_EQ(sent.axes[0], c.firstAxis);
    EXPECT_EQ(sent.directions[0], c.firstDirection);
    EXPECT_EQ(sent.dwFlags, c.flags);
    // A polar direction is one angle held in the first element; the second element belongs to the
    // second axis and stays 0. With one axis there is no second element to compare.
    if (c.cAxes == 2) {
        EXPECT_EQ(sent.axes[1], static_cast<DWORD>(DIJOFS_Y));
        EXPECT_EQ(sent.directions[1], 0);
    }
}

// JOYEFF_AXES_XY gives a polar effect whose angle counts. A single axis gives a cartesian one with
// direction 0, even when 90 is passed in, as the Y axis case does.
INSTANTIATE_TEST_SUITE_P(
    Shapes, JoyEffectShape,
    ::testing::Values(ShapeCase{"TwoAxesDirection90", JOYEFF_AXES_XY, 90, 2, DIJOFS_X, 9000,
                                DIEFF_POLAR | DIEFF_OBJECTOFFSETS},
                      ShapeCase{"TwoAxesDirectionMinus45", JOYEFF_AXES_XY, -45, 2, DIJOFS_X, -4500,
                                DIEFF_POLAR | DIEFF_OBJECTOFFSETS},
                      ShapeCase{"YAxisIgnoresDirection", DIJOFS_Y, 90, 1, DIJOFS_Y, 0,
                                DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS},
                      ShapeCase{"XAxis", DIJOFS_X, 0, 1, DIJOFS_X, 0,
                                DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS}),
    testing_support::CaseName());

// ---- creation ---------------------------------------------------------------

struct KindCase {
    const char* name;
    LONG kind;
    const GUID* type;
    DWORD axis;
    // Total bytes of the type-specific data. A condition record takes 24 bytes and there is one
    // for each axis, so two axes give 48. The constant force, ramp and periodic records take 4, 8
    // and 16 bytes.
    DWORD typeSpecificSize;
    // In microseconds. INFINITE means endless; the ramp is the exception with 500000, half a
    // second.
    DWORD duration;
    // What GetMagnitude answers before any change. The ramp is created running from -10000 to
    // 10000 and so reports 10000, while the other kinds report 0.
    LONG magnitudeAfterCreation;
};

class JoyEffectKind : public JoyEffect, public ::testing::WithParamInterface<KindCase> {};

// Creates each kind with a gain of 7000, a value that differs from the 10000 used elsewhere, so
// the gain check shows that the argument itself is passed on. The common DIEFFECT fields are
// compared first, then the record that belongs to the kind.
TEST_P(JoyEffectKind, IsCreatedWithItsTypeAndFirstParameters) {
    const KindCase& c = GetParam();
    auto effect = Make(c.kind, c.axis);
    ASSERT_EQ(effect->CreateEffect(7000), DI_OK);
    const simdi::Call call = Only(Method::CreateEffect);
    EXPECT_TRUE(IsEqualGUID(call.guid, *c.type));
    // The outer object is the COM aggregation argument of CreateEffect; none is passed.
    EXPECT_FALSE(call.outerGiven);
    const simdi::EffectParams& sent = call.effect;
    EXPECT_EQ(sent.dwSize, sizeof(DIEFFECT));
    EXPECT_EQ(sent.dwDuration, c.duration);
    EXPECT_EQ(sent.dwSamplePeriod, 0u);
    EXPECT_EQ(sent.dwGain, 7000u);
    EXPECT_EQ(sent.dwTriggerButton, DIEB_NOTRIGGER);
    EXPECT_EQ(sent.dwTriggerRepeatInterval, 0u);
    EXPECT_FALSE(sent.hasEnvelope);
    EXPECT_EQ(sent.dwStartDelay, 0u);
    EXPECT_EQ(sent.cbTypeSpecificParams, c.typeSpecificSize);

    // Relies on the order of the JOYEFF constants: the condition kinds are numbered up to
    // JOYEFF_FRICTION and the others above it. A new condition kind numbered higher would fall
    // through to the periodic branch at the end.
    if (c.kind <= JOYEFF_FRICTION) {
        // One pass for each record sent: 24 / 24 is 1 for a single axis, 48 / 24 is 2 for both.
        // Both records have to start out the same.
        for (DWORD i = 0; i < c.typeSpecificSize / sizeof(DICONDITION); ++i) {
            const DICONDITION condition = simdi::TypeSpecificAs<DICONDITION>(sent, i);
            EXPECT_EQ(condition.lOffset, 0);
            EXPECT_EQ(condition.lPositiveCoefficient, 10000);
            EXPECT_EQ(condition.lNegativeCoefficient, 10000);
            // Saturation is what ChangeMagnitude later sets on a condition, so a new one starts at
            // 0 in step with its reported magnitude, although the coefficients are already at
            // 10000.
            EXPECT_EQ(condition.dwPositiveSaturation, 0u);
            EXPECT_EQ(condition.dwNegativeSaturation, 0u);
            EXPECT_EQ(condition.lDeadBand, 0);
        }
    } else if (c.kind == JOYEFF_CONSTANTFORCE) {
        EXPECT_EQ(simdi::TypeSpecificAs<DICONSTANTFORCE>(sent).lMagnitude, 0);
    } else if (c.kind == JOYEFF_RAMPFORCE) {
        EXPECT_EQ(simdi::TypeSpecificAs<DIRAMPFORCE>(sent).lStart, -10000);
        EXPECT_EQ(simdi::TypeSpecificAs<DIRAMPFORCE>(sent).lEnd, 10000);
    } else {
        const DIPERIODIC periodic = simdi::TypeSpecificAs<DIPERIODIC>(sent);
        EXPECT_EQ(periodic.dwMagnitude, 0u);
        EXPECT_EQ(periodic.lOffset, 0);
        EXPECT_EQ(periodic.dwPhase, 0u);
        // 60000 microseconds, a period of 0.06 s, until ChangePeriod sets another.
        EXPECT_EQ(periodic.dwPeriod, 60000u);
    }
    EXPECT_EQ(effect->GetMagnitude(), c.magnitudeAfterCreation);
    EXPECT_EQ(effect->m_bPlaying, 0);
    EXPECT_THAT(Log(), IsEmpty());
}

// The two-axis square still sends 16 bytes: a periodic effect has one record whatever its number
// of axes, and only the conditions double theirs.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JoyEffectKind,
    ::testing::Values(
        KindCase{"Spring", JOYEFF_SPRING, &GUID_Spring, DIJOFS_X, 24, INFINITE, 0},
        KindCase{"SpringTwoAxes", JOYEFF_SPRING, &GUID_Spring, JOYEFF_AXES_XY, 48, INFINITE, 0},
        KindCase{"Damper", JOYEFF_DAMPER, &GUID_Damper, DIJOFS_Y, 24, INFINITE, 0},
        KindCase{"Inertia", JOYEFF_INERTIA, &GUID_Inertia, DIJOFS_X, 24, INFINITE, 0},
        KindCase{"FrictionTwoAxes", JOYEFF_FRICTION, &GUID_Friction, JOYEFF_AXES_XY, 48, INFINITE,
                 0},
        KindCase{"ConstantForce", JOYEFF_CONSTANTFORCE, &GUID_ConstantForce, DIJOFS_X, 4, INFINITE,
                 0},
        KindCase{"RampForce", JOYEFF_RAMPFORCE, &GUID_RampForce, DIJOFS_Y, 8, 500000, 10000},
        KindCase{"Sine", JOYEFF_SINE, &GUID_Sine, DIJOFS_X, 16, INFINITE, 0},
        KindCase{"Triangle", JOYEFF_TRIANGLE, &GUID_Triangle, DIJOFS_X, 16, INFINITE, 0},
        KindCase{"Square", JOYEFF_SQUARE, &GUID_Square, JOYEFF_AXES_XY, 16, INFINITE, 0},
        KindCase{"SawtoothUp", JOYEFF_SAWTOOTHUP, &GUID_SawtoothUp, DIJOFS_X, 16, INFINITE, 0},
        KindCase{"SawtoothDown", JOYEFF_SAWTOOTHDOWN, &GUID_SawtoothDown, DIJOFS_Y, 16, INFINITE,
                 0}),
    testing_support::CaseName());

// ---- magnitude --------------------------------------------------------------

struct MagnitudeCase {
    const char* name;
    LONG kind;
    DWORD axis;
    LONG value;
    // Expected DIEP flags. The spring and constant force go without DIEP_NORESTART; the ramp and
    // periodic kinds carry it, which asks the driver to update a playing effect without restarting
    // it.
    DWORD flags;
    DWORD size;
};

class JoyEffectMagnitude : public JoyEffect, public ::testing::WithParamInterface<MagnitudeCase> {};

// Follows one magnitude through three places: the record in the SetParameters call, the value
// GetMagnitude returns, and the level the simulated device holds afterwards. Which field carries
// it depends on the family, hence the switch.
TEST_P(JoyEffectMagnitude, SendsOnlyItsRecordWithOneSetParameters) {
    const MagnitudeCase& c = GetParam();
    auto effect = Created(c.kind, c.axis);
    EXPECT_EQ(effect->ChangeMagnitude(c.value), DI_OK);
    const simdi::Call call = Only(Method::SetParameters);
    EXPECT_EQ(call.flags, c.flags);
    EXPECT_EQ(call.effect.cbTypeSpecificParams, c.size);
    EXPECT_EQ(effect->GetMagnitude(), c.value);
    switch (c.kind) {
    case JOYEFF_SPRING: {
        const DICONDITION condition = simdi::TypeSpecificAs<DICONDITION>(call.effect);
        // For a spring the magnitude goes into both saturations, while the coefficients keep the
        // 10000 they were created with.
        EXPECT_EQ(condition.dwPositiveSaturation, static_cast<DWORD>(c.value));
        EXPECT_EQ(condition.dwNegativeSaturation, static_cast<DWORD>(c.value));
        EXPECT_EQ(condition.lPositiveCoefficient, 10000);
        break;
    }
    case JOYEFF_CONSTANTFORCE:
        EXPECT_EQ(simdi::TypeSpecificAs<DICONSTANTFORCE>(call.effect).lMagnitude, c.value);
        break;
    case JOYEFF_RAMPFORCE:
        // A ramp runs symmetrically about zero: a magnitude of 3000 goes from -3000 to 3000.
        EXPECT_EQ(simdi::TypeSpecificAs<DIRAMPFORCE>(call.effect).lStart, -c.value);
        EXPECT_EQ(simdi::TypeSpecificAs<DIRAMPFORCE>(call.effect).lEnd, c.value);
        break;
    default:
        EXPECT_EQ(simdi::TypeSpecificAs<DIPERIODIC>(call.effect).dwMagnitude,
                  static_cast<DWORD>(c.value));
        // The whole periodic record is sent, so the period has to go along unchanged; otherwise a
        // change of magnitude would also alter the period.
        EXPECT_EQ(simdi::TypeSpecificAs<DIPERIODIC>(call.effect).dwPeriod, 60000u);
    }
    // What the device now holds.
    ASSERT_EQ(simdi::Levels().size(), 1u);
    EXPECT_EQ(simdi::Levels()[0].magnitude, c.value);
    // The flags name nothing but the type-specific record.
    EXPECT_EQ(call.effect.dwDuration, 0u);
    EXPECT_EQ(call.effect.dwGain, 0u);
}

// The two-axis spring was created with 48 bytes of records but its magnitude change sends 24, the
// first record alone. ChangeDeadBand later depends on that size.
INSTANTIATE_TEST_SUITE_P(
    Families, JoyEffectMagnitude,
    ::testing::Values(MagnitudeCase{"SpringTwoAxesSendsOneRecord", JOYEFF_SPRING, JOYEFF_AXES_XY,
                                    5000, DIEP_TYPESPECIFICPARAMS, 24},
                      MagnitudeCase{"SpringOneAxis", JOYEFF_SPRING, DIJOFS_X, 2500,
                                    DIEP_TYPESPECIFICPARAMS, 24},
                      MagnitudeCase{"ConstantForceNegative", JOYEFF_CONSTANTFORCE, DIJOFS_X, -3500,
                                    DIEP_TYPESPECIFICPARAMS, 4},
                      MagnitudeCase{"Ramp", JOYEFF_RAMPFORCE, DIJOFS_Y, 3000,
                                    DIEP_TYPESPECIFICPARAMS | DIEP_NORESTART, 8},
                      MagnitudeCase{"Sine", JOYEFF_SINE, DIJOFS_X, 1200,
                                    DIEP_TYPESPECIFICPARAMS | DIEP_NORESTART, 16},
                      MagnitudeCase{"SawtoothDown", JOYEFF_SAWTOOTHDOWN, DIJOFS_X, 800,
                                    DIEP_TYPESPECIFICPARAMS | DIEP_NORESTART, 16}),
    testing_support::CaseName());

TEST_F(JoyEffect, RampOfTheMostNegativeMagnitudeKeepsItAtBothEnds) {
    // A touchdown magnitude from an absurd sink rate saturates at the most
    // negative LONG, which has no positive counterpart.
    auto effect = Created(JOYEFF_RAMPFORCE);
    const LONG most = std::numeric_limits<LONG>::min();
    EXPECT_EQ(effect->ChangeMagnitude(most), DI_OK);
    const simdi::Call call = Only(Method::SetParameters);
    // The start is normally the negated magnitude. Negating -2147483648 would need 2147483648, one
    // more than a 32-bit LONG can hold, and signed overflow is undefined in C++. So both ends
    // carry the same value and the ramp is flat.
    EXPECT_EQ(simdi::TypeSpecificAs<DIRAMPFORCE>(call.effect).lStart, most);
    EXPECT_EQ(simdi::TypeSpecificAs<DIRAMPFORCE>(call.effect).lEnd, most);
}

// ---- durations, periods, delays, dead band ----------------------------------

struct DurationCase {
    const char* name;
    float seconds;
    DWORD microseconds;
};

class JoyEffectDuration : public JoyEffect, public ::testing::WithParamInterface<DurationCase> {};

// Seconds become whole microseconds, and anything that is not above zero becomes INFINITE.
// DIEP_DURATION names the one field to be read, so the type-specific size is 0 here.
TEST_P(JoyEffectDuration, SetsMicrosecondsOrEndless) {
    auto effect = Created(JOYEFF_SINE);
    EXPECT_EQ(effect->ChangeDuration(GetParam().seconds), DI_OK);
    const simdi::Call call = Only(Method::SetParameters);
    EXPECT_EQ(call.flags, static_cast<DWORD>(DIEP_DURATION | DIEP_NORESTART));
    EXPECT_EQ(call.effect.dwDuration, GetParam().microseconds);
    EXPECT_EQ(call.effect.cbTypeSpecificParams, 0u) << "only the duration is named";
}

// Fractions are cut off, not rounded. 0.08f is slightly below 0.08, giving 79999.998 and so 79999;
// multiplying in float precision would round to 80000 and fail the case. 0.1f lies slightly above
// 0.1 and gives 100000. 0.000001f gives 0, not INFINITE, so the test for endless looks at the
// seconds and not at the converted value. NaN compares false with everything and has to land on
// the endless side.
INSTANTIATE_TEST_SUITE_P(
    Seconds, JoyEffectDuration,
    ::testing::Values(DurationCase{"Zero", 0.0f, INFINITE},
                      DurationCase{"Negative", -1.0f, INFINITE},
                      DurationCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), INFINITE},
                      DurationCase{"Half", 0.5f, 500000}, DurationCase{"Tenth", 0.1f, 100000},
                      DurationCase{"EightHundredthsTruncated", 0.08f, 79999},
                      DurationCase{"BelowOneMicrosecond", 0.000001f, 0}),
    testing_support::CaseName());

// 0.25 s is sent as 250000 microseconds inside the full 16-byte record. The period has no DIEP
// flag of its own, so it travels under DIEP_TYPESPECIFICPARAMS.
TEST_F(JoyEffect, ChangePeriodSendsThePeriodicRecord) {
    auto effect = Created(JOYEFF_TRIANGLE);
    EXPECT_EQ(effect->ChangePeriod(0.25f), DI_OK);
    const simdi::Call call = Only(Method::SetParameters);
    EXPECT_EQ(call.flags, static_cast<DWORD>(DIEP_TYPESPECIFICPARAMS | DIEP_NORESTART));
    EXPECT_EQ(call.effect.cbTypeSpecificParams, 16u);
    EXPECT_EQ(simdi::TypeSpecificAs<DIPERIODIC>(call.effect).dwPeriod, 250000u);
}

// Unlike a duration, where zero or less means endless, a delay of zero or less is refused with
// E_FAIL, no device call and no log line. It follows that a delay once set cannot be taken back to
// zero through this method.
TEST_F(JoyEffect, ChangeStartDelaySetsAPositiveDelayOnly) {
    auto effect = Created(JOYEFF_RAMPFORCE);
    EXPECT_EQ(effect->ChangeStartDelay(0.0f), E_FAIL);
    EXPECT_EQ(effect->ChangeStartDelay(-0.5f), E_FAIL);
    EXPECT_THAT(simdi::Calls(), IsEmpty());
    EXPECT_EQ(effect->ChangeStartDelay(0.2f), DI_OK);
    const simdi::Call call = Only(Method::SetParameters);
    EXPECT_EQ(call.flags, static_cast<DWORD>(DIEP_STARTDELAY | DIEP_NORESTART));
    EXPECT_EQ(call.effect.dwStartDelay, 200000u);
    EXPECT_THAT(Log(), IsEmpty());
}

// The effect keeps its records and their byte count between calls, and ChangeDeadBand sends as
// many as were sent last. After creation on two axes that is 48 bytes; after ChangeMagnitude has
// cut it to 24, only the first record goes out.
TEST_F(JoyEffect, ChangeDeadBandKeepsTheRecordsTheLastChangeSent) {
    auto effect = Created(JOYEFF_DAMPER, JOYEFF_AXES_XY);
    EXPECT_EQ(effect->ChangeDeadBand(300), DI_OK);
    simdi::Call call = Only(Method::SetParameters);
    EXPECT_EQ(call.flags, static_cast<DWORD>(DIEP_TYPESPECIFICPARAMS | DIEP_NORESTART));
    ASSERT_EQ(call.effect.cbTypeSpecificParams, 48u) << "both records, as created";
    EXPECT_EQ(simdi::TypeSpecificAs<DICONDITION>(call.effect, 0).lDeadBand, 300);
    EXPECT_EQ(simdi::TypeSpecificAs<DICONDITION>(call.effect, 1).lDeadBand, 300);

    ASSERT_EQ(effect->ChangeMagnitude(4000), DI_OK);
    // Drops the SetParameters call of the magnitude change, so that Only again finds one call.
    simdi::ClearCalls();
    EXPECT_EQ(effect->ChangeDeadBand(100), DI_OK);
    call = Only(Method::SetParameters);
    EXPECT_EQ(call.effect.cbTypeSpecificParams, 24u) << "the first record, as the magnitude sent";
    EXPECT_EQ(simdi::TypeSpecificAs<DICONDITION>(call.effect).lDeadBand, 100);
    // The saturation set by the magnitude change is still in the record, so a new dead band does
    // not undo the strength.
    EXPECT_EQ(simdi::TypeSpecificAs<DICONDITION>(call.effect).dwPositiveSaturation, 4000u);
}

// ---- operations a kind or state refuses -------------------------------------

struct RefusalCase {
    const char* name;
    LONG kind;
    // A plain function pointer, which a lambda without captures converts to. The effect comes in
    // as a parameter because it only exists once the test body has built it.
    HRESULT (*run)(CJoyEffect&);
};

class JoyEffectRefusal : public JoyEffect, public ::testing::WithParamInterface<RefusalCase> {};

// These are refusals made before the device is reached: the kind has no such parameter, or nothing
// is playing to be stopped. They leave no log line, unlike a device call that fails.
TEST_P(JoyEffectRefusal, ReturnsEFailWithoutCallOrLine) {
    auto effect = Created(GetParam().kind);
    EXPECT_EQ(GetParam().run(*effect), E_FAIL);
    EXPECT_THAT(simdi::Calls(), IsEmpty());
    EXPECT_THAT(Log(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoyEffectRefusal,
    ::testing::Values(RefusalCase{"PeriodOfConstantForce", JOYEFF_CONSTANTFORCE,
                                  [](CJoyEffect& e) { return e.ChangePeriod(0.1f); }},
                      RefusalCase{"PeriodOfSpring", JOYEFF_SPRING,
                                  [](CJoyEffect& e) { return e.ChangePeriod(0.1f); }},
                      RefusalCase{"PeriodOfRamp", JOYEFF_RAMPFORCE,
                                  [](CJoyEffect& e) { return e.ChangePeriod(0.1f); }},
                      RefusalCase{"DeadBandOfSine", JOYEFF_SINE,
                                  [](CJoyEffect& e) { return e.ChangeDeadBand(10); }},
                      RefusalCase{"DeadBandOfConstantForce", JOYEFF_CONSTANTFORCE,
                                  [](CJoyEffect& e) { return e.ChangeDeadBand(10); }},
                      RefusalCase{"StopNeverStarted", JOYEFF_SINE,
                                  [](CJoyEffect& e) { return e.Stop(); }}),
    testing_support::CaseName());

struct UncreatedCase {
    const char* name;
    LONG kind;
    // Effect types the simulated joystick is told to reject before the effect is made.
    std::vector<const GUID*> refused;
    HRESULT createResult;
    std::vector<std::string> createLines;
    // Tells the two kinds of failure apart: 0 when the effect turns down an unknown kind by
    // itself, 1 when the device was asked and refused.
    std::size_t createCalls;
};

class JoyEffectUncreated : public JoyEffect, public ::testing::WithParamInterface<UncreatedCase> {};

// After a failed creation, the change, start and stop calls must answer E_FAIL without touching
// the device, and so must destruction. The inner scope destroys the effect before the final look
// at the record, so a stray Release would be seen there.
TEST_P(JoyEffectUncreated, RefusesEverythingAndReleasesNothing) {
    const UncreatedCase& c = GetParam();
    for (const GUID* type : c.refused) {
        simdi::JoystickAt(0).refusedEffects.push_back(*type);
    }
    {
        auto effect = Make(c.kind);
        EXPECT_EQ(effect->CreateEffect(10000), c.createResult);
        EXPECT_EQ(simdi::CountCalls(Method::CreateEffect), c.createCalls);
        EXPECT_EQ(Log(), c.createLines);
        // Removes the CreateEffect attempt, so that the check after the scope can ask for an
        // entirely empty record.
        simdi::ClearCalls();

        EXPECT_EQ(effect->ChangeMagnitude(100), E_FAIL);
        EXPECT_EQ(effect->ChangeDuration(1.0f), E_FAIL);
        EXPECT_EQ(effect->ChangePeriod(1.0f), E_FAIL);
        EXPECT_EQ(effect->ChangeStartDelay(1.0f), E_FAIL);
        EXPECT_EQ(effect->ChangeDeadBand(1), E_FAIL);
        EXPECT_EQ(effect->Start(), E_FAIL);
        EXPECT_EQ(effect->Stop(), E_FAIL);
        EXPECT_EQ(effect->m_bPlaying, 0);
    }
    EXPECT_THAT(simdi::Calls(), IsEmpty()) << "no device call, no Release";
    // Of the refused operations only ChangeMagnitude and Start write a line; the other changes and
    // Stop stay silent. The lines come in call order after those of the creation.
    std::vector<std::string> lines = c.createLines;
    lines.push_back("***** CJoyEffect::ChangeMagnitude(); FAILED");
    lines.push_back("***** CJoyEffect::Start(); FAILED");
    EXPECT_EQ(Log(), lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoyEffectUncreated,
    ::testing::Values(
        UncreatedCase{"KindZero", 0, {}, E_FAIL, {"***** CJoyEffect::CreateEffect(); FAILED"}, 0},
        UncreatedCase{
            "KindTwelve", 12, {}, E_FAIL, {"***** CJoyEffect::CreateEffect(); FAILED"}, 0},
        UncreatedCase{"RefusedByTheDevice",
                      JOYEFF_SINE,
                      {&GUID_Sine},
                      DIERR_DEVICENOTREG,
                      {"***** CJoyEffect::CreateEffect(); FAILED"},
                      1}),
    testing_support::CaseName());

// CreateEffect is not called at all here, which has to leave the same refusals as a creation that
// failed. GetMagnitude still answers, with 0.
TEST_F(JoyEffect, NothingCreatedMeansNothingChangedAndNoLineForTheSilentOnes) {
    auto effect = Make(JOYEFF_SPRING);
    EXPECT_EQ(effect->ChangeDuration(1.0f), E_FAIL);
    EXPECT_EQ(effect->ChangeDeadBand(5), E_FAIL);
    EXPECT_EQ(effect->GetMagnitude(), 0);
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_THAT(simdi::Calls(), IsEmpty());
}

// ---- failures of the device calls ------------------------------------------

struct ChangeFailureCase {
    const char* name;
    LONG kind;
    HRESULT (*run)(CJoyEffect&);
    // The log line expected, naming the method that failed.
    const char* line;
};

class JoyEffectChangeFailure : public JoyEffect,
                               public ::testing::WithParamInterface<ChangeFailureCase> {};

// The failure is armed after creation, so the operation's own SetParameters call meets it. The
// device's result has to come back unchanged, not replaced by the E_FAIL used for refusals.
TEST_P(JoyEffectChangeFailure, WritesItsLineAndPassesTheResultBack) {
    auto effect = Created(GetParam().kind);
    simdi::FailOnce(Method::SetParameters, kDeviceError);
    EXPECT_EQ(GetParam().run(*effect), kDeviceError);
    EXPECT_THAT(Log(), ElementsAre(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, JoyEffectChangeFailure,
    ::testing::Values(ChangeFailureCase{"Magnitude", JOYEFF_CONSTANTFORCE,
                                        [](CJoyEffect& e) { return e.ChangeMagnitude(10); },
                                        "***** CJoyEffect::ChangeMagnitude(); FAILED"},
                      ChangeFailureCase{"Duration", JOYEFF_SINE,
                                        [](CJoyEffect& e) { return e.ChangeDuration(1.0f); },
                                        "***** CJoyEffect::ChangeDuration(); FAILED"},
                      ChangeFailureCase{"Period", JOYEFF_SINE,
                                        [](CJoyEffect& e) { return e.ChangePeriod(1.0f); },
                                        "***** CJoyEffect::ChangePeriod(); FAILED"},
                      ChangeFailureCase{"StartDelay", JOYEFF_SINE,
                                        [](CJoyEffect& e) { return e.ChangeStartDelay(1.0f); },
                                        "***** CJoyEffect::ChangeStartDelay(); FAILED"},
                      ChangeFailureCase{"DeadBand", JOYEFF_SPRING,
                                        [](CJoyEffect& e) { return e.ChangeDeadBand(1); },
                                        "***** CJoyEffect::ChangeDeadBand(); FAILED"}),
    testing_support::CaseName());

// ChangeMagnitude stores the value whether or not the device takes it. GetMagnitude therefore
// tells what was last asked for, 4321 here, and not what the device plays, which is still the 0 of
// creation.
TEST_F(JoyEffect, FailedMagnitudeChangeStillHoldsTheNewValue) {
    auto effect = Created(JOYEFF_SQUARE);
    simdi::FailOnce(Method::SetParameters, kDeviceError);
    EXPECT_EQ(effect->ChangeMagnitude(4321), kDeviceError);
    EXPECT_EQ(effect->GetMagnitude(), 4321);
    EXPECT_EQ(simdi::Levels()[0].magnitude, 0) << "the device kept the old one";
}

TEST_F(JoyEffect, CreationFailureOnTheDeviceIsLoggedAndPassedBack) {
    simdi::FailOnce(Method::CreateEffect, DIERR_DEVICEFULL);
    auto effect = Make(JOYEFF_SPRING);
    EXPECT_EQ(effect->CreateEffect(10000), DIERR_DEVICEFULL);
    // Checked before the next call, because ChangeMagnitude on an effect that was not created adds
    // a line of its own.
    EXPECT_THAT(Log(), ElementsAre("***** CJoyEffect::CreateEffect(); FAILED"));
    EXPECT_EQ(effect->ChangeMagnitude(5), E_FAIL);
}

TEST_F(JoyEffect, CreationSuccessWithoutAnObjectIsAFailure) {
    // A refused kind answered with a success code: the device hands back no
    // effect, so nothing may be changed, started or released.
    simdi::JoystickAt(0).refusedEffects = {GUID_Spring};
    // DI_DOWNLOADSKIPPED passes a SUCCEEDED test, so the result code alone cannot show that
    // creation worked. The missing effect pointer must count as well, and the caller gets E_FAIL
    // in place of the success code.
    simdi::JoystickAt(0).refusedEffectResult = DI_DOWNLOADSKIPPED;
    auto effect = Make(JOYEFF_SPRING);
    EXPECT_EQ(effect->CreateEffect(10000), E_FAIL);
    EXPECT_EQ(effect->ChangeMagnitude(5), E_FAIL);
    EXPECT_EQ(effect->ChangeDuration(1.0f), E_FAIL);
    EXPECT_EQ(effect->Start(), E_FAIL);
    EXPECT_THAT(simdi::Sequence(), ElementsAre(Method::CreateEffect));
    EXPECT_THAT(Log(), ElementsAre("***** CJoyEffect::CreateEffect(); FAILED",
                                   "***** CJoyEffect::ChangeMagnitude(); FAILED",
                                   "***** CJoyEffect::Start(); FAILED"));
}

// ---- start, stop and destruction ---------------------------------------------

TEST_F(JoyEffect, StartPassesIterationsAndFlagsAndCallsAgainWhilePlaying) {
    auto effect = Created(JOYEFF_CONSTANTFORCE);
    EXPECT_EQ(effect->Start(INFINITE, 0), DI_OK);
    EXPECT_EQ(effect->m_bPlaying, 1);
    EXPECT_EQ(effect->Start(), DI_OK);
    const std::vector<simdi::Call> starts = simdi::CallsOf(Method::Start);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].iterations, INFINITE);
    EXPECT_EQ(starts[0].flags, 0u);
    EXPECT_EQ(starts[1].iterations, 1u);
    EXPECT_TRUE(simdi::Levels()[0].playing);
}

// A failed Start leaves the flag as it was. It stays 0 on an effect that was idle and stays 1 on
// one that was already playing, since the earlier start still holds.
TEST_F(JoyEffect, FailedStartLogsAndLeavesThePlayingFlag) {
    auto effect = Created(JOYEFF_SINE);
    simdi::FailOnce(Method::Start, kDeviceError);
    EXPECT_EQ(effect->Start(2), kDeviceError);
    EXPECT_EQ(effect->m_bPlaying, 0);
    ASSERT_EQ(effect->Start(), DI_OK);
    simdi::FailOnce(Method::Start, kDeviceError);
    EXPECT_EQ(effect->Start(), kDeviceError);
    EXPECT_EQ(effect->m_bPlaying, 1);
    EXPECT_THAT(Log(), ElementsAre("***** CJoyEffect::Start(); FAILED",
                                   "***** CJoyEffect::Start(); FAILED"));
}

// Stop clears the flag even when the device reports an error. The second Stop then finds nothing
// playing and is refused with E_FAIL, so a failed stop cannot be retried without another Start.
TEST_F(JoyEffect, FailedStopStillClearsThePlayingFlag) {
    auto effect = Created(JOYEFF_SINE);
    ASSERT_EQ(effect->Start(INFINITE), DI_OK);
    simdi::FailOnce(Method::Stop, kDeviceError);
    EXPECT_EQ(effect->Stop(), kDeviceError);
    EXPECT_EQ(effect->m_bPlaying, 0);
    EXPECT_THAT(Log(), ElementsAre("***** CJoyEffect::Stop(); FAILED"));
    EXPECT_EQ(effect->Stop(), E_FAIL);
}

// m_bPlaying records that Start succeeded and Stop has not been called since; it does not ask the
// device. A ramp of 500000 microseconds is over after 600000, yet the flag stays 1, and code that
// reads it must not take it as proof of an active effect. Stop is still accepted and reaches the
// device.
TEST_F(JoyEffect, PlayingFollowsTheCallsNotTheDevice) {
    auto effect = Created(JOYEFF_RAMPFORCE);
    ASSERT_EQ(effect->Start(1), DI_OK);
    simdi::AdvanceTime(600000);
    EXPECT_FALSE(simdi::Levels()[0].playing) << "the 0.5 s ramp has run out";
    EXPECT_EQ(effect->m_bPlaying, 1);
    EXPECT_EQ(effect->Stop(), DI_OK);
}

// The playing effect gives Stop and then Release, the idle one Release alone. Both are created
// first and the record cleared after Start, so the sequence holds only what the destructors did.
TEST_F(JoyEffect, DestructionStopsAPlayingEffectThenReleasesIt) {
    auto playing = Created(JOYEFF_SINE);
    auto idle = Created(JOYEFF_SPRING);
    ASSERT_EQ(playing->Start(INFINITE), DI_OK);
    simdi::ClearCalls();
    playing.reset();
    idle.reset();
    EXPECT_THAT(simdi::Sequence(),
                ElementsAre(Method::Stop, Method::EffectRelease, Method::EffectRelease));
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_EQ(simdi::Levels().size(), 0u);
}

TEST_F(JoyEffect, EffectsGoBeforeTheDeviceAndEverythingReturnsToZero) {
    std::vector<std::unique_ptr<CJoyEffect>> effects;
    for (LONG kind = JOYEFF_SPRING; kind <= JOYEFF_SAWTOOTHDOWN; ++kind) {
        // Alternates by kind number between both axes and the Y axis alone, so the clean-up covers
        // one and two axis effects.
        effects.push_back(Created(kind, kind % 2 == 0 ? JOYEFF_AXES_XY : DIJOFS_Y));
        ASSERT_EQ(effects.back()->Start(INFINITE), DI_OK);
    }
    // Effects are released while the device they were created on still exists; the joystick is
    // reset and dropped only afterwards. The simulation must then count no live object, every
    // reference count must be 0 and no violation may have been noted.
    effects.clear();
    EXPECT_EQ(joy->Reset(), DI_OK);
    joy.reset();
    EXPECT_EQ(simdi::LiveObjects(), 0u);
    EXPECT_THAT(simdi::Violations(), IsEmpty());
    for (const simdi::ObjectInfo& object : simdi::Objects()) {
        EXPECT_EQ(object.refCount, 0u) << object.id;
    }
    EXPECT_THAT(Log(), IsEmpty());
}

// A second CreateEffect is turned away before the device is called, so the pointer to the first
// effect is not overwritten. The magnitude change at the end shows that the first one still works.
TEST_F(JoyEffect, SecondCreationIsRefusedAndKeepsTheFirstEffect) {
    auto effect = Created(JOYEFF_SINE);
    EXPECT_EQ(effect->CreateEffect(10000), E_FAIL);
    EXPECT_THAT(simdi::Calls(), IsEmpty());
    EXPECT_EQ(effect->ChangeMagnitude(10), DI_OK);
}

} // namespace
