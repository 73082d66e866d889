// What the tool tells from the pattern of a stick's answers, on flights
// scripted call by call: a full effect memory (refused at creation or at
// every start), a stick that stops answering mid-flight, and the patterns
// that are neither; under Wine, where a one-axis stick's Y effects go.
#include "output/report_builder.h"
#include "output/stick_headlines.h"
#include "shared/flight_record.h"

#include "tests/tools/effect_index.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using namespace tools_test;

// These are HRESULTs held as signed 32-bit numbers, so the sign carries the verdict: a refusal has
// its top bit set and is negative, while 0 and other positive codes are successes.
constexpr std::int32_t kOk = 0;
// This is a success code by its sign although the change did not reach the stick. A sign test
// alone would take it for an accepted call, so the skipped-download cases below check that it is
// told apart.
constexpr std::int32_t kDownloadSkipped = 3;
// The literal does not fit a signed 32-bit integer; the cast keeps its bits and makes it negative,
// which StartUp relies on when it tests create >= 0.
constexpr std::int32_t kInputLost = static_cast<std::int32_t>(0x8007001E);
constexpr std::int32_t kNotExclusive = static_cast<std::int32_t>(0x80040205);
constexpr std::int32_t kDeviceFull = static_cast<std::int32_t>(0x80040201);
constexpr std::int32_t kFail = static_cast<std::int32_t>(0x80004005);
constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
// DirectInput's pause command, carried as the value of a Command call. Its answer is what tells
// Wine's two backends apart in the one-axis tests.
constexpr std::uint32_t kPause = 0x04;

// One device call of a scripted flight, in the frame it comes in (frame n
// ends at n seconds).
struct Answer {
    // Frame 0 is the start-up, before any flight frame; the flight's own frames count from 1.
    std::size_t frame;
    // It also picks the method name in Record, by its numeric value.
    hsim::CallKind kind;
    // An effect's index, or -1 for a call on the device as a whole, such as creating it or sending
    // a command.
    int effect;
    std::int32_t code;
    // Matters for commands, where it holds the command sent. Record replaces it for a Start, so
    // setting it there has no effect.
    std::uint32_t value = 0;
};

hsim::DeviceCallRecord Record(const Answer& a) {
    // Indexed by the number of the CallKind, so the order here must follow that enum's. A kind
    // added or moved there needs the same change here, or calls get the wrong name or the index
    // runs past the seven entries.
    static const char* const kMethods[] = {
        "IDirectInputDevice8A::GetForceFeedbackState",
        "IDirectInput8A::CreateDevice",
        "IDirectInputDevice8A::CreateEffect",
        "IDirectInputEffect::SetParameters",
        "IDirectInputEffect::Start",
        "IDirectInputEffect::Stop",
        "IDirectInputDevice8A::SendForceFeedbackCommand",
    };
    // The phase follows from the frame: a call in frame 0 is labelled "init", a later one "frame".
    // The texts stay empty because these tests give their facts through the typed fields set next.
    hsim::DeviceCallRecord call{
        a.frame, a.frame == 0 ? "init" : "frame", kMethods[static_cast<int>(a.kind)], 0, "", "",
        ""};
    call.kind = a.kind;
    call.effectIndex = a.effect;
    call.code = a.code;
    call.value = a.value;
    // Every scripted start asks for an endless effect, so a case need not spell that out.
    if (a.kind == hsim::CallKind::Start) {
        call.value = kInfinite;
    }
    return call;
}

// The effects created (and, when `started`, started) at the start-up in
// this order, each answered `code`.
std::vector<Answer> StartUp(const std::vector<int>& effects, std::int32_t create = kOk,
                            bool started = true, std::int32_t start = kOk) {
    // All creations come first, then all starts, as two passes over the same list.
    // StartUp({kGearLock, kBuffet}, kInputLost) therefore gives two refused creations and no
    // start.
    std::vector<Answer> answers;
    for (const int e : effects) {
        answers.push_back({0, hsim::CallKind::CreateEffect, e, create});
    }
    for (const int e : effects) {
        // An effect that was refused at creation does not exist and cannot be started. A refused
        // start is still recorded, which is how a case scripts a stick that creates effects but
        // will not play them.
        if (started && create >= 0) {
            answers.push_back({0, hsim::CallKind::Start, e, start});
        }
    }
    return answers;
}

