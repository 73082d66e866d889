// report.html and the terminal summary, built from small made-up flights:
// the plot is spaced by time with a bounded axis, draws what is felt as a
// share of full force, says why an effect was not felt, keeps its labels
// apart, fits narrow screens, and needs nothing from outside.
#include "input/circuit.h"
#include "output/label_rows.h"
#include "output/report_builder.h"
#include "output/time_ticks.h"
#include "shared/flight_record.h"
#include "tests/tools/effect_index.h"
#include "tests/tools/xml_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using namespace tools_test;

hsim::ReportHeading Heading() {
    return {"test flight", "Test <aircraft> & co", "two-axis", "Haptiwing.ini", ""};
}

// The kind decides what `value` means: the number of iterations for Start, the gain for SetGain,
// the command for Command. An effect of -1 is a call on the device as a whole, and a code of 0 is
// success.
hsim::DeviceCallRecord Call(std::size_t frame, hsim::CallKind kind, int effect,
                            std::int32_t code = 0, std::uint32_t value = 0) {
    hsim::DeviceCallRecord call{frame, "frame", "", 0, "", "", ""};
    call.kind = kind;
    call.effectIndex = effect;
    call.code = code;
    call.value = value;
    return call;
}

// Creation is put in frame 1. The duration is in microseconds, 300000 being 0.3 s, and a failing
// `code` makes the effect one the device refused.
hsim::DeviceCallRecord Created(int effect, std::uint32_t duration, std::int32_t code = 0) {
    hsim::DeviceCallRecord call = Call(1, hsim::CallKind::CreateEffect, effect, code);
    call.duration = duration;
    return call;
}

// Used both as a duration and as a number of iterations, for an effect that plays until it is
// stopped.
constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

// A flight that the tests script call by call: frames of the given times,
// with each effect's held level and whether the device says it plays.
class Script {
public:
    // A scripted flight begins with a device that was created. A test of a flight without one has
    // to replace the builder or make its own.
    Script() : builder(Heading()) { builder.AddCall(Call(1, hsim::CallKind::CreateDevice, -1)); }

    // Calls take effect at the time of the frame that follows them, so a script adds them first: a
    // start added before Frame(4) is felt from 4.0 s on. `playing` has bit e set for effect e.
    void Frame(double time, std::int32_t magnitude = 0, std::uint16_t playing = 0) {
        hsim::FlightFrame frame;
        frame.time = time;
        hsim::FrameRecord levels;
        levels.playing = playing;
        // Every effect holds the same level, playing or not, so what is felt can differ between
        // effects just through their calls and playing bits.
        for (auto& m : levels.magnitude) {
            m = magnitude;
        }
        builder.AddFrame(frame, levels);
    }

    // The highest felt share in the plot columns that [from, to) covers.
    float FeltBetween(int effect, double from, double to) const {
        return HighestBetween(hsim::ReportBuilder::kFeltSeries + effect, from, to);
    }
    // The highest share held there, or -1 where nothing is held.
    float HeldBetween(int effect, double from, double to) const {
        return HighestBetween(hsim::ReportBuilder::kHeldSeries + effect, from, to);
    }
    float HighestBetween(std::size_t series, double from, double to) const {
        const hsim::ColumnGrid& grid = builder.Grid();
        // The felt series lie below kHeldSeries, the held ones from there on. Nothing felt is a
        // force of 0, but nothing held must differ from a held level of 0, hence -1.
        float high = series < hsim::ReportBuilder::kHeldSeries ? 0.0f : -1.0f;
        for (std::size_t c = 0; c < hsim::ColumnGrid::kColumns; ++c) {
            const double t0 = c * grid.ColumnSeconds();
            const hsim::ColumnGrid::Range& r = grid.At(series, c);
            // A column counts when it lies wholly inside the window. One that straddles a start or
            // a stop may hold both levels, so the tests leave a gap around such moments. A window
            // in which no column fits gives the starting value.
            if (r.any && t0 >= from && t0 + grid.ColumnSeconds() <= to) {
                high = std::max(high, r.high);
            }
        }
        return high;
    }

    hsim::ReportBuilder builder;
};

