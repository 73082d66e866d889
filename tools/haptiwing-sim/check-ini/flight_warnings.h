// What check-ini would say that bears on one flight, for fly to print before
// its summary: the warnings in the flown aircraft's section (wherever it
// appears) and in the options section, those about the whole file, and a
// note when the aircraft has no section at all.
#pragma once

#include "check-ini/check_ini.h"

#include <string>
#include <vector>

namespace hsim {

// The warnings themselves: a missing section first (line 0), then those of
// `report` (the file's analysis) that bear on the flight, in line order.
std::vector<IniWarning> FlightWarnings(const IniFile& file, const IniReport& report,
                                       const std::string& aircraft);

// One line per warning, "<file>:<line>: warning: ...", under a heading that
// says how to see the whole file's report; empty when there is nothing to
// say. `aircraft` is the name as the plug-in uses it.
std::string FlightIniWarnings(const IniFile& file, const std::string& fileName,
                              const std::string& aircraft);

} // namespace hsim