// Joins pieces of a flight so that a case reads as a sum. The order of the terms counts: Fly keeps
// it for calls within the same frame.
std::vector<Answer> operator+(std::vector<Answer> a, const std::vector<Answer>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The x spring's level changed in each frame of [from, to], answered `code`.
std::vector<Answer> SpringChanges(std::size_t from, std::size_t to, std::int32_t code) {
    std::vector<Answer> answers;
    // Both ends are included, so SpringChanges(5, 5, code) is one change and SpringChanges(5, 9,
    // code) is five.
    for (std::size_t f = from; f <= to; ++f) {
        answers.push_back({f, hsim::CallKind::SetParameters, kXSpring, code});
    }
    return answers;
}

// Plays the script into a report builder. Calls in frames beyond the given count are never added,
// so a case's frame count must reach its last call.
hsim::ReportBuilder Fly(std::vector<Answer> answers, std::size_t frames, bool wine = false) {
    // The sort must be stable. Calls of one frame keep the order in which the case lists them, so
    // creations stay ahead of starts in frame 0, and a start listed after the spring changes
    // follows the change of its own frame.
    std::stable_sort(answers.begin(), answers.end(),
                     [](const Answer& a, const Answer& b) { return a.frame < b.frame; });
    hsim::ReportBuilder builder({"scripted", "Test", "scripted", "Haptiwing.ini", "", "", wine});
    // The device itself is always created with success, ahead of all scripted calls, so any
    // refusal a test sees comes from its own script.
    builder.AddCall(Record({0, hsim::CallKind::CreateDevice, -1, kOk}));
    std::size_t next = 0;
    // The start-up calls go in before the first frame is added.
    for (; next < answers.size() && answers[next].frame == 0; ++next) {
        builder.AddCall(Record(answers[next]));
    }
    for (std::size_t f = 1; f <= frames; ++f) {
        // A frame's calls are added before the frame itself, so a refusal in frame 5 belongs to
        // the frame ending at 5 seconds, which the summaries give as 0:05.
        for (; next < answers.size() && answers[next].frame == f; ++next) {
            builder.AddCall(Record(answers[next]));
        }
        hsim::FlightFrame frame;
        frame.time = static_cast<double>(f);
        hsim::FrameRecord levels;
        // Thirteen low bits, one for each of effects 0 to 12. The levels claim the same in every
        // frame, even for refused effects, so a loss can show only through the answers to the
        // calls.
        levels.playing = 0x1FFF; // the device says every effect plays
        std::fill(std::begin(levels.magnitude), std::end(levels.magnitude), 5000);
        builder.AddFrame(frame, levels);
    }
    return builder;
}

struct PatternCase {
    const char* what;
    std::vector<Answer> answers;
    std::size_t frames;
    // What StickLostOrFull must return. When true, the report must also carry the headline as an
    // alert.
    bool failed;      // lost or full: its own exit status
    // An empty text is found in any summary, so that check then passes by itself and notSaid does
    // the work. For a failed case it must start with the headline's lead and contain ": " or "; ",
    // where the lead is cut.
    const char* said; // a part of the summary, or "" for no headline
    // Must not be empty, since an empty text is found everywhere and the check for its absence
    // would fail.
    const char* notSaid;
};

// GoogleTest prints a parameter through this, so a failure names the case in words.
std::ostream& operator<<(std::ostream& out, const PatternCase& c) {
    return out << c.what;
}

class StickAnswerPatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(StickAnswerPatterns, AreToldInTheSummaryAndTheReport) {
    const PatternCase& c = GetParam();
    const hsim::ReportBuilder report = Fly(c.answers, c.frames);
    const std::string summary = report.SummaryText("out", {});
    EXPECT_EQ(hsim::StickLostOrFull(report), c.failed) << summary;
    EXPECT_THAT(summary, HasSubstr(c.said));
    if (c.failed) {
        // Its lead in bold, as an alert, at the top of the report.
        const std::string said = c.said;
        // The lead runs up to and including the first colon or semicolon that a space follows. A
        // mark that is not found gives npos, the largest value, so the minimum picks the other.
        // The colon in "0:05" has no space after it, so that lead ends at "(unplugged?);".
        const std::string lead = said.substr(0, std::min(said.find(": "), said.find("; ")) + 1);
        const std::string html = report.Html();
        const std::size_t at =
            html.find("<p class=\"finding alert\"><strong>" + lead + "</strong>");
        // One comparison checks two things: a missing alert gives npos, which is below nothing,
        // and a present one must stand before the first chart.
        EXPECT_LT(at, html.find("<svg")) << lead;
    }
    EXPECT_THAT(summary, Not(HasSubstr(c.notSaid)));
}

// An accepted start-up for the cases about a stick that fails later. It includes the x spring,
// since SpringChanges alters that effect.
const std::vector<int> kFirstSix = {kTaxi, kTouchdown, kGearMove, kXDamper, kYDamper, kXSpring};

// The two headlines stand beside their near misses. A full memory shows as one same refusal for
// the effects at the end of the list; a later accepted creation or differing answers rule it out.
// A lost stick shows as refusals or skipped downloads that last to the end: a recovery, a single
// refusal in the last frame, E_FAIL or refused pauses alone do not count. Where downloads are
// skipped from frame 5 and a start is refused in frame 7, the time told is still 0:05, but the
// answer quoted is the start's.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickAnswerPatterns,
    ::testing::Values(
        PatternCase{"full at creation, as evdev answers",
                    StartUp({kTaxi, kTouchdown, kGearMove, kXSpring}) +
                        StartUp({kGearLock, kBuffet}, kInputLost) + SpringChanges(1, 5, kOk),
                    5, true,
                    "The stick accepted 4 effects and refused the rest: its effect memory is "
                    "probably full (the plug-in needs 13; under Wine's evdev backend, 14). "
                    "Refused at creation (DIERR_INPUTLOST): gear_lock, buffet.\n",
                    "The device refused to create"},
        PatternCase{"full at every start, as SDL answers",
                    StartUp({kTaxi, kTouchdown, kGearMove, kXSpring}) +
                        StartUp({kGearLock, kBuffet}, kOk, true, kFail) +
                        std::vector<Answer>{{3, hsim::CallKind::Start, kGearLock, kFail}} +
                        SpringChanges(1, 5, kOk),
                    5, true,
                    "The stick accepted 4 effects and refused the rest: its effect memory is "
                    "probably full (the plug-in needs 13; under Wine's evdev backend, 14). "
                    "Created, but refused at every start (E_FAIL): gear_lock, buffet.\n",
                    "stopped answering"},
        PatternCase{
            "one kind refused amid accepted ones",
            StartUp({kTaxi, kTouchdown}) + StartUp({kGearMove}, kDeviceFull) + StartUp({kXSpring}),
            3, false, "The device refused to create gear_move (DIERR_DEVICEFULL)", "effect memory"},
        PatternCase{"a creation accepted after the refused one",
                    StartUp({kTaxi, kTouchdown}) + StartUp({kGearMove}, kDeviceFull) +
                        StartUp({kXSpring}, kOk, false),
                    3, false, "The device refused to create gear_move (DIERR_DEVICEFULL)",
                    "effect memory"},
        PatternCase{"the last two refused with different answers",
                    StartUp({kTaxi, kTouchdown}) + StartUp({kGearMove}, kDeviceFull) +
                        StartUp({kXSpring}, kFail),
                    3, false, "", "effect memory"},
        PatternCase{"every call refused from 0:05 on",
                    StartUp(kFirstSix) + SpringChanges(1, 4, kOk) +
                        SpringChanges(5, 9, kInputLost) +
                        std::vector<Answer>{{7, hsim::CallKind::Start, kGearLock, kInputLost}},
                    9, true,
                    "The stick stopped answering at 0:05 (unplugged?); forces after that were "
                    "not felt, and the plug-in does not reopen it within a load (no call "
                    "reached it from then on; the first refused was answered DIERR_INPUTLOST).\n",
                    "effect memory"},
        PatternCase{"downloads skipped from 0:05 on, then starts refused, as Wine answers",
                    StartUp(kFirstSix) + SpringChanges(1, 4, kOk) +
                        SpringChanges(5, 9, kDownloadSkipped) +
                        std::vector<Answer>{{7, hsim::CallKind::Start, kTouchdown, kNotExclusive},
                                            {8, hsim::CallKind::Start, kTouchdown, kNotExclusive}},
                    9, true,
                    "The stick stopped answering at 0:05 (unplugged?); forces after that were "
                    "not felt, and the plug-in does not reopen it within a load (no call "
                    "reached it from then on; the first refused was answered "
                    "DIERR_NOTEXCLUSIVEACQUIRED).\n",
                    "effect memory"},
        PatternCase{"downloads skipped to the end, no start asked",
                    StartUp(kFirstSix) + SpringChanges(1, 4, kOk) +
                        SpringChanges(5, 9, kDownloadSkipped),
                    9, true,
                    "The stick stopped answering at 0:05 (unplugged?); forces after that were "
                    "not felt, and the plug-in does not reopen it within a load (no call "
                    "reached it from then on; each change was answered DI_DOWNLOADSKIPPED).\n",
                    "effect memory"},
        PatternCase{"refused for two frames, then answering again",
                    StartUp(kFirstSix) + SpringChanges(1, 2, kOk) +
                        SpringChanges(3, 4, kInputLost) + SpringChanges(5, 6, kOk),
                    6, false, "", "stopped answering"},
        PatternCase{"one refusal at the last frame",
                    StartUp(kFirstSix) + SpringChanges(1, 4, kOk) + SpringChanges(5, 5, kInputLost),
                    5, false, "", "stopped answering"},
        PatternCase{"pauses refused with DIERR_INPUTLOST on an answering stick (evdev)",
                    StartUp(kFirstSix) + SpringChanges(1, 3, kOk) +
                        std::vector<Answer>{{4, hsim::CallKind::Command, -1, kInputLost, kPause},
                                            {5, hsim::CallKind::Command, -1, kInputLost, kPause}},
                    6, false, "", "stopped answering"},
        PatternCase{"every call refused with another answer",
                    StartUp(kFirstSix) + SpringChanges(1, 2, kOk) + SpringChanges(3, 6, kFail), 6,
                    false, "", "stopped answering"}));