TEST(ReportFelt, AOneShotEffectIsFeltForItsDurationTimesItsIterationsOnly) {
    // Two ways to 0.6 s: the gear lock plays 0.3 s twice and the touchdown 0.6 s once, both from
    // 4.0 s. No gain is set, so 3000 of 10000 is 30 %.
    Script s;
    s.builder.AddCall(Created(kGearLock, 300000)); // 0.3 s
    s.builder.AddCall(Created(kTouchdown, 600000));
    for (int i = 1; i <= 10; ++i) {
        if (i == 4) {
            s.builder.AddCall(Call(4, hsim::CallKind::Start, kGearLock, 0, 2));
            s.builder.AddCall(Call(4, hsim::CallKind::Start, kTouchdown, 0, 1));
        }
        // Frames of a whole second: the device no longer plays either by the
        // frame's end, yet the pilot felt both.
        s.Frame(i, 3000, 0);
    }
    EXPECT_FLOAT_EQ(s.FeltBetween(kGearLock, 4.0, 4.6), 30.0f);
    // Frame 4 lasts until 5.0 s, so silence from 4.7 s shows that the effect's end is placed
    // within the frame.
    EXPECT_FLOAT_EQ(s.FeltBetween(kGearLock, 4.7, 10.0), 0.0f);
    EXPECT_FLOAT_EQ(s.FeltBetween(kGearLock, 0.0, 3.9), 0.0f);
    EXPECT_FLOAT_EQ(s.FeltBetween(kTouchdown, 4.0, 4.55), 30.0f);
    EXPECT_FLOAT_EQ(s.FeltBetween(kTouchdown, 4.7, 10.0), 0.0f);
    // The time comes from the Start call, since the playing bits are 0 in every frame here.
    EXPECT_NEAR(s.builder.Effect(kGearLock).secondsPlaying, 0.6, 1e-9);
    EXPECT_EQ(s.builder.Effect(kGearLock).starts, 1u);
}

TEST(ReportFelt, AHeldLevelIsNotFeltWhileTheEffectDoesNotPlay) {
    Script s;
    s.builder.AddCall(Created(kXSpring, kInfinite));
    s.builder.AddCall(Created(kTouchdown, 600000));
    for (int i = 1; i <= 20; ++i) {
        if (i == 5) {
            s.builder.AddCall(Call(5, hsim::CallKind::Start, kXSpring, 0, kInfinite));
        }
        if (i == 15) {
            s.builder.AddCall(Call(15, hsim::CallKind::Stop, kXSpring));
        }
        // Frames are half a second apart, so the bit is set from 2.5 s up to 7.5 s, in step with
        // the Start and Stop above, while the level stays at 10000 throughout.
        s.Frame(i * 0.5, 10000, i >= 5 && i < 15 ? 1u << kXSpring : 0u);
    }
    EXPECT_FLOAT_EQ(s.FeltBetween(kXSpring, 0, 2.4), 0.0f);
    EXPECT_FLOAT_EQ(s.FeltBetween(kXSpring, 2.6, 7.4), 100.0f);
    EXPECT_FLOAT_EQ(s.FeltBetween(kXSpring, 7.6, 10), 0.0f);
    // The touchdown ramp holds full force from its creation but never played.
    EXPECT_FLOAT_EQ(s.FeltBetween(kTouchdown, 0, 10), 0.0f);
    EXPECT_FALSE(s.builder.Effect(kTouchdown).everPlayed);
    const std::string html = s.builder.Html();
    EXPECT_THAT(html, HasSubstr("never played: the flight never called for it</span>"));
}

TEST(ReportFelt, AnEffectHoldsNothingBeforeItFirstPlays) {
    // The touchdown's ramp waits at full level for the first touchdown: not a
    // jolt to come, so nothing is drawn as held until it plays.
    Script s;
    s.builder.AddCall(Created(kTouchdown, 600000));
    s.builder.AddCall(Created(kXSpring, kInfinite));
    s.builder.AddCall(Call(1, hsim::CallKind::Start, kXSpring, 0, kInfinite));
    for (int i = 1; i <= 20; ++i) {
        if (i == 10) {
            s.builder.AddCall(Call(10, hsim::CallKind::Start, kTouchdown, 0, 1));
        }
        // The touchdown's bit is never set, so its Start call has to make it felt, from 5.0 s to
        // 5.6 s.
        s.Frame(i * 0.5, 10000, 1u << kXSpring);
    }
    EXPECT_FLOAT_EQ(s.HeldBetween(kTouchdown, 0, 4.9), -1.0f);
    // The level still counts as held after the 0.6 s have run out; it is the waiting before the
    // first start that is left out.
    EXPECT_FLOAT_EQ(s.HeldBetween(kTouchdown, 5.1, 10), 100.0f);
    EXPECT_FLOAT_EQ(s.FeltBetween(kTouchdown, 5.0, 5.55), 100.0f);
    EXPECT_FLOAT_EQ(s.HeldBetween(kXSpring, 0.6, 10), 100.0f);
}

