// The fields of a flight file's line, as both kinds of flight file (flight
// CSV files and the plug-in's recordings) split and read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hsim {

struct Field {
    std::string text;
    std::size_t column; // 1-based, in characters of the line
};

// `text` without blanks and tabs at either end.
std::string Trim(const std::string& text);

// Splits on commas; each field is trimmed and keeps the column where its
// text starts (or where it would start when empty).
std::vector<Field> SplitFields(const std::string& line);

// An optional sign and decimal digits, within 32 bits.
bool ParseInteger(const std::string& text, std::int32_t& value);

} // namespace hsim
