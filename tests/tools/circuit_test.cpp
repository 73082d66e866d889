// The built-in circuit flies what the replay tool promises: each phase in
// order, a realistic touchdown, the gear cycle, slow flight with every flaps
// position, and the host's events at the end.
#include "input/circuit.h"
#include "shared/number_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

namespace {

using ::testing::Contains;

// Builds the circuit flight in memory and checks it frame by frame, then checks a long flight and
// the conversion of numbers to text. The fixture makes a new flight for each test and turns phase
// names into frame indexes: a phase stores just its first frame, so its end is found from the
// start of the next one. A name that is not found records a failure and gives index 0, so the test
// goes on with frame 0. The number tests use no flight and compare exact text.
class Circuit : public ::testing::Test {
protected:
    hsim::Flight flight = hsim::BuildCircuit();

    // The last frame of `phase`, when the aircraft has settled into it.
    std::size_t LastFrameOf(const std::string& phase) const {
        // Stops one short because the last phase has no successor to mark its end. With the next
        // phase starting at frame 300, the result is 299.
        for (std::size_t p = 0; p + 1 < flight.phases.size(); ++p) {
            if (flight.phases[p].name == phase) {
                return flight.phases[p + 1].firstFrame - 1;
            }
        }
        // ADD_FAILURE rather than FAIL, which returns without a value and so does not compile in a
        // function that returns one.
        ADD_FAILURE() << "no phase " << phase << " before the last";
        return 0;
    }