TEST(ReportFelt, StartsCountStartCallsAndPausesAreapart) {
    Script s;
    s.builder.AddCall(Created(kXSpring, kInfinite));
    for (int i = 1; i <= 30; ++i) {
        if (i == 2) {
            s.builder.AddCall(Call(2, hsim::CallKind::Start, kXSpring, 0, kInfinite));
        }
        // With frames a second apart, the device pauses at 5, 15 and 25 s and continues at 8, 18
        // and 28 s: three pauses of 3 s, 9 s in all.
        if (i % 10 == 5) {
            s.builder.AddCall(Call(i, hsim::CallKind::Command, -1, 0, 0x04)); // pause
        }
        if (i % 10 == 8) {
            s.builder.AddCall(Call(i, hsim::CallKind::Command, -1, 0, 0x08)); // continue
        }
        const bool paused = i % 10 >= 5 && i % 10 < 8;
        s.Frame(i, 5000, i >= 2 && !paused ? 1u << kXSpring : 0u);
    }
    const hsim::EffectTally& spring = s.builder.Effect(kXSpring);
    // The spring's playing bit drops out and returns three times, but a return after a pause is no
    // start.
    EXPECT_EQ(spring.starts, 1u);
    EXPECT_EQ(spring.pauses, 3u);
    EXPECT_EQ(s.builder.DevicePauses(), 3u);
    EXPECT_DOUBLE_EQ(s.builder.SecondsPaused(), 9.0);
    EXPECT_FLOAT_EQ(s.FeltBetween(kXSpring, 5.1, 7.9), 0.0f);
    EXPECT_FLOAT_EQ(s.FeltBetween(kXSpring, 8.1, 14.9), 50.0f);
}

struct TickCase {
    double span;
    // A limit, not a target: the first case uses all six, the others stay below theirs.
    std::size_t maxTicks;
    std::vector<std::string> labels;
    const char* title;
};

TEST(ReportTimeAxis, TicksAreChosenByTheSpanAndBounded) {
    // The steps are round, and the last label does not pass the span. For 390 s a step of a minute
    // gives 7 labels, where half a minute would need 14, past the limit of 10. 1e8 s is about
    // 27778 hours: steps of 4800 hours end at 24000, since 28800 lies beyond, and the hours are
    // not turned into days.
    const std::vector<TickCase> cases = {
        {0.05, 6, {"0.00", "0.01", "0.02", "0.03", "0.04", "0.05"}, "time (s)"},
        {12, 8, {"0", "2", "4", "6", "8", "10", "12"}, "time (s)"},
        {390, 10, {"0:00", "1:00", "2:00", "3:00", "4:00", "5:00", "6:00"}, "time (min:s)"},
        {3 * 3600.0, 8, {"0:00", "0:30", "1:00", "1:30", "2:00", "2:30", "3:00"}, "time (h:mm)"},
        {1.0e8,
         8,
         {"0:00", "4800:00", "9600:00", "14400:00", "19200:00", "24000:00"},
         "time (h:mm)"},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.span);
        const hsim::TimeTicks ticks = hsim::ChooseTimeTicks(c.span, c.maxTicks);
        EXPECT_EQ(ticks.labels, c.labels);
        EXPECT_LE(ticks.times.size(), c.maxTicks);
        EXPECT_EQ(ticks.title, c.title);
    }
}

// The x of each tick label of the first (wide) plot.
std::vector<std::pair<std::string, double>> TickPlaces(const std::string& html) {
    std::vector<std::pair<std::string, double>> ticks;
    // Stopping at the end of the first svg keeps out the ticks of its narrow copy and of the value
    // plots.
    const std::size_t end = html.find("</svg>");
    std::size_t at = 0;
    while ((at = html.find("<text class=\"tick\" x=\"", at)) != std::string::npos && at < end) {
        // The length of the searched text, which leaves `at` on the first digit of x. stod then
        // reads up to the closing quote.
        at += 22;
        const double x = std::stod(html.substr(at));
        const std::size_t text = html.find('>', at) + 1;
        ticks.push_back({html.substr(text, html.find('<', text) - text), x});
    }
    return ticks;
}

TEST(ReportTimeAxis, ThePlotIsSpacedByTime) {
    // 100 frames of 0.01 s, then 100 of 1 s: 10 s lies a tenth along.
    Script s;
    double t = 0;
    for (int i = 0; i < 200; ++i) {
        // The flight lasts 1 s + 100 s = 101 s. Spaced by frames, 10 s would fall at frame 109 of
        // 200, past the middle.
        t += i < 100 ? 0.01 : 1.0;
        s.Frame(t);
    }
    std::map<std::string, double> x;
    for (const auto& [label, place] : TickPlaces(s.builder.Html())) {
        x[label] = place;
    }
    // Asked first, because operator[] would add an absent label with the place 0 and distort the
    // ratio.
    ASSERT_TRUE(x.count("0") && x.count("10") && x.count("100"));
    // Measured between labels and not from the plot's edge, so margins and scale cancel out. The
    // tolerance leaves room for rounded coordinates.
    EXPECT_NEAR((x["10"] - x["0"]) / (x["100"] - x["0"]), 0.1, 0.002);
}

TEST(ReportTimeAxis, AOneFrameFlightOfGreatLengthStaysASmallPage) {
    Script s;
    // More than three years in a single frame: neither the page nor the number of ticks may grow
    // with the span.
    s.Frame(100000000.0, 5000, 1u << kXSpring);
    const std::string html = s.builder.Html();
    EXPECT_LT(html.size(), 200u * 1024);
    EXPECT_LE(TickPlaces(html).size(), 12u);
}

