// The tables of report.html: each effect with what it made the stick feel
// and why it was not felt; the phases, events and on-screen messages by time.
#pragma once

#include <string>

namespace hsim {

class ReportBuilder;

void EffectTable(std::string& out, const ReportBuilder& report);

// The phases, the events and the on-screen messages, one table each.
void TimeTables(std::string& out, const ReportBuilder& report);

} // namespace hsim
