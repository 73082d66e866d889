// report.html: its SVG plots are well-formed and the effect plot has one
// series per effect; the page is self-contained.
#include "input/circuit.h"
#include "output/report_writer.h"
#include "run/flight_record.h"
#include "xml_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A record as a replay of `flight` might give it: every effect playing in
// turns with a level that follows the frame, some negative.
hsim::FlightRecord MadeUpRecord(const hsim::Flight& flight) {
    hsim::FlightRecord record;
    record.aircraft = "Test <aircraft> & co";
    record.stick = "two-axis";
    record.iniName = "Haptiwing.ini";
    for (std::size_t f = 0; f < flight.frames.size(); ++f) {
        hsim::FrameRecord frame;
        for (int e = 0; e < kEffectCount; ++e) {
            frame.magnitude[e] = static_cast<std::int32_t>((f * (e + 1)) % 9000) - 1000 * (e % 3);
            if ((f / 600 + e) % 3 != 0) {
                frame.playing = static_cast<std::uint16_t>(frame.playing | 1u << e);
            }
        }
        record.frames.push_back(frame);
    }
    record.messages.push_back({1, "Vyro_Haptiwing initialised : Stick \"X\" <1>", 3});
    return record;
}

std::vector<std::string> SvgBlocks(const std::string& html) {
    std::vector<std::string> blocks;
    std::size_t start = 0;
    while ((start = html.find("<svg", start)) != std::string::npos) {
        const std::size_t end = html.find("</svg>", start);
        blocks.push_back(html.substr(start, end + 6 - start));
        start = end;
    }
    return blocks;
}

class Report : public ::testing::Test {
protected:
    hsim::Flight flight = hsim::BuildCircuit();
    std::string html = hsim::ReportHtml(flight, MadeUpRecord(flight));
};

TEST_F(Report, PlotsAreWellFormedSvg) {
    const auto blocks = SvgBlocks(html);
    ASSERT_EQ(blocks.size(), 2u);
    for (const std::string& svg : blocks) {
        std::vector<tools_test::XmlElement> elements;
        EXPECT_EQ(tools_test::CheckXml(svg, elements), "");
        ASSERT_FALSE(elements.empty());
        EXPECT_EQ(elements[0].name, "svg");
    }
}

TEST_F(Report, EffectPlotHasOneSeriesPerEffectWithAPath) {
    std::vector<tools_test::XmlElement> elements;
    ASSERT_EQ(tools_test::CheckXml(SvgBlocks(html).at(0), elements), "");
    std::vector<std::string> series;
    std::size_t paths = 0;
    for (const auto& element : elements) {
        for (const auto& [name, value] : element.attributes) {
            if (name == "data-series") {
                series.push_back(value);
            }
            if (element.name == "path" && name == "d") {
                ++paths;
                EXPECT_THAT(value, ::testing::StartsWith("M"));
            }
        }
    }
    std::vector<std::string> expected;
    for (const auto& effect : kEffectRoster) {
        expected.push_back(effect.name);
    }
    EXPECT_EQ(series, expected);
    EXPECT_EQ(paths, expected.size());
}

TEST_F(Report, MarksEveryPhaseAndEscapesText) {
    std::vector<tools_test::XmlElement> elements;
    ASSERT_EQ(tools_test::CheckXml(SvgBlocks(html).at(0), elements), "");
    std::size_t phases = 0;
    for (const auto& element : elements) {
        for (const auto& [name, value] : element.attributes) {
            phases += name == "class" && value == "phase";
        }
    }
    EXPECT_EQ(phases, flight.phases.size());
    EXPECT_THAT(html, ::testing::HasSubstr("Test &lt;aircraft&gt; &amp; co"));
    EXPECT_THAT(html, ::testing::HasSubstr("Stick &quot;X&quot; &lt;1&gt;"));
}

TEST_F(Report, NeedsNothingFromOutside) {
    EXPECT_THAT(html, ::testing::Not(::testing::HasSubstr("<script")));
    EXPECT_THAT(html, ::testing::Not(::testing::HasSubstr("<link")));
    EXPECT_THAT(html, ::testing::Not(::testing::HasSubstr("src=")));
    EXPECT_THAT(html, ::testing::Not(::testing::HasSubstr("href")));
    EXPECT_THAT(html, ::testing::Not(::testing::HasSubstr("url(")));
}

TEST(ReportLong, AnHourOfFramesStaysASmallPage) {
    const hsim::Flight flight = hsim::BuildLongFlight(216000);
    const std::string html = hsim::ReportHtml(flight, MadeUpRecord(flight));
    EXPECT_LT(html.size(), 4u * 1024 * 1024);
}

} // namespace