TEST(ReportFindings, SayWhyAnEffectWasNotFelt) {
    Script refused;
    refused.builder.AddCall(Created(kRollPush, kInfinite, static_cast<std::int32_t>(0x80040201)));
    refused.Frame(1);
    const std::string html = refused.builder.Html();
    EXPECT_THAT(html, HasSubstr("the device refused to create it (DIERR_DEVICEFULL)"));
    EXPECT_THAT(html, Not(HasSubstr("0x80040201")));
    EXPECT_THAT(refused.builder.SummaryText("out", {}),
                HasSubstr("roll_push   never played: the device refused to create it "
                          "(DIERR_DEVICEFULL)"));

    Script oneAxis;
    oneAxis.builder.AddCall(Created(kYSpring, kInfinite));
    oneAxis.builder.AddCall(Call(1, hsim::CallKind::Start, kYSpring, 0, kInfinite));
    oneAxis.Frame(1, 4000, 1u << kYSpring);
    oneAxis.Frame(2, 4000, 1u << kYSpring);
    // This log line is what says that the stick has one axis. It comes after the frames, so the
    // reason has to be worked out when the text is asked for. The Y spring was started and its bit
    // is set, and still it must be reported as not felt.
    oneAxis.builder.AddLog("x\r\n**** g_dwNumForceFeedbackAxis < 2 !\r\n");
    const std::string summary = oneAxis.builder.SummaryText("out", {});
    EXPECT_THAT(summary, HasSubstr("The stick has only one actuated axis (X)"));
    EXPECT_THAT(summary, HasSubstr("not felt: pushes along Y, but the stick has only one "
                                   "actuated axis (X)"));

    hsim::ReportBuilder none(Heading());
    none.AddMessage({1, "Vyro_Haptiwing ==> No compatible Joystick found !", 3});
    none.AddFrame(hsim::FlightFrame{}, hsim::FrameRecord{});
    const std::string page = none.Html();
    // The finding stands above the plots. Were it absent, find would give npos, the largest value,
    // and the check would fail.
    EXPECT_LT(page.find("No joystick was found"), page.find("<svg"));
}

// What a pilot found misleading in the report, one row each: a few frames
// scripted call by call, and what the summary and the page must and must not
// say of them.
struct ReportDefect {
    const char* name;
    std::function<void(Script&)> fly;
    std::vector<std::string> summaryHas;
    std::vector<std::string> pageHas;
    std::vector<std::string> neither;
};

// `effect` created and started in frame 1, then ten frames of a second
// holding `magnitude` for every effect, `effect` playing.
void PlayFor(Script& s, std::initializer_list<int> effects, std::int32_t magnitude,
             std::uint32_t gain = 10000) {
    // 10000 is full gain, which leaves the levels as they are.
    s.builder.AddCall(Call(1, hsim::CallKind::SetGain, -1, 0, gain));
    std::uint16_t playing = 0;
    for (const int effect : effects) {
        s.builder.AddCall(Created(effect, kInfinite));
        s.builder.AddCall(Call(1, hsim::CallKind::Start, effect, 0, kInfinite));
        playing = static_cast<std::uint16_t>(playing | 1u << effect);
    }
    // The flight is 10 s long and its first frame is at 1 s, so the effects play for 9 s of it.
    // This is the 90.0 % in the rows below.
    for (int i = 1; i <= 10; ++i) {
        s.Frame(i, magnitude, playing);
    }
}

// The mask is 16 bits wide, so `effect` must be below 16.
std::uint16_t Bit(int effect) {
    return static_cast<std::uint16_t>(1u << effect);
}

