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

// A decimal number: optional sign, digits, optional point and digits; at most
// 15 significant digits.
bool ParseDecimal(std::string_view text, double& value);

// 10^0 .. 10^15, each exact in a double.
inline constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A decimal's value from its digits (at most 15 significant) and how many of
// them stand after the point (at most 15): one exactly rounded division of
// two exact doubles, so that every platform reads the same double.
inline double DecimalValue(std::int64_t digits, std::size_t decimals, bool negative) {
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

} // namespace hsim
