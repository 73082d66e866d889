// The flight values of one frame, each with a value of its own, where the
// tool puts them: trace.csv's columns (names, order, decimals) and the
// stand-in host's fields the plug-in reads them from.
#include "input/flight_value_bindings.h"
#include "output/trace_writer.h"
#include "sim/host/flight_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// No two values alike, so that a value in another's place shows.
hsim::FlightFrame DistinctFrame() {
    hsim::FlightFrame frame;
    frame.time = 1.5;
    frame.airSpeed = 120.25f;
    frame.verticalSpeed = -2.5f;
    frame.pitch = 0.03125;
    frame.heading = 1.75;
    frame.roll = -0.0625;
    frame.onGround = 4;
    frame.gearUp = 5;
    frame.gearDown = 6;
    frame.flaps = 3;
    frame.groundType = 7;
    frame.events = hsim::kEventPause | hsim::kEventAircraftLost;
    return frame;
}

std::string Line(const std::string& text, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = text.find('\n', start) + 1;
    }
    return text.substr(start, text.find('\n', start) - start);
}

TEST(FlightValues, TraceHasEachValueInItsColumnWithItsDecimals) {
    hsim::Flight flight;
    flight.frames.push_back(DistinctFrame());
    hsim::FlightRecord record;
    record.frames.resize(1);
    const std::string trace = hsim::TraceCsv(flight, record);

    const std::string header = Line(trace, 0);
    EXPECT_EQ(header.substr(0, header.find(",taxi_plays")),
              "frame,time,frame_time,air_speed,vertical_speed,pitch,heading,roll,on_ground,"
              "gear_up,gear_down,flaps,ground,event");
    const std::string row = Line(trace, 1);
    EXPECT_EQ(row.substr(0, row.find(",0,0")),
              "1,1.5000,1.500000,120.250,-2.500,0.03125,1.75000,-0.06250,4,5,6,3,7,"
              "pause aircraft-lost");
}

TEST(FlightValues, EachValueTheHostGivesLandsOnItsStandInField) {
    standin::FlightState state;
    hsim::ApplyValues(DistinctFrame(), state);
    EXPECT_EQ(state.orientation[0], 0.03125);
    EXPECT_EQ(state.orientation[1], 1.75);
    EXPECT_EQ(state.orientation[2], -0.0625);
    EXPECT_EQ(state.airSpeed, 120.25f);
    EXPECT_EQ(state.verticalSpeed, -2.5f);
    EXPECT_EQ(state.onGround, 4);
    EXPECT_EQ(state.gearUp, 5);
    EXPECT_EQ(state.gearDown, 6);
    EXPECT_EQ(state.flapsPosition, 3);
    EXPECT_EQ(state.groundType, 7);
    // The events are the runner's to apply, as calls and run state.
    EXPECT_FALSE(state.paused);
    EXPECT_TRUE(state.aircraftUsable);
}

} // namespace
