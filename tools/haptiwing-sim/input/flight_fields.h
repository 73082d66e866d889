// The fields of a flight file's line, as both kinds of flight file (flight
// CSV files and the plug-in's recordings) split and read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hsim {

struct Field {
    std::string text;
    std::size_t column; // 1-based, in characters of the line
};

// A field as a view into the line it was split from.
struct FieldView {
    std::string_view text;
    std::size_t column; // 1-based, in characters of the line
};

// `text` without blanks and tabs at either end.
std::string_view Trim(std::string_view text);
std::string Trim(const std::string& text);

// Splits on commas; each field is trimmed and keeps the column where its
// text starts (or where it would start when empty). Into `fields`, reused
// from line to line, so that a flight file's row allocates nothing.
void SplitFields(std::string_view line, std::vector<FieldView>& fields);
std::vector<Field> SplitFields(const std::string& line);

// An optional sign and decimal digits, within 32 bits.
bool ParseInteger(std::string_view text, std::int32_t& value);

} // namespace hsim
