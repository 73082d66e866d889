/*
 * Turns what the INI file says about one flight into notes, each tied by a bit mask to the effects
 * it explains. FlightIniNotes analyses the file once and hands that report to FlightWarnings, then
 * traces each warning's line back to a section header or key to find its effects. The buffet check
 * runs last on the same report, so its note, if there is one, closes the list.
 */
#include "check-ini/flight_notes.h"

#include "check-ini/check_ini.h"
#include "check-ini/flight_warnings.h"
#include "engine/effect_roster.h"
#include "support/config_rules.h"

#include <initializer_list>

namespace hsim {

namespace {

// An effect's enum value is its bit position, so values 0 and 3 give 1 | 8 = 9. A value above 15
// would be lost in the cast to 16 bits.
std::uint16_t Effects(std::initializer_list<EffectId> effects) {
    std::uint16_t bits = 0;
    for (const EffectId effect : effects) {
        bits = static_cast<std::uint16_t>(bits | 1u << static_cast<int>(effect));
    }
    return bits;
}

// What each key of the file moves.
struct KeyEffects {
    const char* key;
    std::uint16_t effects;
};
// A key with no entry here gets mask 0: a warning on its line still becomes a note, but one tied
// to no effect.
const KeyEffects kKeyEffects[] = {
    {"UseBuffetingEffect", Effects({EffectId::Buff})},
    {"LowestSpeed", Effects({EffectId::Buff})},
    {"LowestFlapSpeed", Effects({EffectId::Buff})},
    {"FlapsPositionNbr", Effects({EffectId::Buff})},
    {"HighestSpeed",
     Effects({EffectId::XSpring, EffectId::YSpring, EffectId::XDamper, EffectId::YDamper})},
    {"AccelerationRollFactor", Effects({EffectId::RollAccel})},
    {"AccelerationPitchFactor", Effects({EffectId::PitchAccel})},
};

// Everything an aircraft section sets.
const std::uint16_t kAircraftEffects =
    Effects({EffectId::Buff, EffectId::XSpring, EffectId::YSpring, EffectId::XDamper,
             EffectId::YDamper, EffectId::RollAccel, EffectId::PitchAccel});

// The effects that the key on `line` moves; an aircraft section's header
// line, all that the section sets.
std::uint16_t EffectsOfLine(const profile::ProfileText& text, std::size_t line) {
    // The search starts at section 1, so a line that belongs only to section 0 gives 0.
    for (std::size_t i = 1; i < text.sections.size(); ++i) {
        const profile::ProfileSection& section = text.sections[i];
        if (section.position.line == line) {
            return profile::SameProfileName(section.name, kOptionsSection) ? 0 : kAircraftEffects;
        }
        for (const profile::ProfileKey& key : section.keys) {
            if (key.position.line != line) {
                continue;
            }
            for (const KeyEffects& entry : kKeyEffects) {
                if (profile::SameProfileName(key.name, entry.key)) {
                    return entry.effects;
                }
            }
        }
    }
    return 0;
}

std::string At(std::size_t line) {
    return line == 0 ? std::string() : " (line " + std::to_string(line) + ")";
}

// The options and keys that leave the buffet at level 0 the whole flight.
void BuffetSwitchedOff(const IniReport& report, const std::string& aircraft,
                       std::vector<FlightNote>& notes) {
    const std::uint16_t buffet = Effects({EffectId::Buff});
    if (report.options.UseBuffetingEffect != 1) {
        notes.push_back(
            {"\"UseBuffetingEffect\" is " + std::to_string(report.options.UseBuffetingEffect) +
                 ", not 1: the plug-in never sets the buffet's level, so it plays "
                 "at 0 and is not felt",
             "off: UseBuffetingEffect=" + std::to_string(report.options.UseBuffetingEffect),
             buffet});
        // One note is enough: with the option off, the aircraft's flap speed makes no difference.
        return;
    }
    // A section that counts as missing is passed over. Where the name is repeated, the first
    // section that fits ends the search, so at most one note is added.
    for (const AircraftReport& section : report.aircraft) {
        if (profile::SameProfileName(section.section, aircraft) && section.found() &&
            section.profile.LowestFlapSpeed == kSpeedNotSet) {
            notes.push_back({"[" + section.section + "]" + At(section.line) +
                                 " gives no \"LowestFlapSpeed\": the plug-in never sets the "
                                 "buffet's level, so it plays at 0 and is not felt",
                             "off: no LowestFlapSpeed", buffet});
            return;
        }
    }
}

} // namespace

std::vector<FlightNote> FlightIniNotes(const IniFile& file, const std::string& aircraft) {
    const IniReport report = AnalyseIni(file);
    std::vector<FlightNote> notes;
    for (const IniWarning& warning : FlightWarnings(file, report, aircraft)) {
        // A missing section has no line to look up, so it is known by the opening words that
        // FlightWarnings gives it. The two must change together, or the note loses its tie to the
        // aircraft's effects.
        notes.push_back({warning.text + At(warning.line), std::string(),
                         warning.line == 0 && warning.text.rfind("no section [", 0) == 0
                             ? kAircraftEffects
                             : EffectsOfLine(file.text(), warning.line)});
    }
    BuffetSwitchedOff(report, aircraft, notes);
    return notes;
}

} // namespace hsim
