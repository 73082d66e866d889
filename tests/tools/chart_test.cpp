// The data behind the interactive charts and the comparison of two runs:
// every frame of a short flight; of a three-hour one a bounded page that
// still holds each touchdown frame by frame and every spike as a span's
// extreme; trace.csv read back as written; what changed per effect.
#include "output/chart_samples.h"
#include "output/column_grid.h"
#include "output/compare_report.h"
#include "output/gain_changes.h"
#include "output/trace_reader.h"
#include "output/trace_writer.h"
#include "tests/common/work_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

// The samples' JSON read back: each array expanded ([v,n] is v n times).
struct Decoded {
    std::vector<double> time;
    std::vector<long> frame;
    std::vector<std::vector<double>> series;
};

class JsonArrays {
public:
    explicit JsonArrays(const std::string& text) : text_(text) {}

    // The array after `"key":` (or the next one when key is empty).
    std::vector<double> Next(const std::string& key = "") {
        if (!key.empty()) {
            at_ = text_.find("\"" + key + "\":[", at_) + key.size() + 3;
        } else {
            at_ = text_.find('[', at_);
        }
        std::vector<double> values;
        ++at_; // past '['
        while (text_[at_] != ']') {
            if (text_[at_] == ',') {
                ++at_;
            }
            if (text_[at_] == '[') {
                ++at_;
                const double value = Number();
                ++at_; // ','
                const double count = Number();
                values.insert(values.end(), static_cast<std::size_t>(count), value);
                ++at_; // ']'
            } else {
                values.push_back(Number());
            }
        }
        ++at_;
        return values;
    }

private:
    double Number() {
        char* end = nullptr;
        const double value = std::strtod(text_.c_str() + at_, &end);
        at_ = static_cast<std::size_t>(end - text_.c_str());
        return value;
    }
    std::string text_;
    std::size_t at_ = 0;
};

Decoded Decode(const hsim::ChartSamples& samples, std::size_t seriesCount) {
    std::string json;
    samples.AppendJson(json);
    JsonArrays arrays(json);
    Decoded d;
    d.time = arrays.Next("t");
    for (double f : arrays.Next("f")) {
        d.frame.push_back(static_cast<long>(f));
    }
    arrays.Next("s");
    // "s":[[...],[...]]: the first inner array starts right after.
    JsonArrays inner(json.substr(json.find("\"s\":[") + 5));
    for (std::size_t s = 0; s < seriesCount; ++s) {
        d.series.push_back(inner.Next());
    }
    return d;
}

// A frame's series added as one row hold exactly what one add per series
// would: a first value as it is (NaN too), later ones widening the range,
// a series left out of the row untouched, a span over several columns and
// one across the grid's doubling.
TEST(ColumnGrid, ARowHoldsWhatOneAddPerSeriesWould) {
    const double nan = std::nan("");
    struct Add {
        double from;
        double to;
        std::vector<double> values; // per series
    };
    // Series 3 is in the first row only; series 2 begins with NaN.
    const std::vector<std::size_t> skip = {3};
    const std::vector<Add> adds = {
        {0.000, 0.0005, {1.0, -2.5, nan, 7.0, 0.0}},  {0.0005, 0.001, {0.5, -3.0, 4.0, 1.0, -0.0}},
        {0.001, 0.0042, {2.0, 9.0, -1.0, 2.0, 1e30}}, {0.0042, 2.5, {-7.0, 0.25, 3.0, 5.0, -1e30}},
        {2.5, 2.5, {8.0, 8.0, 8.0, 8.0, 8.0}},
    };
    const std::size_t series = 5;
    hsim::ColumnGrid byRow(series);
    hsim::ColumnGrid bySeries(series);
    hsim::ColumnGrid::Row row(series);
    for (const Add& add : adds) {
        for (std::size_t s = 0; s < series; ++s) {
            if (std::find(skip.begin(), skip.end(), s) != skip.end() && add.from > 0) {
                continue;
            }
            row.SetBand(s, add.values[s], add.values[s] + 1);
            bySeries.AddBand(s, add.from, add.to, add.values[s], add.values[s] + 1);
        }
        byRow.AddRow(add.from, add.to, row);
    }
    ASSERT_EQ(byRow.ColumnSeconds(), bySeries.ColumnSeconds());
    for (std::size_t s = 0; s < series; ++s) {
        for (std::size_t c = 0; c < hsim::ColumnGrid::kColumns; ++c) {
            const hsim::ColumnGrid::Range a = byRow.At(s, c);
            const hsim::ColumnGrid::Range b = bySeries.At(s, c);
            ASSERT_EQ(a.any, b.any) << "series " << s << " column " << c;
            // Bit for bit: NaN as NaN, -0 as -0.
            ASSERT_EQ(std::memcmp(&a.low, &b.low, sizeof a.low), 0) << s << " " << c;
            ASSERT_EQ(std::memcmp(&a.high, &b.high, sizeof a.high), 0) << s << " " << c;
        }
    }
}

