// The tables of report.html: each effect with what it made the stick feel
// and why it was not felt, each stick axis's sums; the phases, events and
// on-screen messages by time, and the list of them below the plot.
#pragma once

#include <string>

namespace hsim {

class ReportBuilder;

void EffectTable(std::string& out, const ReportBuilder& report);

// What each stick axis felt in all, and how long it clipped.
void AxisTable(std::string& out, const ReportBuilder& report);

// Every phase and event in order, for a screen too narrow for the plot to
// name them all (CSS shows it there), and for a wide one when `wideDropped`:
// its plot could not name them all either.
void LabelList(std::string& out, const ReportBuilder& report, bool wideDropped);

// The phases, the events and the on-screen messages, one table each.
void TimeTables(std::string& out, const ReportBuilder& report);

} // namespace hsim
