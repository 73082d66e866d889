// What the pattern of the stick's answers says about the stick itself, as the
// summary and the report lead with it: it stopped answering (unplugged?), its
// effect memory is full, and under Wine where a one-axis stick's Y effects go.
#pragma once

#include "output/replay_findings.h"
#include "output/report_builder.h"

#include <vector>

namespace hsim {

// Adds them to `findings`, most telling first.
void StickFindings(const ReportBuilder& report, std::vector<Finding>& findings);

// The stick was lost mid-flight or its effect memory was full: the flight
// ends with its own exit status.
bool StickLostOrFull(const ReportBuilder& report);

// The creations the device refused are told by the effect-memory finding,
// not by a line of their own.
bool FullMemoryRefusedCreations(const ReportBuilder& report);

} // namespace hsim