// The percentages follow from what each row flies. A level of 5000 at a gain of 3000 gives 5000 x
// 3000 / 10000 = 1500, or 15.0 %, and the unscaled 50.0 % may appear nowhere. A level of 16200
// gives 162.0 % and clips for as long as it plays.
const ReportDefect kReportDefects[] = {
    {"every level is scaled by the gain the plug-in set, which the page states",
     [](Script& s) { PlayFor(s, {kRollPush}, 5000, 3000); },
     {"15.0 %", "device gain 30 % (the plug-in set 3000 of 10000)"},
     {">15.0 %<", "device gain 30 %"},
     {"50.0 %"}},
    {"a level past full force is marked where it clips and its share of the flight given",
     [](Script& s) { PlayFor(s, {kRollPush}, 16200); },
     {"Past full force:", "roll_push 90.0 %", "162.0 %"},
     {"<path class=\"clip\"", "roll_push 90.0 %"},
     {}},
    {"the hand's sum along an axis: a push and a rumble, which clip together",
     [](Script& s) {
         s.builder.AddCall(Call(1, hsim::CallKind::SetGain, -1, 0, 10000));
         for (const int e : {kRollPush, kTaxi}) {
             s.builder.AddCall(Created(e, kInfinite));
             s.builder.AddCall(Call(1, hsim::CallKind::Start, e, 0, kInfinite));
         }
         hsim::FrameRecord levels;
         levels.playing = Bit(kRollPush) | Bit(kTaxi);
         // The push is steady at 60 % and the rumble swings 50 % to both sides, so the sum runs
         // from 10 to 110 %. Neither passes full force alone; the clipping shows just in the sum.
         levels.magnitude[kRollPush] = 6000;
         levels.magnitude[kTaxi] = 5000;
         for (int i = 1; i <= 10; ++i) {
             hsim::FlightFrame frame;
             frame.time = i;
             s.builder.AddFrame(frame, levels);
         }
     },
     {"X force 10.0 .. 110.0 %, clipped 90.0 %"},
     {"data-series=\"x_force\"", "<td>X force</td><td class=\"n\">10.0 .. 110.0 %</td>"},
     {}},
    {"an option that switches an effect off is said beside it, on the plot and in the tables",
     [](Script& s) {
         // The mask ties the note to the buffet. The long text goes to the summary and the page's
         // tables, the short one onto the plot.
         s.builder.AddNote({"\"UseBuffetingEffect\" is 0, not 1: the buffet plays at 0",
                            "off: UseBuffetingEffect=0", Bit(kBuffet)});
         PlayFor(s, {kBuffet}, 0);
     },
     {"buffet ", "\"UseBuffetingEffect\" is 0, not 1: the buffet plays at 0\n"},
     {"<span class=\"reason\">&quot;UseBuffetingEffect&quot; is 0",
      ">off: UseBuffetingEffect=0</text>"},
     {}},
    {"the INI file's warnings reach the report, highlighted",
     [](Script& s) {
         // A mask of 0 ties the note to no effect, so it comes out as a finding under the INI
         // file's name.
         s.builder.AddNote({"unknown key \"LowestSpped\" in [A] (line 6)", "", 0});
         PlayFor(s, {kXSpring}, 3000);
     },
     {"Haptiwing.ini: unknown key \"LowestSpped\""},
     {"<p class=\"finding\"><strong>Haptiwing.ini:</strong> unknown key"},
     {}},
    {"effects that a situation's end stopped for good say so",
     [](Script& s) {
         s.builder.AddCall(Created(kXSpring, kInfinite));
         s.builder.AddCall(Call(1, hsim::CallKind::Start, kXSpring, 0, kInfinite));
         for (int i = 1; i <= 10; ++i) {
             if (i == 5) {
                 hsim::DeviceCallRecord stop = Call(5, hsim::CallKind::Stop, kXSpring);
                 // The stage is what marks this Stop as the work of a situation's end and not an
                 // ordinary one.
                 stop.stage = hsim::kEndSituationStage;
                 s.builder.AddCall(stop);
             }
             hsim::FlightFrame frame;
             frame.time = i;
             // A new situation starts a second later and the spring is not started again, which
             // makes the stop final.
             frame.events = i == 6 ? hsim::kEventStartSituation : 0u;
             hsim::FrameRecord levels;
             levels.playing = i < 5 ? Bit(kXSpring) : 0;
             s.builder.AddFrame(frame, levels);
         }
     },
     {"Stopped for good by the end of a situation: x_spring", "stopped for good at 5.0 s"},
     {"<span class=\"reason\">stopped for good at 5.0 s"},
     {}},
    {"the felt column never says felt what the note says was not",
     [](Script& s) {
         PlayFor(s, {kTouchdown}, 900);
         // With one axis a push along Y cannot be felt, so the 900 of 10000 is given as sent, 9.0
         // %, and not as a plain figure in the felt column.
         s.builder.AddLog("**** g_dwNumForceFeedbackAxis < 2 !\r\n");
     },
     {"not felt (sent 9.0 %)", "Y force not felt (sent -9.0 .. 9.0 %)"},
     {">not felt (sent 9.0 %)</td>"},
     {">9.0 %<", " 9.0 %  "}},
    {"a host without a window is named, not a missing joystick, in both",
     [](Script& s) {
         // The new builder drops the device's creation that Script added, along with anything else
         // fed so far, so this has to come before the frame and the log.
         s.builder = hsim::ReportBuilder(Heading());
         s.Frame(1);
         s.builder.AddLog("***** FullInitJoystick( ) hWnd == NULL\r\n");
     },
     {"The host had no window:", "never played: the host gave the plug-in no window"},
     {"<strong>The host had no window:</strong>"},
     {"No joystick was found"}},
    {"a stopped flight says at which frame and why",
     [](Script& s) {
         PlayFor(s, {kXSpring}, 3000);
         hsim::ReportHeading heading = Heading();
         heading.stopped = "stopped by Ctrl+C after frame 10";
         s.builder.SetHeading(heading);
     },
     {"The flight did not end: stopped by Ctrl+C after frame 10, at 10.0 s"},
     {"<strong>The flight did not end:</strong> stopped by Ctrl+C after frame 10"},
     {}},
    {"the airspeed plot draws the stall speed, moving with the flaps, and the buffet's onset",
     [](Script& s) {
         AircraftProfile profile{};
         profile.LowestSpeed = 115;
         profile.LowestFlapSpeed = 98;
         profile.FlapsPositionNbr = 3;
         s.builder.SetProfile(profile, true);
         for (int i = 1; i <= 10; ++i) {
             hsim::FlightFrame frame;
             frame.time = i;
             frame.airSpeed = 150;
             // The flaps go out at frame 6, which takes the stall speed from the clean 115 down
             // toward the 98 set for flaps. The line drops in a step, the V command of the path,
             // and not along a slope.
             frame.flaps = i > 5 ? 3 : 0;
             s.builder.AddFrame(frame, hsim::FrameRecord{});
         }
     },
     {},
     {"<path class=\"stall\" d=\"M", " V", "<path class=\"buffet-onset\" d=\"M"},
     {}},
    {"a narrow screen lists every phase and event below the plot",
     [](Script& s) {
         // Added before the first frame, so the phase begins at 0.00 s.
         s.builder.AddPhase("slow flight, flaps 2/3");
         PlayFor(s, {kXSpring}, 3000);
     },
     {},
     {"<div class=\"narrow-list\"><p><strong>Phases</strong></p><ol><li>0.00 s slow flight, "
      "flaps 2/3</li>"},
     {}},
};

