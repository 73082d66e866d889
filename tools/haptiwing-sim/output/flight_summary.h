// The short text the tool prints at the end of a flight: which aircraft
// section the plug-in used, what went wrong with the stick, the phases and
// events, each effect as felt, the messages, where the files are.
#pragma once

#include <string>
#include <vector>

namespace hsim {

class ReportBuilder;

// `outDir` and `files` say where the results are.
std::string SummaryText(const ReportBuilder& report, const std::string& outDir,
                        const std::vector<std::string>& files);

} // namespace hsim
