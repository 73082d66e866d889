#include "check-ini/check_ini.h"

#include "output/number_format.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace hsim {

const char kOptionsSectionName[] = "Haptiwing options";

namespace {

const char* const kOptionKeys[] = {"UseJoystickState", "UseBuffetingEffect", "GlobalJoystickGain"};
const char* const kAircraftKeys[] = {"LowestSpeed",
                                     "LowestFlapSpeed",
                                     "HighestSpeed",
                                     "AccelerationRollFactor",
                                     "AccelerationPitchFactor",
                                     "FlapsPositionNbr"};
// The host gives at most 63 characters of an aircraft's name.
constexpr std::size_t kLongestAircraftName = 63;

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

template <std::size_t N>
bool IsKnown(const std::string& name, const char* const (&known)[N]) {
    return std::any_of(std::begin(known), std::end(known),
                       [&](const char* key) { return EqualNoCase(name, key); });
}

template <std::size_t N>
std::string Suggestion(const std::string& name, const char* const (&known)[N]) {
    std::string best;
    std::size_t bestDistance = 4;
    for (const char* key : known) {
        const std::string lowerName = Lower(name);
        const std::string lowerKey = Lower(key);
        // A key cut short or run on counts as close.
        if (!lowerName.empty() &&
            (lowerKey.rfind(lowerName, 0) == 0 || lowerName.rfind(lowerKey, 0) == 0)) {
            return key;
        }
        const std::size_t distance = EditDistance(lowerName, lowerKey);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = key;
        }
    }
    return best;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

class Analyser {
public:
    explicit Analyser(const std::string& text) : ini_(ParseIniText(text)) {}

    IniReport Run() {
        for (std::size_t line : ini_.strayLines) {
            Warn(line, "not a [section] or key=value line; the plug-in ignores it");
        }
        for (std::size_t i = 0; i < ini_.sections.size(); ++i) {
            const IniSection& section = ini_.sections[i];
            if (const IniSection* first = FindSection(ini_, section.name); first != &section) {
                Warn(section.line, "section [" + section.name + "] appears again (first at line " +
                                       std::to_string(first->line) +
                                       "); the plug-in reads only the first");
                continue;
            }
            CheckDuplicateKeys(section);
            if (EqualNoCase(section.name, kOptionsSectionName)) {
                Options(section);
            } else {
                Aircraft(section);
            }
        }
        if (!report_.hasOptionsSection) {
            Warn(0, std::string("no [") + kOptionsSectionName +
                        "] section; the options take their defaults");
        }
        std::stable_sort(report_.warnings.begin(), report_.warnings.end(),
                         [](const IniWarning& a, const IniWarning& b) { return a.line < b.line; });
        return report_;
    }

private:
    void Warn(std::size_t line, const std::string& text) {
        report_.warnings.push_back({line, text});
    }

    void CheckDuplicateKeys(const IniSection& section) {
        for (const IniKey& key : section.keys) {
            const IniKey* first = FindKey(section, key.name);
            if (first != &key) {
                Warn(key.line, "key " + Quoted(key.name) + " appears again in [" + section.name +
                                   "] (first at line " + std::to_string(first->line) +
                                   "); the plug-in uses the first");
            }
        }
    }

    template <std::size_t N>
    void CheckUnknownKeys(const IniSection& section, const char* const (&known)[N]) {
        for (const IniKey& key : section.keys) {
            if (IsKnown(key.name, known)) {
                continue;
            }
            std::string text = "unknown key " + Quoted(key.name) + " in [" + section.name + "]";
            const std::string suggestion = Suggestion(key.name, known);
            if (!suggestion.empty()) {
                text += " (did you mean " + Quoted(suggestion) + "?)";
            }
            text += "; the plug-in ignores it";
            Warn(key.line, text);
        }
    }

