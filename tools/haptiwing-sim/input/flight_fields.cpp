/*
 * Cuts one line of a flight file into trimmed fields and turns a field's text into a number. The
 * splitting works on views into the caller's line, so those views hold only while the line's bytes
 * do; the overload returning Field copies the text out. The number readers take a whole field with
 * no blanks, and on failure return false with the output untouched.
 */
#include "input/flight_fields.h"

#include <limits>

namespace hsim {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string Trim(const std::string& text) {
    return std::string(Trim(std::string_view(text)));
}

void SplitFields(std::string_view line, std::vector<FieldView>& fields) {
    fields.clear();
    const std::size_t size = line.size();
    std::size_t start = 0;
    while (true) {
        // Fields are short: a plain scan beats a search call per field.
        std::size_t end = start;
        while (end < size && line[end] != ',') {
            ++end;
        }
        std::size_t first = start;
        while (first < end && IsBlank(line[first])) {
            ++first;
        }
        std::size_t last = end;
        while (last > first && IsBlank(line[last - 1])) {
            --last;
        }
        // For "a, b" the second field starts at offset 2, its text at offset 3, so its column is
        // 4.
        fields.push_back({line.substr(first, last - first), first + 1});
        // Tested after the push, so an empty line gives one empty field and "a," gives two.
        if (end == size) {
            break;
        }
        start = end + 1;
    }
}

std::vector<Field> SplitFields(const std::string& line) {
    std::vector<FieldView> views;
    SplitFields(std::string_view(line), views);
    std::vector<Field> fields;
    fields.reserve(views.size());
    for (const FieldView& view : views) {
        fields.push_back({std::string(view.text), view.column});
    }
    return fields;
}

bool ParseInteger(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    std::int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        number = number * 10 + (text[i] - '0');
        // Allows one past the maximum, as the sign is not yet applied: -2147483648 must pass.
        // Stopping here also keeps the 64-bit number from overflowing, however long the text.
        if (number > std::numeric_limits<std::int32_t>::max() + std::int64_t{1}) {
            return false;
        }
    }
    number = negative ? -number : number;
    // Catches 2147483648 without a minus sign.
    if (number > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

bool ParseDecimal(std::string_view text, double& value) {
    const char* at = text.data();
    const char* const end = at + text.size();
    bool negative = false;
    if (at != end && (*at == '-' || *at == '+')) {
        negative = *at == '-';
        ++at;
    }
    std::int64_t digits = 0;
    int significant = 0;
    const char* point = nullptr;
    bool anyDigit = false;
    for (; at != end; ++at) {
        // Characters below '0' wrap round to large values, so one comparison rejects both sides.
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
        if (digit > 9) {
            if (*at == '.' && point == nullptr) {
                point = at;
                continue;
            }
            return false;
        }
        anyDigit = true;
        // Leading zeros do not count: "0.050" has two significant digits, giving digits 50 and
        // decimals 3.
        significant += digits != 0 || digit != 0 ? 1 : 0;
        if (significant > 15) {
            return false;
        }
        digits = digits * 10 + digit;
    }
    // Everything after the point is a digit: the rest returned above.
    const std::ptrdiff_t decimals = point == nullptr ? 0 : end - point - 1;
    // Refuses a lone sign or point, and keeps decimals within kPowersOfTen; "5." passes with no
    // decimals.
    if (!anyDigit || decimals > 15) {
        return false;
    }
    value = DecimalValue(digits, static_cast<std::size_t>(decimals), negative);
    return true;
}

} // namespace hsim
