/*
 * Turns a script's description of an INI file into the bytes of that file. RenderIni takes the
 * lines in order, and each gets its name from a table or from its own text, then its spacing, then
 * its line end. Nothing is checked or escaped, so malformed files come out as described.
 */
#include "fuzz/script.h"

#include <cctype>

namespace fuzzing {

const std::vector<std::string> kSectionNames = {
    "Haptiwing options", "Cessna 172", "Piper PA-28R Arrow",           "Beechcraft Baron 58",
    "Learjet 45",        "",           "Fieseler Storch \xC3\xA9\xFF",
};

const std::vector<std::string> kKeyNames = {
    "UseJoystickState", "UseBuffetingEffect", "GlobalJoystickGain",     "LowestSpeed",
    "LowestFlapSpeed",  "HighestSpeed",       "AccelerationRollFactor", "AccelerationPitchFactor",
    "FlapsPositionNbr", "RecordFlights",      "RecordFlightsKeep",
};

namespace {

// An index past the table selects the line's own text: with the eleven key names, 0 to 10 pick a
// name and 11 or more give `custom`.
std::string Named(const std::vector<std::string>& names, std::uint8_t index,
                  const std::string& custom) {
    return index < names.size() ? names[index] : custom;
}

std::string Spaced(std::string text, IniLine::Spacing spacing) {
    switch (spacing) {
    case IniLine::kSpaced:
        return "  " + text + " \t";
    case IniLine::kLowerCase:
        for (char& c : text) {
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which bytes from 0x80 up would be where char is signed.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    default:
        return text;
    }
}

const char* EndOf(IniLine::End end) {
    switch (end) {
    case IniLine::kCrLf:
        return "\r\n";
    case IniLine::kLf:
        return "\n";
    case IniLine::kCr:
        return "\r";
    default:
        // With no line end, the next line continues on this one.
        return "";
    }
}

} // namespace

std::string RenderIni(const IniFile& ini) {
    std::string text = ini.byteOrderMark ? "\xEF\xBB\xBF" : "";
    for (const IniLine& line : ini.lines) {
        switch (line.kind) {
        case IniLine::kSection:
            text += "[" + Spaced(Named(kSectionNames, line.name, line.text), line.spacing) + "]";
            break;
        case IniLine::kKey:
            // Spacing touches the name, never the value: key 3, spaced, with value "60" gives "
            // LowestSpeed \t=60".
            text += Spaced(Named(kKeyNames, line.name, line.text), line.spacing) + "=" + line.value;
            break;
        default:
            text += line.text;
            break;
        }
        text += EndOf(line.end);
    }
    return text;
}

} // namespace fuzzing