    std::size_t FirstFrameOf(const std::string& phase) const {
        for (const auto& p : flight.phases) {
            if (p.name == phase) {
                return p.firstFrame;
            }
        }
        ADD_FAILURE() << "no phase " << phase;
        return 0;
    }
};

TEST_F(Circuit, HasEveryPhaseInOrder) {
    std::vector<std::string> names;
    for (const auto& phase : flight.phases) {
        names.push_back(phase.name);
    }
    const std::vector<std::string> expected = {"taxi on asphalt",
                                               "taxi on grass",
                                               "take-off roll",
                                               "gear up",
                                               "climb",
                                               "left turn",
                                               "right turn",
                                               "slow flight, flaps 0",
                                               "slow flight, flaps 3",
                                               "gear down",
                                               "approach",
                                               "touchdown and roll-out",
                                               "pause",
                                               "end of situation"};
    // Looks for the expected names as a subsequence: other phases may stand between them, such as
    // "taxi to parking" after the pause. The index is not moved on after a match, as the next
    // expected name differs and the scan steps past by itself. Once a name is missing the index
    // stays at the end, so the names after it fail too.
    std::size_t at = 0;
    for (const std::string& name : expected) {
        while (at < names.size() && names[at] != name) {
            ++at;
        }
        EXPECT_LT(at, names.size()) << name << " missing or out of order";
    }
}

TEST_F(Circuit, FramesComeEverySixtiethOfASecond) {
    for (std::size_t i = 0; i < flight.frames.size(); ++i) {
        // Exact equality, so the step must be the float nearest to 1/60 at every index. ASSERT
        // stops at the first wrong frame instead of reporting thousands.
        ASSERT_EQ(hsim::FrameTime(flight, i), static_cast<float>(1.0 / 60)) << i;
    }
}

TEST_F(Circuit, TouchesDownOnceAfterTakeOffAtARealisticSinkRate) {
    int takeOffs = 0;
    int touchdowns = 0;
    for (std::size_t i = 1; i < flight.frames.size(); ++i) {
        const auto& previous = flight.frames[i - 1];
        const auto& frame = flight.frames[i];
        // The bool counts as 0 or 1. A bounce would add one to both counts, which the checks after
        // the loop require to be exactly 1.
        takeOffs += previous.onGround && !frame.onGround;
        if (!previous.onGround && frame.onGround) {
            ++touchdowns;
            // The sink rate is that of the last frame in the air, negative when descending, and
            // must lie between -3.0 and -0.5.
            EXPECT_LT(previous.verticalSpeed, -0.5f);
            EXPECT_GT(previous.verticalSpeed, -3.0f);
        }
    }
    EXPECT_EQ(takeOffs, 1);
    EXPECT_EQ(touchdowns, 1);
}

TEST_F(Circuit, GearGoesUpThroughTravelAndComesDownAgain) {
    std::vector<std::string> states;
    for (const auto& frame : flight.frames) {
        // Neither flag set means the gear is travelling. Storing a state just when it differs from
        // the last one shrinks the flight to its changes: down, down, moving, up gives three
        // entries.
        const std::string state = frame.gearUp ? "up" : frame.gearDown ? "down" : "moving";
        if (states.empty() || states.back() != state) {
            states.push_back(state);
        }
    }
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(states, (std::vector<std::string>{"down", "moving", "up", "moving", "down"}));
}

TEST_F(Circuit, SlowFlightUsesEveryFlapsPosition) {
    for (int flaps = 0; flaps <= 3; ++flaps) {
        // The last frame is used because flaps and speed have settled by then. Positions 1 and 2
        // are required to have a phase here, though the phase order test does not name them.
        const auto& frame =
            flight.frames[LastFrameOf("slow flight, flaps " + std::to_string(flaps))];
        EXPECT_EQ(frame.flaps, flaps);
        EXPECT_LT(frame.airSpeed, 125.0f);
    }
}

TEST_F(Circuit, TaxiesOnTwoSurfaces) {
    // Frame 60 of a phase is one second in, at 60 frames a second.
    EXPECT_NE(flight.frames[FirstFrameOf("taxi on asphalt") + 60].groundType,
              flight.frames[FirstFrameOf("taxi on grass") + 60].groundType);
}

TEST_F(Circuit, EndsWithPauseResumeAndTheEndOfTheSituation) {
    // The whole event mask is compared, so no other event may share the frame in which the phase
    // begins.
    EXPECT_EQ(flight.frames[FirstFrameOf("pause")].events, unsigned{hsim::kEventPause});
    EXPECT_EQ(flight.frames[FirstFrameOf("taxi to parking")].events, unsigned{hsim::kEventResume});
    EXPECT_EQ(flight.frames[FirstFrameOf("end of situation")].events,
              unsigned{hsim::kEventEndSituation});
}

TEST(LongFlight, LastsExactlyTheFramesAskedAndEndsTheSituation) {
    const hsim::Flight flight = hsim::BuildLongFlight(216000);
    // 216000 frames are one hour at 60 a second. ASSERT, as back() below needs a frame to exist.
    ASSERT_EQ(flight.frames.size(), 216000u);
    EXPECT_EQ(flight.frames.back().events & hsim::kEventEndSituation,
              unsigned{hsim::kEventEndSituation});
    for (const auto& phase : flight.phases) {
        // A phase may not begin past the last frame, or an index taken from it would run out of
        // the vector.
        EXPECT_LT(phase.firstFrame, flight.frames.size());
    }
}

TEST(NumberFormat, RoundsHalfAwayFromZeroWithFixedDecimals) {
    EXPECT_EQ(hsim::Fixed(0.0, 3), "0.000");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(hsim::Fixed(-0.0004, 3), "0.000");
    EXPECT_EQ(hsim::Fixed(1.0 / 60, 4), "0.0167");
    EXPECT_EQ(hsim::Fixed(-2.5, 0), "-3");
    EXPECT_EQ(hsim::Fixed(123.456, 1), "123.5");
    EXPECT_EQ(hsim::Fixed(-1.5, 2), "-1.50");
}

// The digits are written in pairs from the last: odd and even counts, the
// zeros that pad a small value to its decimals, the bound on huge values.
TEST(NumberFormat, EveryLengthOfDigitsAndTheLimits) {
    // The bound is on the scaled integer, 9e17: with 2 decimals 1e30 becomes 9e17 / 100, with 0
    // decimals 9e17 itself.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {7.0, 0, "7"},
        {42.0, 0, "42"},
        {-907.0, 0, "-907"},
        {1234.0, 0, "1234"},
        {0.000000001, 9, "0.000000001"},
        {-0.05, 2, "-0.05"},
        {9.5, 0, "10"},
        {12345.678901, 6, "12345.678901"},
        {1.0e30, 2, "9000000000000000.00"},
        {-1.0e30, 0, "-900000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
        {std::numeric_limits<double>::infinity(), 2, "inf"},
        {-std::numeric_limits<double>::infinity(), 0, "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hsim::Fixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
    std::string text;
    // The smallest value has no positive counterpart in 64 bits, so negating it before writing
    // digits would overflow.
    hsim::AppendInt(text, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(text, "-9223372036854775808");
}

// The text the trace and the report have always had for values where the
// digits are easy to get wrong: halfway cases (the binary value itself just
// above or below), negative zero and what rounds to it, carries into a new
// digit, the powers of ten where the count of digits changes, the bound on
// the magnitude and decimals out of range.
TEST(NumberFormat, HalfwayCasesCarriesAndTheEdges) {
    // Negated in the table: a NaN shows no sign, while infinity does.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Scaling in double decides the halfway cases: 2.675 * 100 rounds to exactly 267.5 and goes up
    // to 2.68, but 1.005 * 100 stays just below 100.5 and gives 1.00. Decimals are held to 0 ..
    // 18, so 3.0 with 25 is scaled by 1e18, cut to 9e17 and written as 0.9 with 18 decimals.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.5, 0, "1"},
        {-0.5, 0, "-1"},
        {2.5, 0, "3"},
        {-0.125, 2, "-0.13"},
        {1.0005, 3, "1.001"},
        {2.675, 2, "2.68"},
        {1.005, 2, "1.00"},
        {0.45, 1, "0.5"},
        {-0.0, 3, "0.000"},
        {-0.0, 0, "0"},
        {-0.00049, 3, "0.000"},
        {-0.0005, 3, "-0.001"},
        {0.0167f, 6, "0.016700"},
        {1666.65, 4, "1666.6500"},
        {0.99999, 4, "1.0000"},
        {-9.99995, 4, "-10.0000"},
        {999.9996, 3, "1000.000"},
        {99999.5, 0, "100000"},
        {999999999.0, 0, "999999999"},
        {1000000000.0, 0, "1000000000"},
        {0.0999, 1, "0.1"},
        {4503599627370495.5, 0, "4503599627370496"},
        {123456789.123456789, 9, "123456789.123456784"},
        {1.0e9, 9, "900000000.000000000"},
        {std::numeric_limits<double>::lowest(), 3, "-900000000000000.000"},
        {std::numeric_limits<double>::denorm_min(), 9, "0.000000000"},
        {0.1, 18, "0.100000000000000000"},
        {3.0, 25, "0.900000000000000000"},
        {3.7, -2, "4"},
        {-kNaN, 3, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hsim::Fixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
}

} // namespace
