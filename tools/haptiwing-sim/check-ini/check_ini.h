// check-ini: what the plug-in will make of an INI file, section by section,
// and warnings for what would surprise a pilot.
#pragma once

#include "check-ini/aircraft_settings.h"
#include "check-ini/ini_file.h"

#include <string>
#include <vector>

namespace hsim {

struct IniWarning {
    std::size_t line; // 0 when the warning is about the whole file
    std::string text;
};

struct AircraftReport {
    std::string section;
    std::size_t line;
    AircraftSettings settings;
};

struct IniReport {
    OptionSettings options;
    bool hasOptionsSection = false;
    std::vector<AircraftReport> aircraft;
    std::vector<IniWarning> warnings; // in line order
};

extern const char kOptionsSectionName[];

IniReport AnalyseIni(const IniFile& file);

// The report as check-ini prints it; `fileName` prefixes each warning.
std::string FormatIniReport(const IniReport& report, const std::string& fileName);

} // namespace hsim
