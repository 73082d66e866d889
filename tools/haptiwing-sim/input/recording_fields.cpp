/*
 * Decodes the text of single fields: hex bit patterns, escaped names and lists separated by ';'.
 * ParseHexBits is the base for the bytes, results and states, and answers only true or false. The
 * other parsers describe a failure in a FieldFault, whose offset counts from 0 within the field so
 * that the caller can add it to the field's column. Names and lists may be partly filled after a
 * failure and are to be used only on success.
 */
#include "input/recording_fields.h"

#include "engine/effect_roster.h"

namespace hsim {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Returns false so that a parser can record the fault and give up in one return statement.
bool Fault(FieldFault& fault, std::size_t offset, std::string what) {
    fault.offset = offset;
    fault.what = std::move(what);
    return false;
}

// The ';'-separated items of `text`, each with its offset; none for an empty
// text.
struct Item {
    std::string text;
    std::size_t offset;
};
// "a;b" gives "a" at offset 0 and "b" at 2. A ';' at the end gives an empty last item, which both
// callers reject.
std::vector<Item> Items(const std::string& text) {
    std::vector<Item> items;
    if (text.empty()) {
        return items;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        items.push_back({text.substr(start, end == std::string::npos ? end : end - start), start});
        if (end == std::string::npos) {
            return items;
        }
        start = end + 1;
    }
}

const char kHexResult[] = "8 hex digits";

} // namespace

// `digits` must not exceed 16, the most that 64 bits can hold. The length has to match exactly,
// and a sign, a blank or a 0x prefix fails. `bits` is written only on success.
bool ParseHexBits(const std::string& text, int digits, std::uint64_t& bits) {
    if (text.size() != static_cast<std::size_t>(digits)) {
        return false;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return false;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    bits = value;
    return true;
}

bool Unescape(const std::string& text, std::string& bytes, FieldFault& fault) {
    bytes.clear();
    // Set by \x00. Later bytes are still checked for their form but no longer added to the name.
    bool terminated = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and give a wrong index into
        // kDigits.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            std::uint64_t byte = 0;
            // An escape takes four characters, i to i + 3. In "A\x2cB" it starts at index 1 and
            // gives a comma, and the loop goes on with the B at index 5.
            if (i + 3 >= text.size() || text[i + 1] != 'x' ||
                !ParseHexBits(text.substr(i + 2, 2), 2, byte)) {
                return Fault(fault, i, "\\ must begin \\xHH (a byte in two hex digits)");
            }
            if (byte == 0) {
                terminated = true;
            } else if (!terminated) {
                bytes += static_cast<char>(byte);
            }
            i += 3;
            continue;
        }
        // Blanks, control characters, commas and bytes above 0x7E have to be escaped. A backslash
        // is caught above, so a name holding one writes it as \x5c.
        if (c < 0x21 || c > 0x7E || c == ',') {
            static const char kDigits[] = "0123456789abcdef";
            const std::string escaped = {'\\', 'x', kDigits[c >> 4], kDigits[c & 0xF]};
            return Fault(fault, i, "byte 0" + escaped.substr(1) + " must be written " + escaped);
        }
        if (!terminated) {
            bytes += static_cast<char>(c);
        }
    }
    // Met by header values only: ReadRow takes an empty aircraft field as the name of the row
    // before and does not call this.
    if (text.empty()) {
        return Fault(fault, 0, "an empty name is written \\x00");
    }
    return true;
}

bool ParseCallbacks(const std::string& text, std::vector<SituationCallback>& callbacks,
                    FieldFault& fault) {
    callbacks.clear();
    for (const Item& item : Items(text)) {
        if (item.text == "end-situation") {
            callbacks.push_back(SituationCallback::End);
        } else if (item.text == "start-situation") {
            callbacks.push_back(SituationCallback::Start);
        } else {
            return Fault(fault, item.offset,
                         "unknown callback \"" + item.text +
                             "\" (a recording's events: end-situation, start-situation; pauses "
                             "and a lost aircraft are the paused and check answers)");
        }
    }
    return true;
}

bool ParseForceFeedbackState(const std::string& text, std::int32_t& result, std::uint32_t& state,
                             FieldFault& fault) {
    std::uint64_t resultBits = 0;
    std::uint64_t stateBits = 0;
    const std::size_t colon = text.find(':');
    // The colon is tested first because the calls to substr rely on its position. Any second colon
    // ends up in the right half and fails there as a non-hex character.
    if (colon == std::string::npos || !ParseHexBits(text.substr(0, colon), 8, resultBits) ||
        !ParseHexBits(text.substr(colon + 1), 8, stateBits)) {
        return Fault(fault, 0, "\"" + text + "\" is not RESULT:WORD (" + kHexResult + " each)");
    }
    // Casting through the unsigned type of the same width keeps the bit pattern, so ffffffff
    // becomes -1.
    result = static_cast<std::int32_t>(static_cast<std::uint32_t>(resultBits));
    state = static_cast<std::uint32_t>(stateBits);
    return true;
}

bool ParseRefusals(const std::string& text, std::vector<DeviceRefusal>& refusals,
                   FieldFault& fault) {
    refusals.clear();
    for (const Item& item : Items(text)) {
        DeviceRefusal refusal{};
        std::string rest;
        if (item.text.rfind("create:", 0) == 0) {
            refusal.call = DeviceRefusal::Call::Create;
            rest = item.text.substr(7);
        } else if (item.text.rfind("start:", 0) == 0) {
            refusal.call = DeviceRefusal::Call::Start;
            rest = item.text.substr(6);
        } else {
            return Fault(fault, item.offset,
                         "\"" + item.text + "\" is not create:N=RESULT or start:N=RESULT");
        }
        const std::size_t equals = rest.find('=');
        const std::string place = rest.substr(0, equals);
        std::uint64_t result = 0;
        // The length and digit tests come before std::stoi, which therefore sees one or two digits
        // and cannot throw. "start:12=ffffffff" gives place 12 and result -1, and a place of "07"
        // is read as 7.
        if (equals == std::string::npos || place.empty() || place.size() > 2 ||
            place.find_first_not_of("0123456789") != std::string::npos || std::stoi(place) < 1 ||
            std::stoi(place) > kEffectCount) {
            return Fault(fault, item.offset,
                         "\"" + item.text + "\": N must be an effect's place, 1 to " +
                             std::to_string(kEffectCount));
        }
        if (!ParseHexBits(rest.substr(equals + 1), 8, result)) {
            return Fault(fault, item.offset, "\"" + item.text + "\": RESULT must be " + kHexResult);
        }
        refusal.effect = std::stoi(place);
        refusal.result = static_cast<std::int32_t>(static_cast<std::uint32_t>(result));
        refusals.push_back(refusal);
    }
    return true;
}

} // namespace hsim
