// What a pilot needs told about a replay, in words for the report and the
// summary: why an effect was not felt, which aircraft section was used.
#pragma once

#include "output/report_builder.h"

#include <string>
#include <vector>

namespace hsim {

// A thing the pilot must be told about the flight, before any table: the
// report shows it highlighted, the summary as a line.
struct Finding {
    std::string lead; // "No joystick was found:", said first and strongly
    std::string text;
    bool alert = false; // the stick felt nothing, or the flight was cut short
};

// In order: the flight stopped early, the host's window or the joystick
// missing, what the pattern of the stick's answers shows (it stopped
// answering, its effect memory was full, where a one-axis stick's Y effects
// go under Wine), one actuated axis, effects refused, forces clipped, effects
// stopped for good by a situation's end, the notes from outside the device.
std::vector<Finding> FlightFindings(const ReportBuilder& report);

// Everything that explains what one effect did, each in full: why it was
// not felt or never played, the notes that bear on it, a stop for good.
std::vector<std::string> EffectReasons(const ReportBuilder& report, int effect);
// The few words of the first of them that a plot's lane has room for.
std::string EffectBrief(const ReportBuilder& report, int effect);

// For an effect that never played: "the device refused to create it
// (DIERR_DEVICEFULL)", "no joystick was found", ...
std::string NeverPlayedReason(const ReportBuilder& report, int effect);

// For an effect that played but was not felt, else empty.
std::string NotFeltReason(const ReportBuilder& report, int effect);

// The effects the device refused to create, with its answer:
// "touchdown (DIERR_DEVICEFULL), gear_lock (DIERR_DEVICEFULL)"; empty for none.
std::string RefusedEffects(const ReportBuilder& report);

// For a Y effect on a one-axis stick under Wine that reaches X: "felt on X:
// ...", else empty.
std::string FeltElsewhereNote(const ReportBuilder& report, int effect);

// "m:ss" of a time in the flight (seconds, rounded down).
std::string MinutesSeconds(double seconds);

// "the stick has only one actuated axis (X)", the notice the plug-in logs.
extern const char kOneAxisFinding[];

// What an effect was felt at while it played, after the device gain:
// "9.0 %", "-16.2 .. 16.2 %"; for one not felt, "not felt (sent 9.0 %)".
std::string FeltText(const ReportBuilder& report, int effect);
// An axis's sum over the flight: "-12.0 .. 48.0 %", or "nothing".
std::string AxisFeltText(const ReportBuilder& report, AxisView view);
// A time as a share of the flight: "12.0 %".
std::string ShareOfFlight(const ReportBuilder& report, double seconds);
// "device gain 30 % (the plug-in set 3000 of 10000)".
std::string GainText(const ReportBuilder& report);
// The effects and force sums that passed full force, with the share of the
// flight for which each did: "roll_push 12.0 %, X force 12.5 %"; empty for
// none. With `conditions`, the sums of the conditions instead, which reach
// their most only when the spring, the damper and the inertia all resist at
// once.
std::string ClippedForces(const ReportBuilder& report, bool conditions = false);

// The aircraft name the plug-in used and the INI section it took, e.g.
// `aircraft "Piper PA-28R Arrow", section [Piper PA-28R Arrow] of Haptiwing.ini`.
std::string AircraftLine(const ReportBuilder& report);

} // namespace hsim
