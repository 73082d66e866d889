/*
 * Works out what the plug-in would make of a parsed INI file, warns of what a pilot probably did
 * not mean, and formats the result as text. The analysis first walks the sections for faults of
 * layout and for the aircraft's values, then reads the options, and last looks for forces that
 * clip, which needs the gain from the options. Warnings gather in one report along the way and are
 * put in line order at the end. Scaling and defaults come from the engine's rules and are not
 * repeated here. Formatting works from the finished report alone.
 */
#include "check-ini/check_ini.h"

#include "engine/flight_rules.h"
#include "shared/number_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace hsim {

namespace {

// The host gives at most 63 characters of an aircraft's name.
constexpr std::size_t kLongestAircraftName = kAircraftNameSize - 1;
// Taken from the table itself, so the counts in the messages follow when a key is added.
constexpr std::size_t kAircraftKeyCount = std::size(kAircraftKeys);
// More flaps positions than this get no list of stall speeds.
constexpr UINT kLongestStallList = 10;
// Ordinary flight, for the pushes: the plug-in's roll and pitch
// "accelerations" are the rates in radians per second, and a light aircraft
// rolls at 20 degrees a second and pitches at 10 without anything unusual.
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int kOrdinaryRollDegrees = 20;
constexpr int kOrdinaryPitchDegrees = 10;
// No aircraft stalls faster (in knots): a LowestSpeed above it is a slip
// that has its own warning, not a stall speed to work out forces from.
constexpr std::uint32_t kFastestStall = 1000;
// The device's full force, of a magnitude and of the gain alike.
constexpr double kFullForce = 10000.0;

// The cast keeps accented ANSI letters from reaching std::tolower as negative numbers, for which
// it is undefined.
std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// The number of single-character insertions, deletions and replacements that turn `a` into `b`,
// with one row of the usual table kept. After round i, row[j] is the distance between the first i
// characters of `a` and the first j of `b`. Two swapped letters count as two replacements: "gian"
// is 2 away from "gain".
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    // Reaching the first j characters from an empty text takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, since the next column needs the previous row's value
            // as its diagonal.
            const std::size_t above = row[j];
            // The least of a deletion, an insertion and a replacement; the comparison adds 0 when
            // the characters are equal and 1 when they differ.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

using profile::FindProfileKey;
using profile::FindProfileSection;
using profile::ProfileKey;
using profile::ProfileSection;

// Uses the profile functions' own comparison of names and not ==, so a spelling which that
// comparison accepts is not reported as unknown.
template <typename Values, std::size_t N>
bool IsKnown(const std::string& name, const IniKey<Values> (&known)[N]) {
    return std::any_of(std::begin(known), std::end(known), [&](const IniKey<Values>& key) {
        return profile::SameProfileName(name, key.name);
    });
}

// Gives the known key the pilot probably meant, or an empty string when none is near. A name that
// begins a key, or begins with one, wins at once: "UseBuffeting" gives "UseBuffetingEffect".
// Otherwise the least edit distance decides, so "LowestSped", one letter short, gives
// "LowestSpeed". On a tie the earlier key of the table stays.
template <typename Values, std::size_t N>
std::string Suggestion(const std::string& name, const IniKey<Values> (&known)[N]) {
    std::string best;
    // One more than the largest distance accepted: with the strict comparison below, a key 3 edits
    // away is still suggested and one 4 away is not.
    std::size_t bestDistance = 4;
    for (const IniKey<Values>& entry : known) {
        const char* const key = entry.name;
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

// Lines a pilot writes as comments: to the profile functions they are keys
// that no name the plug-in asks for matches.
bool IsComment(const ProfileKey& key) {
    return !key.name.empty() && (key.name[0] == ';' || key.name[0] == '#');
}

// True only when digits were found and nothing follows the number, so "250 kt" fails. Whether the
// number fits in 32 bits is a separate question, which Read() asks afterwards.
bool IsWholeNumber(std::string_view text) {
    const profile::ProfileNumber number = profile::ReadProfileNumber(text);
    return number.anyDigit && number.end == text.size();
}

// The section Windows misses when a UTF-8 byte order mark stands in front of
// it; empty when line 1 is no header even without the mark.
std::string SectionBehindUtf8Mark(const std::string& bytes) {
    // Skips the three bytes of the mark and parses the rest again. substr throws for a text
    // shorter than that, so this is only for files found to start with the mark.
    const profile::ProfileText unmarked = profile::ReadProfileText(bytes.substr(3));
    for (const ProfileSection& section : unmarked.sections) {
        if (section.position.line == 1) {
            return section.name;
        }
    }
    return std::string();
}

// Serves one Run(): the report grows as the checks go, and a second run would add the same
// warnings again. It keeps only a reference to the file, which has to outlive it.
class Analyser {
public:
    explicit Analyser(const IniFile& file) : file_(file) {}

    IniReport Run() {
        const profile::ProfileText& text = file_.text();
        report_.encoding = DetectIniEncoding(file_.bytes());
        // An encoding Windows misreads is told once, not line by line.
        bool linesBeforeAnySection = true;
        if (report_.encoding == IniEncoding::Utf8WithMark) {
            linesBeforeAnySection = Utf8Mark();
        } else if (report_.encoding == IniEncoding::Utf16BigEndian) {
            Utf16BigEndian();
            linesBeforeAnySection = false;
        }
        // The first entry holds the lines in front of any header, which is why the loop over the
        // real sections starts at 1.
        for (const ProfileKey& key : text.sections.front().keys) {
            const bool hiddenByMark = text.startsWithUtf8Mark && key.position.line == 1;
            if (linesBeforeAnySection && !IsComment(key) && !hiddenByMark) {
                Warn(key.position.line,
                     "not a [section] or key=value line; the plug-in ignores it");
            }
        }
        for (std::size_t i = 1; i < text.sections.size(); ++i) {
            const ProfileSection& section = text.sections[i];
            // The search gives the first section of that name, so a different address means that
            // this one is a repeat. It is skipped whole: warnings about keys the plug-in never
            // reads would only mislead.
            if (const ProfileSection* first = FindProfileSection(text, section.name);
                first != &section) {
                Warn(section.position.line, "section [" + section.name +
                                                "] appears again (first at line " +
                                                std::to_string(first->position.line) +
                                                "); the plug-in reads only the first");
                continue;
            }
            CheckKeyLines(section);
            CheckBracketInName(section);
            if (profile::SameProfileName(section.name, kOptionsSection)) {
                report_.hasOptionsSection = true;
                CheckUnknownKeys(section, kOptionKeys);
            } else {
                Aircraft(section);
            }
        }
        // Called even without such a section; the null pointer then leads to the defaults, with no
        // warnings about single keys.
        Options(FindProfileSection(text, kOptionsSection));
        // Has to follow Options(), which sets the gain that the forces are multiplied by. The
        // search cannot come back empty, as each aircraft in the report was made from a section of
        // this same text.
        for (const AircraftReport& aircraft : report_.aircraft) {
            CheckClipping(aircraft, *FindProfileSection(text, aircraft.section));
        }
        // For UTF-16 BE the warning about the encoding already says that the options take their
        // defaults.
        if (!report_.hasOptionsSection && report_.encoding != IniEncoding::Utf16BigEndian) {
            Warn(0, std::string("no [") + kOptionsSection +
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

    // True when the lines before the first section Windows sees are stray
    // lines of their own, false when they are the keys of the section the
    // mark hides, which this one warning covers.
    bool Utf8Mark() {
        const std::string missed = SectionBehindUtf8Mark(file_.bytes());
        std::string text = "the file starts with a UTF-8 byte order mark, which Windows does not "
                           "recognise: ";
        if (missed.empty()) {
            text += "it reads the mark as part of line 1";
        } else {
            // With its header hidden, the section's keys have fallen among the lines before the
            // first header, so they are counted there.
            const std::size_t keys = CountKeys(file_.text().sections.front());
            text += "[" + missed + "] on line 1 will not be found";
            if (keys > 0) {
                text += ", nor its " + std::to_string(keys) + (keys == 1 ? " key" : " keys");
            }
            text += " (under Wine the plug-in skips the mark and reads [" + missed + "])";
        }
        text += "; save the file as ANSI, or as UTF-8 without a byte order mark";
        Warn(1, text);
        return missed.empty();
    }

    void Utf16BigEndian() {
        Warn(0, std::string("the file is ") + IniEncodingName(IniEncoding::Utf16BigEndian) +
                    ", which Windows does not recognise: it finds none of the file's sections "
                    "and keys, so the options take their defaults and every aircraft counts as "
                    "missing (under Wine the plug-in reads the file as UTF-16 text); save the "
                    "file as ANSI, or as UTF-16 LE (Notepad's \"Unicode\")");
    }

    static std::size_t CountKeys(const ProfileSection& section) {
        return static_cast<std::size_t>(
            std::count_if(section.keys.begin(), section.keys.end(), [](const ProfileKey& key) {
                return !IsComment(key) && key.position.line != 1;
            }));
    }

    // Lines without '=' and keys given twice.
    void CheckKeyLines(const ProfileSection& section) {
        // Each key is looked up by its own name and compared by address, so of three equal keys
        // the second and the third are reported, both with the line of the first.
        for (const ProfileKey& key : section.keys) {
            if (IsComment(key)) {
                continue;
            }
            if (!key.hasValue) {
                Warn(key.position.line,
                     "not a [section] or key=value line; the plug-in ignores it");
            }
            const ProfileKey* first = FindProfileKey(section, key.name);
            if (first != &key) {
                Warn(key.position.line, "key " + Quoted(key.name) + " appears again in [" +
                                            section.name + "] (first at line " +
                                            std::to_string(first->position.line) +
                                            "); the plug-in uses the first");
            }
        }
    }

    // A header such as "[A]B]" gives the section name "A]B". The warning names the part before the
    // first bracket, "A", as the aircraft the pilot may have had in mind.
    void CheckBracketInName(const ProfileSection& section) {
        const std::size_t bracket = section.name.find(']');
        if (bracket == std::string::npos) {
            return;
        }
        Warn(section.position.line,
             "section name " + Quoted(section.name) + " runs to the last ']' (column " +
                 std::to_string(section.nameEnd.column) + "); an aircraft named " +
                 Quoted(section.name.substr(0, bracket)) + " will not match it");
    }

    template <typename Values, std::size_t N>
    void CheckUnknownKeys(const ProfileSection& section, const IniKey<Values> (&known)[N]) {
        for (const ProfileKey& key : section.keys) {
            // Lines without '=' are passed over, as CheckKeyLines has already told of them.
            if (IsComment(key) || !key.hasValue || IsKnown(key.name, known)) {
                continue;
            }
            std::string text = "unknown key " + Quoted(key.name) + " in [" + section.name + "]";
            const std::string suggestion = Suggestion(key.name, known);
            if (!suggestion.empty()) {
                text += " (did you mean " + Quoted(suggestion) + "?)";
            }
            text += "; the plug-in ignores it";
            Warn(key.position.line, text);
        }
    }

    // The value the plug-in reads for `name`, with warnings for a text that
    // does not read as the pilot probably meant.
    std::uint32_t Read(const std::string& sectionName, const ProfileSection* section,
                       const char* name, std::uint32_t defaultValue) {
        // The number comes from the file's own lookup; the section is searched only to find the
        // text and line for a warning. A key that is not there gives the default without a word,
        // since leaving one out is allowed.
        const std::uint32_t value = file_.Value(sectionName, name, defaultValue);
        const ProfileKey* key = section != nullptr ? FindProfileKey(*section, name) : nullptr;
        if (key == nullptr) {
            return value;
        }
        const std::string text(key->hasValue ? profile::ProfileValueText(*key) : "");
        // The first case that fits is the only one told, so a text that is both negative and
        // followed by letters is called negative. "-0" reads as 0 and is not held against its
        // sign. The test for 32 bits comes last, because it means something only for a text that
        // is a whole number.
        if (text.empty()) {
            Warn(key->position.line, Quoted(name) + " has no value; the plug-in uses the default " +
                                         std::to_string(defaultValue));
        } else if (text[0] == '-' && value != 0) {
            Warn(key->position.line, Quoted(name) + " is negative (" + text +
                                         "); the plug-in reads it as " + std::to_string(value));
        } else if (!IsWholeNumber(text)) {
            Warn(key->position.line, Quoted(name) + " is not a whole number (" + Quoted(text) +
                                         "); the plug-in reads it as " + std::to_string(value));
        } else if (!profile::ReadProfileNumber(text).fits) {
            Warn(key->position.line, Quoted(name) + " is " + text +
                                         ", which does not fit in 32 bits; the plug-in reads it "
                                         "as " +
                                         std::to_string(value));
        }
        return value;
    }

    // The best line to point at: the key's own, else the header of its section when the key is
    // missing, else 0 for the file as a whole.
    static std::size_t LineOf(const ProfileSection* section, const char* name) {
        if (section == nullptr) {
            return 0;
        }
        const ProfileKey* key = FindProfileKey(*section, name);
        return key != nullptr ? key->position.line : section->position.line;
    }

    void Options(const ProfileSection* section) {
        // Going through Read() means that fetching a value also checks its text; the checks below
        // then judge the numbers alone.
        const OptionValues read = ReadIniKeys(kOptionKeys, [&](const char* key, UINT fallback) {
            return Read(kOptionsSection, section, key, fallback);
        });
        report_.optionsRead = read;
        report_.options = OptionsFrom(read);
        if (read.UseJoystickState > 1) {
            Warn(LineOf(section, "UseJoystickState"),
                 "\"UseJoystickState\" " + std::to_string(read.UseJoystickState) +
                     " is outside 0..1; the plug-in treats it as 1");
        }
        // The two switches differ above 1: a UseJoystickState of 2 still counts as on, while a
        // UseBuffetingEffect of 2 turns the buffet off.
        if (read.UseBuffetingEffect > 1) {
            Warn(LineOf(section, "UseBuffetingEffect"),
                 "\"UseBuffetingEffect\" " + std::to_string(read.UseBuffetingEffect) +
                     " is outside 0..1; only 1 turns the buffet on, so there will be none");
        }
        const UINT gain = read.GlobalJoystickGain;
        // The gain named in the message is worked back from the one OptionsFrom() settled on, so
        // it shows what is really used and does not assume the nearer bound.
        if (gain < kLowestGain || gain > kHighestGain) {
            Warn(LineOf(section, "GlobalJoystickGain"),
                 "\"GlobalJoystickGain\" " + std::to_string(gain) + " is outside " +
                     std::to_string(kLowestGain) + ".." + std::to_string(kHighestGain) +
                     "; the plug-in uses " +
                     std::to_string(report_.options.JoystickGain / kGainUnit));
        }
    }

    void Aircraft(const ProfileSection& section) {
        CheckUnknownKeys(section, kAircraftKeys);
        // A name of exactly 63 characters can still match; the warning starts at 64.
        if (section.name.size() > kLongestAircraftName) {
            Warn(section.position.line, "section name is longer than the " +
                                            std::to_string(kLongestAircraftName) +
                                            " characters of an aircraft's "
                                            "name; no aircraft will ever match it");
        }
        AircraftReport aircraft{section.name, section.position.line, {}, {}, 0};
        aircraft.read = ReadIniKeys(kAircraftKeys, [&](const char* key, UINT fallback) {
            return Read(section.name, &section, key, fallback);
        });
        // The checks below look at the profile, that is the values after scaling, so it has to be
        // filled first.
        ApplyAircraftValues(aircraft.read, aircraft.profile);
        aircraft.defaults = CountDefaults(aircraft.read);
        const AircraftProfile& s = aircraft.profile;

        if (!aircraft.found()) {
            Warn(section.position.line, "[" + section.name + "] has " +
                                            std::to_string(aircraft.defaults) + " of its " +
                                            std::to_string(kAircraftKeyCount) +
                                            " keys missing or at their defaults; the plug-in "
                                            "will say the aircraft is not in the file");
        }
        if (s.HighestSpeed == 0) {
            Warn(LineOf(&section, "HighestSpeed"),
                 "\"HighestSpeed\" reads as 0: the springs and dampers "
                 "will never stiffen (no centring force)");
        }
        if (s.FlapsPositionNbr == 0) {
            Warn(LineOf(&section, "FlapsPositionNbr"),
                 "\"FlapsPositionNbr\" reads as 0: the flaps will not move the stall speed");
        }
        // An unset LowestSpeed is held as -1, and no flap speed that was set lies below that. So
        // the case lands here as well, and the message tells the two apart.
        if (s.LowestFlapSpeed != kSpeedNotSet && !(s.LowestFlapSpeed < s.LowestSpeed)) {
            Warn(LineOf(&section, "LowestFlapSpeed"),
                 s.LowestSpeed == kSpeedNotSet
                     ? std::string("\"LowestFlapSpeed\" is set but \"LowestSpeed\" is not: the "
                                   "stall speed with flaps up is taken as -1")
                     : std::string("\"LowestFlapSpeed\" is not below \"LowestSpeed\": the flaps "
                                   "will not lower the stall speed"));
        }
        // Added even when too many keys are at their defaults: the report then shows the aircraft
        // as not found, next to the values that led to it.
        report_.aircraft.push_back(aircraft);
    }

    // A force that passes full force after the gain in ordinary flight: the
    // device gives no more, so the pilot feels it cut.
    void CheckClipping(const AircraftReport& aircraft, const ProfileSection& section) {
        // A fraction of the full gain: a JoystickGain of 10000 gives 1.0, one of 5000 gives 0.5.
        const double gain = report_.options.JoystickGain / kFullForce;
        const std::string atGain = "after the gain of " + Fixed(100.0 * gain, 0) + " %";
        // Checks one acceleration key. `perFactor` is the scale that one step of the factor adds,
        // and `degrees` the rate of turn that still counts as ordinary.
        const auto push = [&](const char* key, std::uint32_t factor, double perFactor, int degrees,
                              const char* what) {
            const double rate = degrees * kRadiansPerDegree;
            // As the plug-in makes the scale: a float of factor times the step.
            const auto felt = [&](std::uint64_t f) {
                // The result is a share of full force, where exactly 1.0 does not clip yet. The
                // scale passes through a float on purpose, because its rounding can move the point
                // where clipping begins. The factor has 64 bits, so that trying one more than a
                // 32-bit value cannot wrap to 0.
                const auto scale = static_cast<float>(static_cast<double>(f) * perFactor);
                return static_cast<double>(scale) * rate * gain / kFullForce;
            };
            // This also settles a gain of 0: nothing is felt then, and the division below is never
            // reached with it.
            if (felt(factor) <= 1.0) {
                return;
            }
            // The guess solves felt(f) = 1 for f. If one step were worth 5000, then at 20 degrees
            // a second (0.349 radians) and full gain it would be 10000 / (5000 * 0.349) = 5.73,
            // cut to 5. A factor of 5 asks for 87 % of full force and 6 for 105 %, so 5 is the
            // largest that does not clip.
            const std::uint64_t largest =
                LastBefore(static_cast<std::uint64_t>(kFullForce / (perFactor * rate * gain)),
                           [&](std::uint64_t f) { return felt(f) > 1.0; });
            Warn(LineOf(&section, key),
                 Quoted(key) + " " + std::to_string(factor) + " makes the " + what +
                     " clip in ordinary flight: at " + std::to_string(degrees) +
                     " degrees a second it asks for " + Fixed(100.0 * felt(factor), 0) +
                     " % of full force " + atGain + ", " + Fixed(100.0 * (felt(factor) - 1.0), 0) +
                     " % more than the device gives; 0.." + std::to_string(largest) +
                     " does not clip");
        };
        push("AccelerationRollFactor", aircraft.read.AccelerationRollFactor, kRollScalePerFactor,
             kOrdinaryRollDegrees, "roll push");
        push("AccelerationPitchFactor", aircraft.read.AccelerationPitchFactor, kPitchScalePerFactor,
             kOrdinaryPitchDegrees, "pitch push");
        CheckSpringClipping(aircraft, section, gain, atGain);
    }

    // The springs and dampers at the slowest speed flown, the stall speed.
    void CheckSpringClipping(const AircraftReport& aircraft, const ProfileSection& section,
                             double gain, const std::string& atGain) {
        const AircraftProfile& p = aircraft.profile;
        // Without a stall speed there is no slowest speed to test at, and a HighestSpeed of 0 has
        // its own warning. The limit applies to the knots as read, not to the scaled speed.
        if (!(p.LowestSpeed > 0 && p.HighestSpeed > 0 &&
              aircraft.read.LowestSpeed <= kFastestStall)) {
            return;
        }
        // Here the force falls as the value rises, so the search below asks for the opposite of
        // the one for the pushes. With a span of 8000, full gain and a LowestSpeed of 100, the
        // guess is 80. Cut to whole km/h, 100 kt is 179 and 80 kt is 143, so 80 asks for 8000 /
        // 143 * 179 = 10014, just too much; 81 kt is 145 and asks for 9876. The least value is
        // therefore 81.
        const auto felt = [&](std::uint64_t highest) {
            const float scale = SpringScaleFor(ScaleSpeed(static_cast<UINT>(highest)));
            return static_cast<double>(scale) * p.LowestSpeed * gain / kFullForce;
        };
        if (felt(aircraft.read.HighestSpeed) <= 1.0) {
            return;
        }
        // The least HighestSpeed that does not clip: one above the largest that does.
        const std::uint64_t least =
            LastBefore(static_cast<std::uint64_t>(kSpringScaleSpan * gain *
                                                  aircraft.read.LowestSpeed / kFullForce),
                       [&](std::uint64_t h) { return felt(h) <= 1.0; }) +
            1;
        const double asked = felt(aircraft.read.HighestSpeed);
        Warn(LineOf(&section, "HighestSpeed"),
             "\"HighestSpeed\" " + std::to_string(aircraft.read.HighestSpeed) +
                 " kt makes the springs and dampers clip in ordinary flight: already at the "
                 "stall speed (\"LowestSpeed\" " +
                 std::to_string(aircraft.read.LowestSpeed) + " kt) they ask for " +
                 Fixed(100.0 * asked, 0) + " % of full force " + atGain + ", " +
                 Fixed(100.0 * (asked - 1.0), 0) + " % more than the device gives; " +
                 std::to_string(least) + " kt and above does not clip there");
    }

    // The largest value near `guess` for which `holds` is false, given that
    // it turns true above some value; the guess is the bound in real numbers,
    // off by the rounding of the plug-in's float arithmetic at most.
    template <typename Holds>
    static std::uint64_t LastBefore(std::uint64_t guess, Holds holds) {
        // Goes down while the condition holds, then up until the next value meets it, so a guess
        // off to either side ends at the same edge. The test for 0 keeps the unsigned value from
        // wrapping. Both loops move by ones, which is quick only because the guess is close, and
        // the second one ends only if the condition does turn true further up.
        std::uint64_t value = guess;
        while (value > 0 && holds(value)) {
            --value;
        }
        while (!holds(value + 1)) {
            ++value;
        }
        return value;
    }

    const IniFile& file_;
    IniReport report_;
};

// Lines the values up: "LowestSpeed" has 11 characters and gets 15 spaces. A label of 26 or more
// still gets one, so that it never touches its value.
void Row(std::string& out, const std::string& label, const std::string& value) {
    out += "  ";
    out += label;
    out.append(label.size() < 26 ? 26 - label.size() : 1, ' ');
    out += value;
    out += '\n';
}

// Shows the number of the file beside what the plug-in makes of it, as in "10 -> gain 10000".
std::string ReadAs(std::uint32_t read, const std::string& becomes) {
    return std::to_string(read) + " -> " + becomes;
}

// The file's speeds are in knots; the plug-in compares them, times 1.8, with
// the host's airspeed in km/h.
std::string Speed(std::uint32_t read, std::int32_t scaled) {
    // Only a 0 that is held as unset is shown that way. Other speeds show the conversion, cut and
    // not rounded: 100 kt gives 179 km/h, as the single-precision 1.8 lies slightly below 1.8.
    return scaled == kSpeedNotSet && read == 0
               ? "0 -> not set (-1)"
               : std::to_string(read) + " kt -> " + std::to_string(scaled) + " km/h";
}

// A speed in the host's unit, with the knots of the file beside it.
std::string HostSpeed(double kmh) {
    return Fixed(kmh, 0) + " km/h (" + Fixed(kmh / static_cast<double>(kSpeedScale), 0) + " kt)";
}

std::string Float(float value) {
    // Handled first, because converting an infinite value to an integer is undefined.
    if (value == std::numeric_limits<float>::infinity()) {
        return "infinite";
    }
    // Whole numbers are shown without decimals and others with six: 5000 stays "5000", while 0.5
    // becomes "0.500000".
    const double whole = static_cast<double>(static_cast<long long>(value));
    return whole == value ? Fixed(value, 0) : Fixed(value, 6);
}

// The switches are shown as the plug-in holds them; the gain and the number of recordings start
// from the value read, so that a correction becomes visible.
void OptionsSection(std::string& out, const IniReport& report) {
    const GlobalOptions& o = report.options;
    out += std::string("[") + kOptionsSection + "]" +
           (report.hasOptionsSection ? "" : " (missing: defaults)") + "\n";
    Row(out, "UseJoystickState",
        std::to_string(o.UseJoystickState) + (o.UseJoystickState == 0
                                                  ? " (forces always on, device state not polled)"
                                                  : " (actuator switch followed)"));
    Row(out, "UseBuffetingEffect",
        std::to_string(o.UseBuffetingEffect) +
            (o.UseBuffetingEffect == 1 ? " (stall buffet on)" : " (stall buffet off)"));
    Row(out, "GlobalJoystickGain",
        ReadAs(report.optionsRead.GlobalJoystickGain, "gain " + std::to_string(o.JoystickGain)));
    Row(out, "RecordFlights",
        std::to_string(o.RecordFlights) +
            (o.RecordFlights == 0 ? " (no recording)" : " (each load recorded)"));
    // A 0 is shown as "0 -> 1", as one recording is kept even then.
    Row(out, "RecordFlightsKeep",
        std::to_string(report.optionsRead.RecordFlightsKeep) +
            (report.optionsRead.RecordFlightsKeep == 0 ? " -> 1" : "") + " recordings kept");
}

// The stall speeds by flap position and the buffet they bring, or why none.
void StallRows(std::string& out, const AircraftReport& aircraft, const GlobalOptions& o) {
    const AircraftValues& read = aircraft.read;
    const AircraftProfile& p = aircraft.profile;
    // The limit looks at the count as read, so a slip such as an enormous number of flaps
    // positions does not fill the report with speeds.
    if (p.LowestFlapSpeed != kSpeedNotSet && read.FlapsPositionNbr > 0 &&
        read.FlapsPositionNbr <= kLongestStallList) {
        std::string stalls;
        // Position 0, flaps up, is listed too: a FlapsPositionNbr of 3 gives four speeds.
        for (std::int32_t flaps = 0; flaps <= p.FlapsPositionNbr; ++flaps) {
            stalls += (flaps == 0 ? "" : ", ") + std::to_string(flaps) + ": " +
                      std::to_string(StallSpeedForFlaps(p, flaps));
        }
        Row(out, "stall speed by flaps", stalls + " km/h");
    }
    // Only one reason is given when both apply, and the missing speed goes first: without it,
    // turning the option on would bring no buffet either.
    if (p.LowestFlapSpeed == kSpeedNotSet) {
        Row(out, "stall buffet", "none (needs \"LowestFlapSpeed\")");
    } else if (o.UseBuffetingEffect != 1) {
        Row(out, "stall buffet", "none (\"UseBuffetingEffect\" is not 1)");
    } else {
        // The band ends just before kBuffetBand, so the last whole km/h inside it is one less. The
        // same distance gives the weakest magnitude shown.
        Row(out, "stall buffet",
            "within " + HostSpeed(kBuffetBand - 1) + " of the stall speed, " +
                std::to_string(BuffetMagnitude(0)) + " at it down to " +
                std::to_string(BuffetMagnitude(kBuffetBand - 1)));
    }
}

// The values are listed for an aircraft counted as not found too, so that the pilot can see which
// keys stayed at their defaults.
void AircraftSection(std::string& out, const AircraftReport& aircraft, const GlobalOptions& o) {
    const AircraftValues& read = aircraft.read;
    const AircraftProfile& p = aircraft.profile;
    out += "\n[" + aircraft.section + "] ";
    out += aircraft.found() ? "found" : "NOT FOUND";
    out += " (" + std::to_string(aircraft.defaults) + " of " + std::to_string(kAircraftKeyCount) +
           " keys at their defaults";
    // Closes the bracket opened above; only a section that counts as missing gets the number of
    // defaults that makes it so.
    out += aircraft.found()
               ? ")\n"
               : "; " + std::to_string(kDefaultsOfAMissingSection) + " or more count as missing)\n";
    Row(out, "LowestSpeed", Speed(read.LowestSpeed, p.LowestSpeed));
    Row(out, "LowestFlapSpeed", Speed(read.LowestFlapSpeed, p.LowestFlapSpeed));
    Row(out, "HighestSpeed", Speed(read.HighestSpeed, p.HighestSpeed));
    Row(out, "SpringScale", Float(p.SpringScale) + " (8000 / HighestSpeed)");
    Row(out, "AccelerationRollFactor",
        ReadAs(read.AccelerationRollFactor, "RollScale " + Float(p.RollScale)));
    Row(out, "AccelerationPitchFactor",
        ReadAs(read.AccelerationPitchFactor, "PitchScale " + Float(p.PitchScale)));
    Row(out, "FlapsPositionNbr", std::to_string(read.FlapsPositionNbr));
    StallRows(out, aircraft, o);
}

} // namespace

// The analyser lives for this one expression; Run() hands the report back by value.
IniReport AnalyseIni(const IniFile& file) {
    return Analyser(file).Run();
}

// Needs only the report and a name to put in front of the warnings; the file is not read again.
std::string FormatIniReport(const IniReport& report, const std::string& fileName) {
    std::string out = IniEncodingLine(report.encoding) + "\n";
    OptionsSection(out, report);
    for (const AircraftReport& aircraft : report.aircraft) {
        AircraftSection(out, aircraft, report.options);
    }
    out += "\n";
    // Said outright, so that a report without faults is not taken for one that was cut off.
    if (report.warnings.empty()) {
        out += "no warnings\n";
    }
    for (const IniWarning& warning : report.warnings) {
        out += FormatIniWarning(warning, fileName);
    }
    return out;
}

std::string FormatIniWarning(const IniWarning& warning, const std::string& fileName) {
    std::string out = fileName;
    if (warning.line != 0) {
        out += ":" + std::to_string(warning.line);
    }
    out += ": warning: " + warning.text + "\n";
    return out;
}

} // namespace hsim