TEST(ChartSamples, AShortFlightKeepsEveryFrameAsTheTraceWritesIt) {
    hsim::ChartSamples samples({0, 3});
    for (std::size_t f = 1; f <= 100; ++f) {
        const double values[] = {f < 50 ? 2500.0 : -10000.0, 0.0005 * static_cast<double>(f)};
        samples.Add(f, f / 60.0, values, hsim::ChartMoment::Plain);
    }
    ASSERT_TRUE(samples.EveryFrame());
    std::string json;
    samples.AppendJson(json);
    // A run of one value is one item.
    EXPECT_THAT(json, HasSubstr("[[2500,49],[-10000,51]]"));
    const Decoded d = Decode(samples, 2);
    ASSERT_EQ(d.time.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(d.frame[i], static_cast<long>(i + 1));
        EXPECT_NEAR(d.time[i], (i + 1) / 60.0, 0.00005);
        // Written with the trace's three decimals, half away from zero.
        EXPECT_NEAR(d.series[1][i], std::round(0.5 * static_cast<double>(i + 1)) / 1000, 1e-9);
    }
}

// A three-hour flight at 60 frames a second: a touchdown every six minutes,
// the flaps every ten seconds (more events than the windows can hold), a
// one-frame spike far from any event.
TEST(ChartSamples, AThreeHourFlightShowsEachTouchdownFrameByFrameInABoundedPage) {
    constexpr std::size_t kFrames = 3 * 3600 * 60;
    constexpr std::size_t kSpike = 1234567 % kFrames + 100;
    hsim::ChartSamples samples({0, 0});
    std::vector<std::size_t> touchdowns;
    for (std::size_t f = 1; f <= kFrames; ++f) {
        const bool touchdown = f % (6 * 3600) == 0;
        const bool flaps = f % 600 == 0;
        if (touchdown) {
            touchdowns.push_back(f);
        }
        // The jolt's level is its frame's number: each frame tells itself apart.
        const double values[] = {
            touchdown || (f > 1 && touchdowns.size() > 0 && f - touchdowns.back() < 30)
                ? static_cast<double>(f % 10000)
                : 0.0,
            f == kSpike ? 9999.0 : static_cast<double>(f % 7)};
        samples.Add(f, static_cast<double>(f) / 60.0, values,
                    touchdown ? hsim::ChartMoment::Touchdown
                    : flaps   ? hsim::ChartMoment::Event
                              : hsim::ChartMoment::Plain);
    }
    ASSERT_FALSE(samples.EveryFrame());
    std::string json;
    samples.AppendJson(json);
    EXPECT_LT(json.size(), 4u * 1024 * 1024);
    const Decoded d = Decode(samples, 2);
    EXPECT_LE(d.time.size(), hsim::ChartSamples::kTouchdownFrames +
                                 hsim::ChartSamples::kEventFrames + 2 * hsim::ChartSamples::kSpans);
    std::map<long, std::size_t> byFrame;
    for (std::size_t i = 0; i < d.frame.size(); ++i) {
        if (d.frame[i] > 0) {
            byFrame[d.frame[i]] = i;
        }
        if (i > 0) {
            EXPECT_LE(d.time[i - 1], d.time[i]) << "in time order at " << i;
        }
    }
    ASSERT_EQ(touchdowns.size(), 30u);
    for (const std::size_t t : touchdowns) {
        // Two seconds before, four after, each frame with its own value.
        for (std::size_t f = t - 120; f <= std::min(t + 240, kFrames); ++f) {
            ASSERT_EQ(byFrame.count(static_cast<long>(f)), 1u) << "frame " << f;
            const std::size_t i = byFrame[static_cast<long>(f)];
            EXPECT_NEAR(d.time[i], static_cast<double>(f) / 60.0, 0.00005);
            EXPECT_EQ(d.series[0][i], f >= t && f - t < 30 ? static_cast<double>(f % 10000) : 0.0);
        }
    }
    // Outside the windows the spans keep the extremes: the spike shows.
    double highest = 0;
    for (double v : d.series[1]) {
        highest = std::max(highest, v);
    }
    EXPECT_EQ(highest, 9999.0);
}

