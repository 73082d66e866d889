/*
 * Puts a flight's tallies into words: why an effect was not played or felt, how strong it was, and
 * which findings concern the whole flight. Small functions each answer one question from the
 * ReportBuilder, and an empty string means there is nothing to say, which callers use as a test.
 * FlightFindings, EffectReasons and EffectBrief combine those answers into a list for the flight,
 * a full list for an effect and a short phrase for it. Nothing here changes the report.
 */
#include "output/replay_findings.h"

#include "output/stick_headlines.h"
#include "output/wine_one_axis.h"
#include "shared/number_format.h"
#include "shared/result_names.h"
#include "support/log_lines.h"

#include <cmath>

namespace hsim {

const char kOneAxisFinding[] = "the stick has only one actuated axis (X)";

// Meant for an effect that never played. The tests go from the widest cause to the narrowest and
// the first that holds wins: no joystick, never created, creation refused, stick lost, start
// refused, never called for. The last line is left for an effect that did start.
std::string NeverPlayedReason(const ReportBuilder& report, int effect) {
    const EffectTally& tally = report.Effect(effect);
    if (!report.JoystickFound()) {
        return report.NoHostWindow() ? "the host gave the plug-in no window to open the joystick on"
                                     : "no joystick was found";
    }
    if (!tally.createTried) {
        return "the plug-in never created it on the device";
    }
    // A negative HRESULT is a failure.
    if (tally.createResult < 0) {
        return "the device refused to create it (" + ResultNameOrHex(tally.createResult) + ")";
    }
    const StickAnswers& answers = report.Answers();
    // Tested before the failed starts, so that a start refused because the stick had gone is put
    // down to the loss and not to a refusal of that effect.
    if (answers.Lost() && tally.starts == 0) {
        return "not started before the stick stopped answering at " +
               MinutesSeconds(answers.LostAt());
    }
    if (tally.failedStarts > 0 && tally.starts == 0) {
        return "the device refused to start it (" + ResultNameOrHex(tally.lastStartResult) + ")";
    }
    if (tally.starts == 0) {
        return "the flight never called for it";
    }
    return "it was started but never played long enough to be felt";
}

std::string RefusedEffects(const ReportBuilder& report) {
    std::string refused;
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectTally& tally = report.Effect(e);
        if (tally.createTried && tally.createResult < 0) {
            refused += std::string(refused.empty() ? "" : ", ") + kEffectRoster[e].name + " (" +
                       ResultNameOrHex(tally.createResult) + ")";
        }
    }
    return refused;
}

std::string NotFeltReason(const ReportBuilder& report, int effect) {
    // Under Wine with one axis the answer comes from WineNotFelt alone, and the plain rule about
    // the Y axis below is not applied.
    if (OneAxisUnderWine(report)) {
        return WineNotFelt(report, effect);
    }
    if (!report.OneActuatedAxis() || StickAxisOf(kEffectRoster[effect]) != 'Y') {
        return std::string();
    }
    return std::string("pushes along Y, but ") + kOneAxisFinding;
}

std::string FeltElsewhereNote(const ReportBuilder& report, int effect) {
    return WineFeltOnX(report, effect);
}

