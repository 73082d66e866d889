#include "input/flight_row_scan.h"

#include "input/flight_fields.h"
#include "input/flight_value_bindings.h"

#include <limits>

namespace hsim {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

unsigned DigitOf(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

const char* SkipBlanks(const char* at) {
    while (IsBlank(*at)) {
        ++at;
    }
    return at;
}

bool IsLineEnd(const char* at, const char* end) {
    return *at == '\n' || *at == '\r' || at == end;
}

// Digits from `at` into `digits`; past the last.
template <bool kValue>
const char* ScanDigits(const char* at, std::uint64_t& digits) {
    for (unsigned digit = DigitOf(*at); digit <= 9; digit = DigitOf(*++at)) {
        if (kValue) {
            digits = digits * 10 + digit;
        }
    }
    return at;
}

// A decimal number of at most 15 digits, which ParseDecimal reads alike;
// past it, or null (more digits may still be a number: the caller decides).
// Inlined into each field's scan, as ScanInteger: a call per field shows.
template <bool kValue>
[[gnu::always_inline]] inline const char* ScanDecimal(const char* at, double& value) {
    const bool negative = *at == '-';
    at += negative || *at == '+' ? 1 : 0;
    std::uint64_t digits = 0;
    const char* const first = at;
    at = ScanDigits<kValue>(at, digits);
    std::size_t count = static_cast<std::size_t>(at - first);
    std::size_t decimals = 0;
    if (*at == '.') {
        const char* const point = ++at;
        at = ScanDigits<kValue>(at, digits);
        decimals = static_cast<std::size_t>(at - point);
        count += decimals;
    }
    if (count == 0 || count > 15) {
        return nullptr;
    }
    if (kValue) {
        value = DecimalValue(static_cast<std::int64_t>(digits), decimals, negative);
    }
    return at;
}

// An integer of at most 10 digits within 32 bits, which ParseInteger reads
// alike; past it, or null.
[[gnu::always_inline]] inline const char* ScanInteger(const char* at, std::int32_t& value) {
    const bool negative = *at == '-';
    at += negative || *at == '+' ? 1 : 0;
    std::uint64_t number = 0;
    const char* const first = at;
    at = ScanDigits<true>(at, number);
    const auto count = at - first;
    const std::uint64_t limit =
        std::uint64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    if (count == 0 || count > 10 || number > limit) {
        return nullptr;
    }
    const auto signedNumber = static_cast<std::int64_t>(number);
    value = static_cast<std::int32_t>(negative ? -signedNumber : signedNumber);
    return at;
}

unsigned EventNamed(std::string_view name) {
    for (const FlightEventName& entry : kFlightEventNames) {
        if (name == entry.name) {
            return entry.event;
        }
    }
    return 0;
}

// Event names, each ended by ';' or ' ', all known; at the first byte that
// ends neither a name nor the field, or null.
const char* ScanEvents(const char* at, unsigned& events) {
    events = 0;
    while (true) {
        const char* const name = at;
        while (*at != ';' && *at != ' ' && *at != ',' && *at != '\t' && *at != '\n' &&
               *at != '\r' && *at != '\0') {
            ++at;
        }
        if (at != name) {
            const unsigned event =
                EventNamed(std::string_view(name, static_cast<std::size_t>(at - name)));
            if (event == 0) {
                return nullptr;
            }
            events |= event;
        }
        if (*at != ';' && *at != ' ') {
            return at;
        }
        ++at;
    }
}

// Text up to the field's end, without the blanks at its end.
const char* ScanText(const char* at, const char* end, std::string_view& text) {
    const char* const first = at;
    while (*at != ',' && *at != '\n' && *at != '\r' && *at != '\0') {
        ++at;
    }
    if (*at == '\0' && at != end) {
        return nullptr;
    }
    const char* last = at;
    while (last != first && IsBlank(last[-1])) {
        --last;
    }
    text = std::string_view(first, static_cast<std::size_t>(last - first));
    return at;
}

// After a field's text, its blanks; then past the comma before the next
// field, or at the line's end after the last field; else null.
const char* FieldEnd(const char* at, const char* end, bool last) {
    at = SkipBlanks(at);
    if (last) {
        return IsLineEnd(at, end) ? at : nullptr;
    }
    return *at == ',' ? at + 1 : nullptr;
}

// One field by its column's kind; the kinds tested in turn, the commonest
// first, which times faster than a jump table over them.
template <bool kValues>
const char* ScanField(const ScanColumn& column, const char* at, const char* end,
                      double previousTime, FlightFrame& frame, std::string_view& phase) {
    double number = 0.0;
    const ColumnKind kind = column.kind;
    if (kind == ColumnKind::Double) {
        return ScanDecimal<kValues>(at, kValues ? frame.*column.asDouble : number);
    }
    if (kind == ColumnKind::Int32) {
        std::int32_t integer = 0;
        at = ScanInteger(at, integer);
        if (kValues) {
            frame.*column.asInt32 = integer;
        }
        return at;
    }
    if (kind == ColumnKind::Float) {
        at = ScanDecimal<kValues>(at, number);
        if (kValues) {
            frame.*column.asFloat = static_cast<float>(number);
        }
        return at;
    }
    if (kind == ColumnKind::Time) {
        at = ScanDecimal<true>(at, number);
        if (at == nullptr || !(number > previousTime)) {
            return nullptr;
        }
        frame.time = number;
        return at;
    }
    if (kind == ColumnKind::Events) {
        return ScanEvents(at, frame.events);
    }
    return ScanText(at, end, phase);
}

} // namespace

ScanColumn ScanColumnOf(FlightValueId id) {
    const FrameField& kept = BindingOf(id).frame;
    ScanColumn column;
    switch (FlightValueOf(id).type) {
    case FlightValueType::Double:
        column.kind = id == FlightValueId::Time ? ColumnKind::Time : ColumnKind::Double;
        column.asDouble = kept.asDouble;
        break;
    case FlightValueType::Float:
        column.kind = ColumnKind::Float;
        column.asFloat = kept.asFloat;
        break;
    case FlightValueType::Int32:
        column.kind = ColumnKind::Int32;
        column.asInt32 = kept.asInt32;
        break;
    case FlightValueType::EventNames:
        column.kind = ColumnKind::Events;
        break;
    case FlightValueType::Text:
        column.kind = ColumnKind::Phase;
        break;
    }
    return column;
}

template <bool kValues>
RowScan ScanRow(const char* at, const char* end, const ScanColumn* columns, std::size_t count,
                double previousTime, FlightFrame& frame) {
    RowScan scan{RowKind::Unsure, nullptr, {}};
    at = SkipBlanks(at);
    if (IsLineEnd(at, end)) {
        scan.kind = RowKind::Blank;
        scan.lineEnd = at;
        return scan;
    }
    if (*at == '#') {
        return scan; // a comment, which a phase column would take for text
    }
    for (std::size_t i = 0; i < count; ++i) {
        at = ScanField<kValues>(columns[i], SkipBlanks(at), end, previousTime, frame, scan.phase);
        if (at == nullptr || (at = FieldEnd(at, end, i + 1 == count)) == nullptr) {
            return scan;
        }
    }
    scan.kind = RowKind::Row;
    scan.lineEnd = at;
    return scan;
}

template RowScan ScanRow<true>(const char*, const char*, const ScanColumn*, std::size_t, double,
                               FlightFrame&);
template RowScan ScanRow<false>(const char*, const char*, const ScanColumn*, std::size_t, double,
                                FlightFrame&);

} // namespace hsim