TEST(ReportDefects, EachIsSaidAsItShouldBe) {
    for (const ReportDefect& defect : kReportDefects) {
        SCOPED_TRACE(defect.name);
        // A new script for each row, so no call or note carries over to the next.
        Script s;
        defect.fly(s);
        const std::string summary = s.builder.SummaryText("out", {});
        const std::string page = s.builder.Html();
        for (const std::string& text : defect.summaryHas) {
            EXPECT_THAT(summary, HasSubstr(text));
        }
        for (const std::string& text : defect.pageHas) {
            EXPECT_THAT(page, HasSubstr(text));
        }
        for (const std::string& text : defect.neither) {
            EXPECT_THAT(summary, Not(HasSubstr(text)));
            EXPECT_THAT(page, Not(HasSubstr(text)));
        }
    }
}

TEST(ReportSummary, ASaturatedMagnitudeKeepsTheColumnsInLine) {
    Script s;
    s.builder.AddCall(Created(kTouchdown, kInfinite));
    s.builder.AddCall(Created(kTaxi, kInfinite));
    s.builder.AddCall(Call(1, hsim::CallKind::Start, kTouchdown, 0, kInfinite));
    s.builder.AddCall(Call(1, hsim::CallKind::Start, kTaxi, 0, kInfinite));
    hsim::FrameRecord levels;
    levels.playing = 1u << kTouchdown | 1u << kTaxi;
    // The lowest 32-bit integer, written as a difference because 2147483648 does not fit an int.
    // For the same reason it cannot be negated, and its eleven characters are the widest an int
    // can print.
    levels.magnitude[kTouchdown] = -2147483647 - 1;
    levels.magnitude[kTaxi] = 384;
    hsim::FlightFrame frame;
    frame.time = 1;
    s.builder.AddFrame(frame, levels);
    const std::string summary = s.builder.SummaryText("out", {});
    // Every row of the table ends its "pauses" column at the same place.
    std::vector<std::size_t> ends;
    // The heading line and the two lines below it. Each is measured from its first character, so
    // equal lengths mean that the last columns end together.
    std::size_t at = summary.find("  effect ");
    for (int row = 0; row < 3; ++row) {
        const std::size_t end = summary.find('\n', at);
        ends.push_back(end - at);
        at = end + 1;
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(ends[0], ends[2]);
    EXPECT_THAT(summary, HasSubstr("-2147483648"));
    EXPECT_THAT(summary, HasSubstr("3.8 %"));
}

TEST(ReportSummary, NamesTheAircraftAsThePluginUsedItAndItsSection) {
    const std::string longName(70, 'A');
    // Of the 70 characters the plug-in keeps 63. The heading holds both: the name as given, and
    // the section found under the cut name.
    hsim::ReportBuilder found({"f", longName, "two-axis", "pilot.ini", longName.substr(0, 63), ""});
    // The plug-in's log when it finds the section: the message, then the name it used on a line of
    // its own.
    found.AddLog("===== GetCurrentPlane( ) SUCCEEDED\r\n" + longName.substr(0, 63) + "\r\n");
    const std::string text = found.SummaryText("out", {});
    EXPECT_THAT(text, HasSubstr("Aircraft \"" + longName.substr(0, 63) + "\", section [" +
                                longName.substr(0, 63) +
                                "] of pilot.ini; the name given had 70 "
                                "characters, of which the plug-in keeps "
                                "63"));

    hsim::ReportBuilder missing({"f", "Glider", "two-axis", "pilot.ini", ""});
    missing.AddLog("Plane [Glider] not found in HAPTIWING.INI, you could add it !\r\n"
                   "***** GetCurrentPlane( ) FAILED with INI file\r\nGlider\r\n");
    EXPECT_THAT(missing.SummaryText("out", {}), HasSubstr("pilot.ini has no section [Glider]"));
}

// A record as a replay of the circuit might give it: every effect playing in
// turns with a level that follows the frame, some negative.
hsim::FlightRecord MadeUpRecord(const hsim::Flight& flight) {
    hsim::FlightRecord record;
    record.flightName = flight.name;
    record.aircraft = "Test <aircraft> & co";
    record.stick = "two-axis";
    record.iniName = "Haptiwing.ini";
    record.calls.push_back(Call(1, hsim::CallKind::CreateDevice, -1));
    // Every effect is created and started without end, so the turns made below come from the
    // playing bits and not from durations.
    for (int e = 0; e < kEffectCount; ++e) {
        record.calls.push_back(Created(e, kInfinite));
        record.calls.push_back(Call(1, hsim::CallKind::Start, e, 0, kInfinite));
    }
    for (std::size_t f = 0; f < flight.frames.size(); ++f) {
        hsim::FrameRecord frame;
        for (int e = 0; e < kEffectCount; ++e) {
            // A saw-tooth: effect e rises by e + 1 a frame and wraps at 9000. The offset of 0,
            // 1000 or 2000 makes some levels negative: effect 1 starts at -1000 and at frame 1000
            // holds 2000 - 1000 = 1000.
            frame.magnitude[e] = static_cast<std::int32_t>((f * (e + 1)) % 9000) - 1000 * (e % 3);
            // In turns of 600 frames, an effect rests for one and plays for two. Effect 0 is
            // silent in frames 0 to 599, plays from 600 to 1799, then rests again.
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

// An absent attribute and an empty one both give an empty string, so callers cannot tell them
// apart.
std::string Attribute(const tools_test::XmlElement& element, const std::string& name) {
    for (const auto& [key, value] : element.attributes) {
        if (key == name) {
            return value;
        }
    }
    return std::string();
}

class CircuitReport : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the flight must stay above the
    // page built from it. Each test gets its own fixture and so builds both anew.
    hsim::Flight flight = hsim::BuildCircuit();
    std::string html = hsim::BuildReport(flight, MadeUpRecord(flight)).Html();
};

TEST_F(CircuitReport, PlotsAreWellFormedSvgWithOneSeriesPerEffect) {
    const auto blocks = SvgBlocks(html);
    ASSERT_EQ(blocks.size(), 4u); // two plots, each for wide and for narrow screens
    // Whole lists are compared in order, so an extra, absent or moved series fails the test as
    // well.
    std::vector<std::string> expected;
    for (const auto& effect : kEffectRoster) {
        expected.push_back(effect.name);
    }
    // Below the effects, what each axis felt in all.
    for (const char* axis : {"x_force", "y_force", "x_conditions", "y_conditions"}) {
        expected.push_back(axis);
    }
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        std::vector<tools_test::XmlElement> elements;
        // CheckXml gives an empty text for a well-formed block and fills the elements used below.
        ASSERT_EQ(tools_test::CheckXml(blocks[b], elements), "");
        ASSERT_FALSE(elements.empty());
        EXPECT_EQ(elements[0].name, "svg");
        EXPECT_EQ(Attribute(elements[0], "width"), ""); // sized by the page
        EXPECT_THAT(Attribute(elements[0], "viewBox"), ::testing::StartsWith("0 0 "));
        if (b < 2) {
            std::vector<std::string> series;
            for (const auto& element : elements) {
                if (!Attribute(element, "data-series").empty()) {
                    series.push_back(Attribute(element, "data-series"));
                }
            }
            EXPECT_EQ(series, expected);
        }
    }
}

TEST_F(CircuitReport, TheValuePlotHasALaneForEachDrawnValueWithItsNameAndUnit) {
    struct Lane {
        std::string series;
        std::string name;
        std::string unit; // after the top of the lane's scale
    };
    const std::vector<Lane> expected = {
        {"air_speed", "air speed", " km/h"}, {"vertical_speed", "vertical speed", " m/s"},
        {"pitch", "pitch", " rad"},          {"roll", "roll", " rad"},
        {"on_ground", "on ground", ""},      {"gear_up", "gear up", ""},
        {"gear_down", "gear down", ""},      {"flaps", "flaps", ""},
        {"ground", "surface kind", ""},
    };
    // The captures are the series, the lane's name and what follows the number on the scale; the
    // last excludes digits and points, so it holds the unit alone. The expression also fixes the
    // order of the elements and the line breaks between them, and a lane written otherwise is
    // absent from `found`.
    const std::regex lane("<g class=\"series\" data-series=\"([a-z_]+)\">\n<rect [^>]*/>\n"
                          "<text class=\"lane-name\" [^>]*>([^<]*)</text>\n"
                          "<text class=\"scale\" [^>]*>-?[0-9.]+([^<0-9.]*)</text>");
    const auto blocks = SvgBlocks(html);
    ASSERT_EQ(blocks.size(), 4u);
    for (const std::size_t b : {2u, 3u}) { // the value plot, wide and narrow
        std::vector<std::string> found;
        for (auto m = std::sregex_iterator(blocks[b].begin(), blocks[b].end(), lane);
             m != std::sregex_iterator(); ++m) {
            found.push_back((*m)[1].str() + "|" + (*m)[2].str() + "|" + (*m)[3].str());
        }
        std::vector<std::string> wanted;
        for (const Lane& l : expected) {
            wanted.push_back(l.series + "|" + l.name + "|" + l.unit);
        }
        EXPECT_EQ(found, wanted) << "plot " << b;
    }
}

TEST_F(CircuitReport, NoTwoLabelsOverlap) {
    const std::regex label("<text class=\"(phase|event)-name\" x=\"([0-9.]+)\" "
                           "y=\"([0-9.]+)\">([^<]*)</text>");
    for (const std::string& svg : SvgBlocks(html)) {
        // The word counts when it stands in the svg's opening tag. The sizes must match those the
        // plots draw with, as the widths below depend on them.
        const double font = svg.find("narrow") < svg.find('>') ? 12 : 11;
        struct Box {
            double x, y, width;
        };
        std::vector<Box> boxes;
        // The iterator refers to both the text and the expression, so both must outlive it and
        // neither may be a temporary.
        for (auto m = std::sregex_iterator(svg.begin(), svg.end(), label);
             m != std::sregex_iterator(); ++m) {
            boxes.push_back(
                {std::stod((*m)[2]), std::stod((*m)[3]), hsim::LabelWidth((*m)[4], font)});
        }
        // Without this, an expression that no longer matched would leave nothing to compare and
        // the test would pass.
        ASSERT_GT(boxes.size(), 10u);
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                // Labels of one row carry the same printed y, so an exact comparison finds them;
                // labels in different rows are not compared.
                if (boxes[a].y == boxes[b].y) {
                    EXPECT_TRUE(boxes[a].x + boxes[a].width <= boxes[b].x ||
                                boxes[b].x + boxes[b].width <= boxes[a].x)
                        << boxes[a].x << "+" << boxes[a].width << " and " << boxes[b].x << "+"
                        << boxes[b].width << " at y " << boxes[a].y;
                }
            }
        }
    }
}

