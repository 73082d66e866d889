// What a pilot needs told about a replay, in words for the report and the
// summary: why an effect was not felt, which aircraft section was used.
#pragma once

#include "output/report_builder.h"

#include <string>

namespace hsim {

// For an effect that never played: "the device refused to create it
// (DIERR_DEVICEFULL)", "no joystick was found", ...
std::string NeverPlayedReason(const ReportBuilder& report, int effect);

// For an effect that played but was not felt, else empty.
std::string NotFeltReason(const ReportBuilder& report, int effect);

// The effects the device refused to create, with its answer:
// "touchdown (DIERR_DEVICEFULL), gear_lock (DIERR_DEVICEFULL)"; empty for none.
std::string RefusedEffects(const ReportBuilder& report);

// "the stick has only one actuated axis (X)", the notice the plug-in logs.
extern const char kOneAxisFinding[];

// The aircraft name the plug-in used and the INI section it took, e.g.
// `aircraft "Piper PA-28R Arrow", section [Piper PA-28R Arrow] of Haptiwing.ini`.
std::string AircraftLine(const ReportBuilder& report);

} // namespace hsim