TEST(TraceReader, ReadsBackWhatTheTraceWriterWrote) {
    testing_support::WorkDir dir;
    std::string text;
    hsim::AppendTraceHeader(text);
    hsim::FlightFrame frame;
    frame.time = 12.5;
    frame.airSpeed = 107.533f;
    frame.verticalSpeed = -1.5f;
    frame.pitch = 0.073;
    frame.roll = -0.25;
    frame.onGround = 0;
    frame.flaps = 2;
    frame.events = 1;
    hsim::FrameRecord levels;
    levels.playing = 0b101;
    levels.magnitude[0] = 2160;
    levels.magnitude[2] = -10000;
    levels.magnitude[5] = 7000;
    hsim::AppendTraceRow(text, 41, frame, 0.0167f, levels);
    testing_support::WriteFile("trace.csv", text);

    hsim::TraceReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open("trace.csv", error)) << error;
    hsim::TraceRow row;
    ASSERT_TRUE(reader.Next(row, error)) << error;
    EXPECT_EQ(row.frame, 42u);
    EXPECT_EQ(row.values.time, 12.5);
    EXPECT_EQ(row.values.airSpeed, 107.533f);
    EXPECT_EQ(row.values.verticalSpeed, -1.5f);
    EXPECT_EQ(row.values.pitch, 0.073);
    EXPECT_EQ(row.values.roll, -0.25);
    EXPECT_EQ(row.values.onGround, 0);
    EXPECT_EQ(row.values.flaps, 2);
    EXPECT_EQ(row.levels.playing, 0b101);
    for (int e = 0; e < kEffectCount; ++e) {
        EXPECT_EQ(row.levels.magnitude[e], levels.magnitude[e]) << e;
    }
    EXPECT_FALSE(reader.Next(row, error));
    EXPECT_EQ(error, "");
}

TEST(TraceReader, NamesWhatIsWrong) {
    testing_support::WorkDir dir;
    struct Case {
        const char* what;
        std::string text;
        bool opens;
        const char* error;
    };
    std::string header;
    hsim::AppendTraceHeader(header);
    std::string row;
    hsim::AppendTraceRow(row, 0, hsim::FlightFrame{}, 0.0f, hsim::FrameRecord{});
    std::string badNumber = row;
    badNumber.replace(badNumber.find(",1,0,1,"), 7, ",1,x,1,");
    const Case cases[] = {
        {"not a trace", "time,air_speed\n0.05,0\n", false,
         "trace.csv: not a trace.csv of haptiwing-sim (no column frame)"},
        {"a column missing", header.substr(0, header.rfind(',')) + "\n", false,
         "(no column buffet_magnitude)"},
        {"a field missing", header + row.substr(0, row.rfind(',')) + "\n", true,
         "trace.csv:2: 39 fields where the header names 40"},
        {"not a number", header + badNumber, true,
         "trace.csv:2: not a number where the trace has one"},
    };
    for (const Case& c : cases) {
        testing_support::WriteFile("trace.csv", c.text);
        hsim::TraceReader reader;
        std::string error;
        ASSERT_EQ(reader.Open("trace.csv", error), c.opens) << c.what;
        hsim::TraceRow read;
        if (c.opens) {
            EXPECT_FALSE(reader.Next(read, error)) << c.what;
        }
        EXPECT_THAT(error, HasSubstr(c.error)) << c.what;
    }
}

hsim::TraceRow Row(std::size_t frame, double time, std::int32_t rollPush, bool plays = true) {
    hsim::TraceRow row;
    row.frame = frame;
    row.values.time = time;
    row.levels.magnitude[10] = rollPush;
    row.levels.playing = plays ? 1u << 10 : 0;
    return row;
}