TEST_F(CircuitReport, FitsANarrowScreenAndNeedsNothingFromOutside) {
    EXPECT_THAT(html, HasSubstr("<meta name=\"viewport\" content=\"width=device-width, "
                                "initial-scale=1\">"));
    // Each table scrolls on its own.
    std::size_t tables = 0;
    for (std::size_t at = 0; (at = html.find("<table>", at)) != std::string::npos; ++at) {
        ++tables;
        // The 20 characters before the table must be exactly the opening tag of a scrolling box,
        // with nothing in between.
        EXPECT_EQ(html.substr(at - 20, 20), "<div class=\"scroll\">");
    }
    EXPECT_EQ(tables, 5u);
    // The charting library and the charts' script and data are in the page.
    for (const char* outside : {"<script src", "<link", "src=", "href", "url(", "https:"}) {
        EXPECT_THAT(html, Not(HasSubstr(outside)));
    }
    EXPECT_THAT(html, HasSubstr("<script type=\"application/json\" id=\"chart-data\">"));
    EXPECT_THAT(html, HasSubstr("var uPlot="));
    EXPECT_THAT(html, HasSubstr("Permission is hereby granted")); // the library's licence
    EXPECT_THAT(html, HasSubstr("Test &lt;aircraft&gt; &amp; co"));
    EXPECT_THAT(html, HasSubstr("Stick &quot;X&quot; &lt;1&gt;"));
    // Every phase is in the table, whether or not the plot could name it,
    // and in the list below the plot, which the wide page shows too when its
    // plot could not name them all.
    for (const hsim::FlightPhase& phase : flight.phases) {
        EXPECT_THAT(html, HasSubstr("</td><td>" + phase.name + "</td></tr>"));
        EXPECT_THAT(html, HasSubstr(" s " + phase.name + "</li>"));
    }
    EXPECT_THAT(html, HasSubstr("<div class=\"narrow-list always\">"));
}

TEST(ReportLong, AnHourOfFramesStaysASmallPage) {
    // 216000 frames are an hour at 60 a second. 4 MiB leaves about 19 bytes a frame, too few to
    // write out each frame's levels, so the page has to be built from condensed columns.
    const hsim::Flight flight = hsim::BuildLongFlight(216000);
    const std::string html = hsim::BuildReport(flight, MadeUpRecord(flight)).Html();
    EXPECT_LT(html.size(), 4u * 1024 * 1024);
}

} // namespace