TEST(StickAnswers, WhatIsFeltStopsWhereTheStickStoppedAnswering) {
    // The frames go on claiming that the spring plays through all 40 seconds, so only the refusals
    // from frame 10 on can shorten the felt time.
    const hsim::ReportBuilder lost =
        Fly(StartUp(kFirstSix) + SpringChanges(1, 9, kOk) + SpringChanges(10, 40, kInputLost), 40);
    const std::string summary = lost.SummaryText("out", {});
    // The spaces around the name match the table row, not a mention of the effect in a sentence.
    const std::size_t row = summary.find("  x_spring ");
    // This has to end the test on failure, because substr throws when its start is npos.
    ASSERT_NE(row, std::string::npos);
    // Felt from the first frame's end until 0:10, 9 s of 40, and not for the
    // rest of the flight, which the device was last told to play.
    EXPECT_THAT(summary.substr(row, summary.find('\n', row) - row), HasSubstr("  22.5 %  "));
    EXPECT_THAT(lost.Html(), HasSubstr("<td class=\"n\">22.5 %</td>"));
}

// A one-axis stick under Wine: where its Y effects go, by the backend that
// the pause's answer shows.
struct WineCase {
    const char* what;
    // The value 1 serves as the marker because no call in these tests is answered with it.
    std::int32_t pauseAnswer; // 1: no pause in the flight
    // The headline comes first, then remarks on single effects; all must appear in the summary.
    std::vector<std::string> said;
    std::vector<std::string> unsaid; // what another backend would have done
};