    // The value the plug-in reads for `name`, with warnings for a text that
    // does not read as the pilot probably meant.
    std::uint32_t Read(const IniSection& section, const char* name, std::uint32_t defaultValue) {
        const IniKey* key = FindKey(section, name);
        if (key == nullptr) {
            return defaultValue;
        }
        const std::uint32_t value = ProfileIntOf(key->value, defaultValue);
        if (key->value.empty()) {
            Warn(key->line, Quoted(name) + " has no value; the plug-in uses the default " +
                                std::to_string(defaultValue));
        } else if (!key->value.empty() && key->value[0] == '-' && value != 0) {
            Warn(key->line, Quoted(name) + " is negative (" + key->value +
                                "); the plug-in reads it as " + std::to_string(value));
        } else if (!IsWholeProfileInt(key->value)) {
            Warn(key->line, Quoted(name) + " is not a whole number (" + Quoted(key->value) +
                                "); the plug-in reads it as " + std::to_string(value));
        }
        return value;
    }

    void Options(const IniSection& section) {
        report_.hasOptionsSection = true;
        CheckUnknownKeys(section, kOptionKeys);
        const std::uint32_t state = Read(section, "UseJoystickState", 0);
        const std::uint32_t buffet = Read(section, "UseBuffetingEffect", 1);
        const std::uint32_t gain = Read(section, "GlobalJoystickGain", kDefaultGain);
        report_.options = MakeOptionSettings(state, buffet, gain);
        const auto lineOf = [&](const char* name) {
            const IniKey* key = FindKey(section, name);
            return key != nullptr ? key->line : section.line;
        };
        if (state > 1) {
            Warn(lineOf("UseJoystickState"), "\"UseJoystickState\" " + std::to_string(state) +
                                                 " is outside 0..1; the plug-in treats it as 1");
        }
        if (buffet > 1) {
            Warn(lineOf("UseBuffetingEffect"),
                 "\"UseBuffetingEffect\" " + std::to_string(buffet) +
                     " is outside 0..1; only 1 turns the buffet on, so there will be none");
        }
        if (gain == 0 || gain > 10) {
            Warn(lineOf("GlobalJoystickGain"),
                 "\"GlobalJoystickGain\" " + std::to_string(gain) +
                     " is outside 1..10; the plug-in uses " +
                     std::to_string(report_.options.joystickGain / 1000));
        }
    }

    void Aircraft(const IniSection& section) {
        CheckUnknownKeys(section, kAircraftKeys);
        if (section.name.size() > kLongestAircraftName) {
            Warn(section.line, "section name is longer than the 63 characters of an aircraft's "
                               "name; no aircraft will ever match it");
        }
        AircraftReport aircraft{section.name, section.line, {}};
        AircraftSettings& s = aircraft.settings;
        s.lowestSpeedRead = Read(section, "LowestSpeed", 0);
        s.lowestFlapSpeedRead = Read(section, "LowestFlapSpeed", 0);
        s.highestSpeedRead = Read(section, "HighestSpeed", kDefaultHighestSpeed);
        s.rollFactorRead = Read(section, "AccelerationRollFactor", kDefaultFactor);
        s.pitchFactorRead = Read(section, "AccelerationPitchFactor", kDefaultFactor);
        s.flapsRead = Read(section, "FlapsPositionNbr", kDefaultFlaps);
        CompleteAircraftSettings(s);

        const auto lineOf = [&](const char* name) {
            const IniKey* key = FindKey(section, name);
            return key != nullptr ? key->line : section.line;
        };
        if (!s.found()) {
            Warn(section.line, "[" + section.name + "] has " + std::to_string(s.defaults) +
                                   " of its 6 keys missing or at their defaults; the plug-in "
                                   "will say the aircraft is not in the file");
        }
        if (s.highestSpeed == 0) {
            Warn(lineOf("HighestSpeed"), "\"HighestSpeed\" reads as 0: the springs and dampers "
                                         "will never stiffen (no centring force)");
        }
        if (s.flapsPositionNbr == 0) {
            Warn(lineOf("FlapsPositionNbr"),
                 "\"FlapsPositionNbr\" reads as 0: the flaps will not move the stall speed");
        }
        if (s.lowestFlapSpeed != -1 && !(s.lowestFlapSpeed < s.lowestSpeed)) {
            Warn(lineOf("LowestFlapSpeed"),
                 s.lowestSpeed == -1
                     ? std::string("\"LowestFlapSpeed\" is set but \"LowestSpeed\" is not: the "
                                   "stall speed with flaps up is taken as -1")
                     : std::string("\"LowestFlapSpeed\" is not below \"LowestSpeed\": the flaps "
                                   "will not lower the stall speed"));
        }
        report_.aircraft.push_back(aircraft);
    }

