// What the INI file explains about one flight, for its report: the warnings
// that bear on the flight (as the fly command prints them), a missing
// aircraft section, and the options and keys that switch an effect off, each
// tied to the effects it explains.
#pragma once

#include "check-ini/ini_file.h"
#include "shared/flight_note.h"

#include <string>
#include <vector>

namespace hsim {

// `aircraft` is the name as the plug-in uses it.
std::vector<FlightNote> FlightIniNotes(const IniFile& file, const std::string& aircraft);

} // namespace hsim