std::ostream& operator<<(std::ostream& out, const WineCase& c) {
    return out << c.what;
}

class WineOneAxis : public ::testing::TestWithParam<WineCase> {};

TEST_P(WineOneAxis, SaysWhereTheYEffectsGo) {
    const WineCase& c = GetParam();
    // The effects cover the different fates: a Y condition, two pushes along Y, a push along X,
    // and the x spring. The accepted changes in each frame show a stick that still answers, even
    // where the pause is refused.
    std::vector<Answer> answers =
        StartUp({kTouchdown, kYSpring, kPitchPush, kXSpring, kGearLock}) + SpringChanges(1, 4, kOk);
    if (c.pauseAnswer != 1) {
        answers.push_back({4, hsim::CallKind::Command, -1, c.pauseAnswer, kPause});
    }
    // The last argument marks the flight as flown under Wine. The builder is not const here
    // because the log is added after the flight.
    hsim::ReportBuilder report = Fly(answers, 4, true);
    // Nothing in the scripted calls tells how many axes the stick has; this log line does. It
    // stands second, after other text and with Windows line ends, so it must be found inside a
    // longer log. It has to be added before the summary is made.
    report.AddLog("x\r\n**** g_dwNumForceFeedbackAxis < 2 !\r\n");
    const std::string summary = report.SummaryText("out", {});
    for (const std::string& part : c.said) {
        EXPECT_THAT(summary, HasSubstr(part));
    }
    for (const std::string& part : c.unsaid) {
        EXPECT_THAT(summary, Not(HasSubstr(part)));
    }
    EXPECT_THAT(summary, Not(HasSubstr("sent but not felt")));
    // A stick with one axis is a finding, not a failure. In the evdev case this also checks that a
    // pause refused with DIERR_INPUTLOST is not taken for a lost stick.
    EXPECT_FALSE(hsim::StickLostOrFull(report));
    // The paragraph has the plain "finding" class, without the "alert" that a lost or full stick
    // gets.
    EXPECT_THAT(report.Html(), HasSubstr("<p class=\"finding\"><strong>The stick has only one "
                                         "actuated axis (X):</strong> "));
}

