// Recordings written for tests, as the plug-in lays them out: a header, the
// line of columns, rows given by the fields they fill.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tools_test {

// The recorder's columns, in its order.
extern const std::vector<std::string> kRecordingColumns;

// The header lines of a recording of `aircraft` on `stick` with `axes`
// actuated axes (no stick lines when `stick` is empty), names escaped.
std::string RecordingHeader(const std::string& aircraft, const std::string& stick, int axes = 2);
// The line of columns.
std::string RecordingColumnLine();
// One row: the fields named, the others empty.
std::string RecordingRow(const std::map<std::string, std::string>& fields);
// The first row of a flight on the ground at rest, the situation started
// before it, as the recorder writes it; `changes` replace its fields.
std::string FirstRecordingRow(const std::string& aircraft,
                              const std::map<std::string, std::string>& changes = {});
// A name escaped as a recording's text.
std::string EscapedName(const std::string& bytes);

} // namespace tools_test
