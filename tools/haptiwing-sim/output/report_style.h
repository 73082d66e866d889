// The style sheet of report.html, set into the page itself so that the page
// stands alone: narrow screens see the narrow plots and scroll the tables.
#pragma once

namespace hsim {

extern const char kReportStyle[];

} // namespace hsim