    IniText ini_;
    IniReport report_;
};

void Row(std::string& out, const std::string& label, const std::string& value) {
    out += "  ";
    out += label;
    out.append(label.size() < 26 ? 26 - label.size() : 1, ' ');
    out += value;
    out += '\n';
}

std::string ReadAs(std::uint32_t read, const std::string& becomes) {
    return std::to_string(read) + " -> " + becomes;
}

std::string Speed(std::uint32_t read, std::int32_t scaled) {
    return scaled == -1 && read == 0 ? "0 -> not set (-1)" : ReadAs(read, std::to_string(scaled));
}

std::string Float(float value) {
    if (value == std::numeric_limits<float>::infinity()) {
        return "infinite";
    }
    const double whole = static_cast<double>(static_cast<long long>(value));
    return whole == value ? Fixed(value, 0) : Fixed(value, 6);
}

} // namespace

IniReport AnalyseIni(const std::string& text) {
    return Analyser(text).Run();
}

std::string FormatIniReport(const IniReport& report, const std::string& fileName) {
    std::string out;
    const OptionSettings& o = report.options;
    out += std::string("[") + kOptionsSectionName + "]" +
           (report.hasOptionsSection ? "" : " (missing: defaults)") + "\n";
    Row(out, "UseJoystickState",
        std::to_string(o.useJoystickState) + (o.useJoystickState == 0
                                                  ? " (forces always on, device state not polled)"
                                                  : " (actuator switch followed)"));
    Row(out, "UseBuffetingEffect",
        std::to_string(o.useBuffetingEffect) +
            (o.useBuffetingEffect == 1 ? " (stall buffet on)" : " (stall buffet off)"));
    Row(out, "GlobalJoystickGain", ReadAs(o.gainRead, "gain " + std::to_string(o.joystickGain)));

    for (const AircraftReport& aircraft : report.aircraft) {
        const AircraftSettings& s = aircraft.settings;
        out += "\n[" + aircraft.section + "] ";
        out += s.found() ? "found" : "NOT FOUND";
        out += " (" + std::to_string(s.defaults) + " of 6 keys at their defaults";
        out += s.found() ? ")\n" : "; 5 or more count as missing)\n";
        Row(out, "LowestSpeed", Speed(s.lowestSpeedRead, s.lowestSpeed));
        Row(out, "LowestFlapSpeed", Speed(s.lowestFlapSpeedRead, s.lowestFlapSpeed));
        Row(out, "HighestSpeed", ReadAs(s.highestSpeedRead, std::to_string(s.highestSpeed)));
        Row(out, "SpringScale", Float(s.springScale) + " (8000 / HighestSpeed)");
        Row(out, "AccelerationRollFactor",
            ReadAs(s.rollFactorRead, "RollScale " + Float(s.rollScale)));
        Row(out, "AccelerationPitchFactor",
            ReadAs(s.pitchFactorRead, "PitchScale " + Float(s.pitchScale)));
        Row(out, "FlapsPositionNbr", std::to_string(s.flapsPositionNbr));
        if (s.lowestFlapSpeed != -1 && s.flapsPositionNbr > 0 && s.flapsPositionNbr <= 10) {
            std::string stalls;
            for (std::int32_t flaps = 0; flaps <= s.flapsPositionNbr; ++flaps) {
                stalls += (flaps == 0 ? "" : ", ") + std::to_string(flaps) + ": " +
                          std::to_string(StallSpeedFor(s, flaps));
            }
            Row(out, "stall speed by flaps", stalls);
        } else if (s.lowestFlapSpeed == -1) {
            Row(out, "stall buffet", "none (needs \"LowestFlapSpeed\")");
        }
    }

    out += "\n";
    if (report.warnings.empty()) {
        out += "no warnings\n";
    }
    for (const IniWarning& warning : report.warnings) {
        out += fileName;
        if (warning.line != 0) {
            out += ":" + std::to_string(warning.line);
        }
        out += ": warning: " + warning.text + "\n";
    }
    return out;
}

} // namespace hsim
