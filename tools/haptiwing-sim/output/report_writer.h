// report.html: one self-contained page (inline SVG and CSS, no scripts or
// links) that fits any screen: what each effect made the stick feel over
// time as a share of full force, with the phases, events and pauses marked,
// the flight values beneath, why an effect was not felt, and the tables of
// effects, phases, events and messages.
#pragma once

#include <string>

namespace hsim {

class ReportBuilder;

std::string ReportHtml(const ReportBuilder& report);

} // namespace hsim