std::string MinutesSeconds(double seconds) {
    // Fractions are dropped, not rounded, and times below zero count as zero: 125.9 gives "2:05"
    // and -3 gives "0:00".
    const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    const long s = whole % 60;
    return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

namespace {

std::string ShareRange(double low, double high) {
    const std::string a = Fixed(low, 1);
    const std::string b = Fixed(high, 1);
    // The rounded texts are compared, not the numbers, so 30.01 and 30.04 give "30.0 %" instead of
    // a range with two equal ends; 12.5 and 30 give "12.5 .. 30.0 %".
    return (a == b ? a : a + " .. " + b) + " %";
}

} // namespace

std::string FeltText(const ReportBuilder& report, int effect) {
    const EffectTally& tally = report.Effect(effect);
    const std::string felt = ShareRange(report.Felt(tally.lowest), report.Felt(tally.highest));
    // An effect that was sent but not felt keeps its range in the text, so the reader still sees
    // what the plug-in asked for.
    return NotFeltReason(report, effect).empty() ? felt : "not felt (sent " + felt + ")";
}

std::string AxisFeltText(const ReportBuilder& report, AxisView view) {
    const AxisTally& axis = report.Axis(view);
    const bool alongY = view == AxisView::YForce || view == AxisView::YConditions;
    // A Y axis the stick cannot move is worded as sent only when something was sent; otherwise it
    // falls through to "nothing" like any other idle axis.
    if (alongY && report.OneActuatedAxis() && axis.everFelt) {
        return "not felt (sent " + ShareRange(axis.lowest, axis.highest) + ")";
    }
    return axis.everFelt ? ShareRange(axis.lowest, axis.highest) : std::string("nothing");
}

std::string ShareOfFlight(const ReportBuilder& report, double seconds) {
    // A flight of no duration is divided by 1 instead of 0.
    const double duration = report.Duration() > 0 ? report.Duration() : 1;
    return Fixed(100.0 * seconds / duration, 1) + " %";
}

std::string GainText(const ReportBuilder& report) {
    // Rounded to a whole percent, with the exact number beside it when the plug-in set one: 3000
    // reads "device gain 30 % (the plug-in set 3000 of 10000)".
    const std::string share = Fixed(report.DeviceGain() / kFullScale * kFullForceShare, 0) + " %";
    if (!report.GainSet()) {
        return "device gain " + share + " (the plug-in set none)";
    }
    return "device gain " + share + " (the plug-in set " + std::to_string(report.DeviceGain()) +
           " of " + Fixed(kFullScale, 0) + ")";
}

// Lists what went past full force, each with its share of the flight, or an empty string. With
// `conditions` false it takes single effects and the axis views that are not conditions; with it
// true, only the conditions views. Whatever the stick cannot make felt is left out, since a cut
// there reaches no hand.
std::string ClippedForces(const ReportBuilder& report, bool conditions) {
    std::string clipped;
    const auto add = [&](const std::string& name, double seconds) {
        if (seconds > 0) {
            clipped += (clipped.empty() ? "" : ", ") + name + " " + ShareOfFlight(report, seconds);
        }
    };
    for (int e = 0; e < kEffectCount && !conditions; ++e) {
        if (NotFeltReason(report, e).empty()) {
            add(kEffectRoster[e].name, report.Effect(e).secondsClipped);
        }
    }
    for (std::size_t v = 0; v < kAxisViewCount; ++v) {
        const auto view = static_cast<AxisView>(v);
        const bool alongY = view == AxisView::YForce || view == AxisView::YConditions;
        if (IsConditionsView(view) == conditions && !(alongY && report.OneActuatedAxis())) {
            add(AxisViewName(view), report.Axis(view).secondsClipped);
        }
    }
    return clipped;
}

namespace {

// Effects that a situation's end stopped and nothing started again in the
// situation that followed.
bool StoppedForGood(const ReportBuilder& report, int effect) {
    const double at = report.Effect(effect).stoppedBySituationEnd;
    // A negative time means no situation's end stopped the effect. Stopped at 120 s with the last
    // situation starting at 121 s, it counts; if the last situation started at 60 s, no situation
    // followed the stop and it does not.
    return at >= 0 && report.LastSituationStart() >= at;
}

std::string StoppedForGoodText(const ReportBuilder& report, int effect) {
    return "stopped for good at " + Fixed(report.Effect(effect).stoppedBySituationEnd, 1) +
           " s by the end of the situation: the plug-in starts it once per load, so it stays "
           "off in the situations that follow";
}

void JoystickFindings(const ReportBuilder& report, std::vector<Finding>& findings) {
    // Without a joystick a single finding is added and the function returns, because the findings
    // further down are about a stick that was opened. The missing window is told apart first, as
    // it has its own remedy.
    if (!report.JoystickFound()) {
        if (report.NoHostWindow()) {
            findings.push_back(
                {"The host had no window:",
                 "the plug-in found no active window to open the joystick on (its log says "
                 "\"" +
                     std::string(kLogNoHostWindow) +
                     "\"), so it opened no joystick, created no effect and the stick felt "
                     "nothing. Under Wine, give the host a display (a desktop or Xvfb).",
                 true});
            return;
        }
        std::string said;
        // What the plug-in showed on screen is quoted in full, since it may name the cause.
        for (const TimedMessage& message : report.Messages()) {
            said += " The plug-in showed \"" + message.text + "\".";
        }
        findings.push_back({"No joystick was found:",
                            "the plug-in created no effect and the stick felt nothing." + said,
                            true});
        return;
    }
    StickFindings(report, findings);
    if (report.OneActuatedAxis() && !OneAxisUnderWine(report)) {
        std::string effects;
        for (int e = 0; e < kEffectCount; ++e) {
            if (StickAxisOf(kEffectRoster[e]) == 'Y') {
                effects += std::string(effects.empty() ? "" : ", ") + kEffectRoster[e].name;
            }
        }
        findings.push_back({"The stick has only one actuated axis (X)",
                            "(the plug-in logged \"" + std::string(kLogFewerThanTwoAxes) +
                                "\"): the effects along Y (" + effects +
                                ") are sent to the device but not felt.",
                            false});
    }
    const std::string refused = RefusedEffects(report);
    // The refused effects are named here only when FullMemoryRefusedCreations does not hold for
    // the report.
    if (!refused.empty() && !FullMemoryRefusedCreations(report)) {
        findings.push_back(
            {"The device refused to create", refused + ": these effects never played.", false});
    }
}

} // namespace

// The order of the calls is the order of the list: first a flight cut short, then the joystick,
// forces past the limit, effects stopped for good, and the notes on the settings file. The last
// value of a Finding is true here only for those that colour the whole report: a flight cut short,
// no host window, no joystick.
std::vector<Finding> FlightFindings(const ReportBuilder& report) {
    std::vector<Finding> findings;
    if (!report.Heading().stopped.empty()) {
        findings.push_back({"The flight did not end:",
                            report.Heading().stopped + ", at " + Fixed(report.Duration(), 1) +
                                " s; everything here is of the frames flown.",
                            true});
    }
    JoystickFindings(report, findings);
    const std::string clipped = ClippedForces(report);
    if (!clipped.empty()) {
        findings.push_back({"Past full force:",
                            "the device gives no more than 100 %, so the hand felt these cut "
                            "(share of the flight): " +
                                clipped + ".",
                            false});
    }
    // Kept apart from the forces above because this is only what could happen: how much a
    // condition resists depends on how the stick is held and moved.
    const std::string conditions = ClippedForces(report, true);
    if (!conditions.empty()) {
        findings.push_back({"The conditions together could pass full force:",
                            "should the spring, the damper and the inertia of an axis all resist "
                            "at their most at once (the stick held off centre and moved "
                            "briskly), the hand would feel them cut (share of the flight): " +
                                conditions + ".",
                            false});
    }
    std::string stopped;
    for (int e = 0; e < kEffectCount; ++e) {
        if (StoppedForGood(report, e)) {
            stopped += std::string(stopped.empty() ? "" : ", ") + kEffectRoster[e].name;
        }
    }
    if (!stopped.empty()) {
        findings.push_back({"Stopped for good by the end of a situation:",
                            stopped + " (the plug-in starts them once per load, so they stay "
                                      "off in the situations that follow).",
                            false});
    }
    for (const FlightNote& note : report.Notes()) {
        // A note that explains no effect is still listed, just without the closing part that names
        // effects.
        std::string explains;
        for (int e = 0; e < kEffectCount; ++e) {
            if (note.Explains(e)) {
                explains += std::string(explains.empty() ? "" : ", ") + kEffectRoster[e].name;
            }
        }
        findings.push_back({report.Heading().iniName + ":",
                            note.text + (explains.empty() ? "" : "; it bears on " + explains),
                            false});
    }
    return findings;
}

// Gathers all that is known about one effect, where EffectBrief stops at the first match. At most
// one line says why it was not played or not felt, or that it was felt elsewhere; the stop at a
// situation's end and every note that explains the effect are added after it.
std::vector<std::string> EffectReasons(const ReportBuilder& report, int effect) {
    std::vector<std::string> reasons;
    const EffectTally& tally = report.Effect(effect);
    const std::string first =
        tally.everPlayed ? NotFeltReason(report, effect) : NeverPlayedReason(report, effect);
    if (!first.empty()) {
        reasons.push_back((tally.everPlayed ? "not felt: " : "never played: ") + first);
    } else if (tally.everPlayed && !FeltElsewhereNote(report, effect).empty()) {
        reasons.push_back(FeltElsewhereNote(report, effect));
    }
    if (StoppedForGood(report, effect)) {
        reasons.push_back(StoppedForGoodText(report, effect));
    }
    for (const FlightNote& note : report.Notes()) {
        if (note.Explains(effect)) {
            reasons.push_back(note.text);
        }
    }
    return reasons;
}

// Gives one short phrase, the weightiest first: not felt, felt on X, never played, stopped for
// good, then a note. An empty string means the effect played and nothing stands out. The order
// should agree with EffectReasons, so that the short and the long text do not contradict each
// other.
std::string EffectBrief(const ReportBuilder& report, int effect) {
    const EffectTally& tally = report.Effect(effect);
    if (tally.everPlayed && !NotFeltReason(report, effect).empty()) {
        return "not felt: one actuated axis";
    }
    if (tally.everPlayed && !FeltElsewhereNote(report, effect).empty()) {
        return "felt on X (Wine)";
    }
    if (!tally.everPlayed) {
        // Asked before the creation result, as without a joystick the missing device is the cause
        // to name.
        if (!report.JoystickFound()) {
            return report.NoHostWindow() ? "never played: no host window"
                                         : "never played: no joystick";
        }
        if (tally.createTried && tally.createResult < 0) {
            return "refused by the device: " + ResultNameOrHex(tally.createResult);
        }
        return "never played";
    }
    if (StoppedForGood(report, effect)) {
        return "stopped for good at " + Fixed(tally.stoppedBySituationEnd, 1) +
               " s (situation end)";
    }
    for (const FlightNote& note : report.Notes()) {
        // A note without a short form is passed over, so a later one that has it can still be
        // used.
        if (note.Explains(effect) && !note.brief.empty()) {
            return note.brief;
        }
    }
    return std::string();
}

std::string AircraftLine(const ReportBuilder& report) {
    const std::string name = report.AircraftName();
    const std::string& ini = report.Heading().iniName;
    const AircraftUse& use = report.Aircraft();
    std::string line = "aircraft \"" + name + "\"";
    // When the section was never read, `found` says nothing about the file, so this case must come
    // first.
    if (!use.read) {
        line += " (no section read: the plug-in reads it once the joystick has started)";
    } else if (use.found) {
        const std::string& written = report.Heading().iniSection;
        // The heading of the section as written in the file is preferred; the aircraft's name
        // stands in when none was recorded.
        line += ", section [" + (written.empty() ? name : written) + "] of " + ini;
    } else {
        line += ": " + ini + " has no section [" + name +
                "] (or five of its six keys are missing or at their defaults), so the plug-in "
                "used the default values";
    }
    const std::size_t given = report.Heading().aircraft.size();
    // Shown only when the name was cut: if 40 characters were given and the report's name has 31,
    // the line tells both numbers, which helps explain a section that did not match.
    if (given > name.size()) {
        line += "; the name given had " + std::to_string(given) + " characters, of which the " +
                "plug-in keeps " + std::to_string(name.size());
    }
    return line;
}

} // namespace hsim