TEST(CompareBuilder, TellsFeltShareAndPeakAndClippingPerRun) {
    hsim::CompareBuilder compare("a", "b");
    // Each level holds for the second until the next frame.
    const std::int32_t a[] = {0, 5000, -8000, 5000, 0};
    const std::int32_t b[] = {0, 12000, -16000, 5000, 3000};
    for (std::size_t f = 0; f < 5; ++f) {
        compare.Add(Row(f + 1, static_cast<double>(f + 1), a[f]),
                    Row(f + 1, static_cast<double>(f + 1), b[f], f != 4));
    }
    EXPECT_EQ(compare.Duration(), 5.0);
    const hsim::EffectChange& ra = compare.Change(0, 10);
    const hsim::EffectChange& rb = compare.Change(1, 10);
    EXPECT_EQ(ra.secondsFelt, 3.0);
    EXPECT_EQ(ra.secondsClipped, 0.0);
    EXPECT_EQ(ra.peak, 80.0);
    EXPECT_EQ(rb.secondsFelt, 3.0);
    EXPECT_EQ(rb.secondsClipped, 2.0);
    EXPECT_EQ(rb.peak, 160.0); // the last frame's 3000 did not play
    const std::string table = compare.TableText();
    EXPECT_THAT(
        table,
        HasSubstr("roll_push        60.0 %    60.0 %    80.0 %   160.0 %     0.0 %    40.0 %"));
    const std::string html = compare.Html("");
    EXPECT_THAT(html, HasSubstr("<tr class=\"changed\"><td>roll_push</td>"));
    // The same share of the flight felt, at twice the peak.
    EXPECT_THAT(html, HasSubstr("<td class=\"n\">60.0 %</td><td class=\"n\">same</td>"));
    EXPECT_THAT(html, HasSubstr("<td class=\"n\">160.0 %</td><td class=\"n\">+80.0 "
                                "points</td>"));
    EXPECT_THAT(html, HasSubstr("\"series\":[10,23]")); // both runs in the roll push's lane
}

TEST(CompareBuilder, ScalesEachRunByTheGainItsPluginSet) {
    // B's plug-in set 50 %, then 25 % from frame 3; A's never set one.
    testing_support::WorkDir dir;
    testing_support::WriteFile(
        "events.csv",
        "frame,time,stage,method,object,effect,result,details\n"
        "1,0.0167,frame,IDirectInputDevice8A::SetProperty,2,,0x00000000 DI_OK,property 9 data 0\n"
        "1,0.0167,frame,IDirectInputDevice8A::SetProperty,2,,0x00000000 DI_OK,"
        "property 7 data 5000\n"
        "2,0.0333,frame,IDirectInputDevice8A::SetProperty,2,,0x80070057 E_INVALIDARG,"
        "property 7 data 9000\n"
        "3,0.0500,frame,IDirectInputDevice8A::SetProperty,2,,0x00000000 DI_OK,"
        "property 7 data 2500\n");
    std::vector<hsim::GainChange> gains;
    std::string error;
    ASSERT_TRUE(hsim::ReadGainChanges("events.csv", gains, error)) << error;
    ASSERT_EQ(gains.size(), 2u); // the failed call changed nothing
    EXPECT_EQ(hsim::GainText(gains), "50 %, then 25 % from frame 3");
    EXPECT_FALSE(hsim::ReadGainChanges("no-such-events.csv", gains, error));

    hsim::CompareBuilder compare("a", "b");
    compare.SetGains(1, gains);
    const std::int32_t levels[] = {10000, 16000, 16000, 0};
    for (std::size_t f = 0; f < 4; ++f) {
        const double t = static_cast<double>(f + 1);
        compare.Add(Row(f + 1, t, levels[f]), Row(f + 1, t, levels[f]));
    }
    EXPECT_EQ(compare.Change(0, 10).peak, 160.0);
    EXPECT_EQ(compare.Change(1, 10).peak, 80.0);          // 16000 at 50 %
    EXPECT_EQ(compare.Change(0, 10).secondsClipped, 2.0); // 160 % for two seconds
    EXPECT_EQ(compare.Change(1, 10).secondsClipped, 0.0);
    const std::string html = compare.Html("");
    EXPECT_THAT(html, HasSubstr("<strong>A</strong> 100 % (never set), <strong>B</strong> 50 %, "
                                "then 25 % from frame 3."));
}

TEST(CompareBuilder, SameFlightAsksForTheSameFrameTimeAndFlightValues) {
    EXPECT_EQ(hsim::CompareBuilder::SameFlight(Row(3, 0.05, 1), Row(3, 0.05, 2000)), "");
    EXPECT_THAT(hsim::CompareBuilder::SameFlight(Row(3, 0.05, 1), Row(4, 0.05, 1)),
                HasSubstr("frame 3 differs"));
    EXPECT_THAT(hsim::CompareBuilder::SameFlight(Row(3, 0.05, 1), Row(3, 0.06, 1)),
                HasSubstr("A at 0.0500 s, 0.000 km/h; B at 0.0600 s"));
}

} // namespace