// The same flight is told in three ways, by the pause alone: refused means evdev, accepted means
// SDL, and with no pause the text must give both outcomes. At 295 degrees the push lies 25 degrees
// from the X axis, so about 0.91 of it falls on X and 0.42 on Y, hence "mostly on X".
INSTANTIATE_TEST_SUITE_P(
    Backends, WineOneAxis,
    ::testing::Values(
        WineCase{"evdev, which refuses the pause",
                 kInputLost,
                 {"The stick has only one actuated axis (X): on Wine's evdev backend the Y "
                  "springs, dampers and inertia are felt on X (Wine folds them into the X axis's); "
                  "the pitch push and the touchdown jolt keep their Y direction, where nothing "
                  "pushes.\n",
                  "felt on X: Wine folds the Y conditions into the X axis's",
                  "not felt: pushes along Y, but the stick has only one actuated axis (X), and "
                  "Wine's evdev backend keeps it on Y"},
                 {"Wine's SDL backend", "sends it to Y"}},
        WineCase{"SDL, which accepts it",
                 kOk,
                 {"The stick has only one actuated axis (X): on Wine's SDL backend the Y springs, "
                  "dampers and inertia are felt on X (Wine folds them into the X axis's), and the "
                  "pitch push (sent at 295 degrees, mostly on X) and the touchdown jolt too; the "
                  "gear-lock knock goes to Y, where nothing pushes.\n",
                  "felt mostly on X: Wine's SDL backend sends it at 295 degrees",
                  "felt on X: Wine's SDL backend sends it along X",
                  "not felt: pushes along X, but Wine's SDL backend sends it to Y, an axis the "
                  "stick lacks"},
                 {"keeps it on Y"}},
        WineCase{"a flight without a pause",
                 1,
                 {"The stick has only one actuated axis (X): under Wine the Y springs, dampers "
                  "and inertia are felt on X (Wine folds them into the X axis's); Wine's evdev "
                  "backend keeps the pitch push and the touchdown jolt on Y, where nothing "
                  "pushes, its SDL backend sends them to X (the pitch push at 295 degrees, mostly "
                  "on X) and the gear-lock knock to Y (the flight had no pause to tell the "
                  "backends apart).\n",
                  "unless Wine's SDL backend flew it (that one sends it to X)"},
                 {"sends it to Y, an axis"}}));

} // namespace
