/*
 * Turns a Script into bytes and back through one family of Transfer templates, run with a Reader
 * that fills the fields in from the input or a Writer that appends them to a string. A Transfer
 * lists the fields of a structure once, in wire order, so both directions share one layout and
 * branch on Io::kReading only where they must differ. The set-up comes first, then the steps up to
 * the end of the input, with no count before them. Field order, tables and limits together are the
 * format: changing one changes what stored inputs decode to.
 */
#include "fuzz/script_codec.h"

#include "host/plugin_records.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace fuzzing {

namespace {

// The values that matter most, each one byte away; any other is given raw.
const float kFloats[] = {
    1.0f / 30.0f, 0.05f, 0.25f, 1.0f, 0.0f, -0.0f, 0.001f, 1.5f, 10.0f, -1.0f, -100.0f, 1e30f,
    -1e30f, FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
    -std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::quiet_NaN(),
    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    // Speeds around the default INI's stall and flap speeds, and the
    // orientation's usual range.
    30.0f, 55.0f, 60.0f, 80.0f, 120.0f, 250.0f, 0.1f, -0.1f, 0.5f, -0.5f, 3.14159f};
// An entry's position is its selector byte in the input, so inserting or reordering entries gives
// existing inputs other values. The last two lie just outside the int32 range: INT_MAX + 1 and
// INT_MIN - 1.
const double kDoubles[] = {0.0,
                           -0.0,
                           0.1,
                           -0.1,
                           0.5,
                           -0.5,
                           1.0,
                           -1.0,
                           3.14159,
                           1e300,
                           -1e300,
                           DBL_MAX,
                           -DBL_MAX,
                           DBL_MIN,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           30.0,
                           55.0,
                           60.0,
                           80.0,
                           120.0,
                           250.0,
                           1e10,
                           -1e10,
                           2147483648.0,
                           -2147483649.0};
// Used for the integer flight fields and for Setup::failingAllocation, where a negative entry
// means that no allocation fails.
const std::int32_t kIntegers[] = {0, 1, 2, 3, 4, 5, 7, 8, 16, -1, -2, INT_MIN, INT_MAX, 100, 0x100};
// Success codes are listed too, so a StickFailure can make a method answer with a success other
// than DI_OK, which a SUCCEEDED test lets through.
const HRESULT kResults[] = {DI_OK,
                            DI_NOEFFECT,
                            DI_DOWNLOADSKIPPED,
                            DI_EFFECTRESTARTED,
                            DI_TRUNCATED,
                            static_cast<HRESULT>(0x0000000C), // truncated and restarted
                            E_FAIL,
                            E_NOTIMPL,
                            E_INVALIDARG,
                            E_OUTOFMEMORY,
                            E_NOINTERFACE,
                            DIERR_DEVICENOTREG,
                            DIERR_INPUTLOST,
                            DIERR_ACQUIRED,
                            DIERR_NOTACQUIRED,
                            DIERR_OTHERAPPHASPRIO,
                            DIERR_DEVICEFULL,
                            DIERR_NOTDOWNLOADED,
                            DIERR_NOTEXCLUSIVEACQUIRED,
                            DIERR_INCOMPLETEEFFECT,
                            DIERR_EFFECTPLAYING,
                            DIERR_UNPLUGGED,
                            DIERR_NOTINITIALIZED};
const DWORD kStateWords[] = {
    DIGFFS_ACTUATORSON | DIGFFS_POWERON | DIGFFS_SAFETYSWITCHON | DIGFFS_USERFFSWITCHON,
    DIGFFS_ACTUATORSOFF | DIGFFS_POWERON | DIGFFS_SAFETYSWITCHON | DIGFFS_USERFFSWITCHON,
    DIGFFS_ACTUATORSON | DIGFFS_POWERON | DIGFFS_SAFETYSWITCHON | DIGFFS_USERFFSWITCHOFF,
    DIGFFS_ACTUATORSON | DIGFFS_POWEROFF,
    DIGFFS_ACTUATORSON | DIGFFS_DEVICELOST,
    DIGFFS_ACTUATORSON,
    DIGFFS_PAUSED | DIGFFS_ACTUATORSON,
    0,
    0xFFFFFFFFu};

// The registered object type's codes first: the host asks for others too.
const std::uint32_t kObjectCodes[] = {kObjectTypeCode1, kObjectTypeCode2, 0, 0xFFFFFFFFu};

// The index of a type here is its bit in the mask of refused effects, which has 16 bits, so the
// table can't grow past 16 entries.
const GUID* const kEffectTypes[] = {&GUID_Spring,     &GUID_Damper,        &GUID_Inertia,
                                    &GUID_Friction,   &GUID_ConstantForce, &GUID_RampForce,
                                    &GUID_Sine,       &GUID_Triangle,      &GUID_Square,
                                    &GUID_SawtoothUp, &GUID_SawtoothDown};

// The Reader wraps a length or count with modulo (limit + 1) and the Writer cuts it to the limit,
// so these bounds take part in decoding and are not mere checks.
constexpr std::size_t kMaxText = 400;
constexpr std::size_t kMaxIniLines = 96;
constexpr std::size_t kMaxJoysticks = 3;
constexpr std::size_t kMaxFailures = 6;
// The byte that stands for a joystick without a memory limit; smaller bytes wrap to 0 to 19.
constexpr std::size_t kUnlimitedMemory = 255;

template <class T, std::size_t N>
constexpr std::size_t Count(const T (&)[N]) {
    return N;
}

// Reads fields from a buffer it doesn't own, which must outlive it. It has no error state: past
// the end it yields zeros, so a truncated input still gives a complete Script.
class Reader {
public:
    static constexpr bool kReading = true;
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    void Bytes(void* out, std::size_t n) {
        auto* bytes = static_cast<std::uint8_t*>(out);
        for (std::size_t i = 0; i < n; ++i) {
            // position_ stops at size_ and the rest of the field becomes 0. The subtraction in
            // Text relies on position_ not passing size_.
            bytes[i] = position_ < size_ ? data_[position_++] : 0;
        }
    }
    template <class T>
    void Raw(T& value) {
        Bytes(&value, sizeof value);
    }
    // A value below `limit`.
    template <class T>
    void Below(T& value, std::size_t limit) {
        std::uint8_t byte = 0;
        Raw(byte);
        // With a limit of 15, byte 17 becomes 2. The limit must not be 0, and values from 256 up
        // couldn't be reached through the single byte.
        value = static_cast<T>(byte % limit);
    }
    void Flag(bool& value) {
        std::uint8_t byte = 0;
        Raw(byte);
        value = (byte & 1) != 0;
    }
    void Text(std::string& text, std::size_t limit) {
        std::uint16_t length = 0;
        Raw(length);
        // The length wraps first and is then cut to what is left: with a limit of 400, a stored
        // 1000 becomes 198, and if 50 bytes remain the text gets those 50.
        length = static_cast<std::uint16_t>(length % (limit + 1));
        const std::size_t available = size_ - position_;
        text.assign(reinterpret_cast<const char*>(data_ + position_),
                    length < available ? length : available);
        position_ += text.size();
    }
    // A count of elements that follow, at most `limit`; stops at the end of
    // the input so that trailing zeros add nothing.
    std::size_t Size(std::size_t current, std::size_t limit) {
        (void)current;
        if (position_ >= size_) {
            return 0;
        }
        std::uint8_t byte = 0;
        Raw(byte);
        // A limit of 3 turns byte 7 into 3 and byte 4 into 0.
        return byte % (limit + 1);
    }
    bool AtEnd() const { return position_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Mirrors the Reader's interface so that the same Transfer code compiles for both. It takes
// references to non-const for that reason alone and leaves the values as they are.
class Writer {
public:
    static constexpr bool kReading = false;

    void Bytes(const void* in, std::size_t n) { out_.append(static_cast<const char*>(in), n); }
    template <class T>
    void Raw(T& value) {
        Bytes(&value, sizeof value);
    }
    template <class T>
    void Below(T& value, std::size_t) {
        // The limit is ignored here: a value at or above it would be written as it is and wrap
        // when read back.
        std::uint8_t byte = static_cast<std::uint8_t>(value);
        Raw(byte);
    }
    void Flag(bool& value) {
        std::uint8_t byte = value ? 1 : 0;
        Raw(byte);
    }
    void Text(std::string& text, std::size_t limit) {
        // Cut to the limit before it is written, so that the Reader's modulo leaves the length
        // unchanged.
        std::uint16_t length =
            static_cast<std::uint16_t>(text.size() < limit ? text.size() : limit);
        Raw(length);
        Bytes(text.data(), length);
    }
    std::size_t Size(std::size_t current, std::size_t limit) {
        std::uint8_t byte = static_cast<std::uint8_t>(current < limit ? current : limit);
        Raw(byte);
        // Returns the clamped count, not the real one, so that Sequence writes exactly as many
        // elements as the byte announces.
        return byte;
    }
    const std::string& bytes() const { return out_; }

private:
    std::string out_;
};

// A value from `table` by its index, or raw after the selector 255.
template <class Io, class T, std::size_t N>
void Picked(Io& io, T& value, const T (&table)[N]) {
    std::uint8_t selector = 255;
    if (!Io::kReading) {
        for (std::size_t i = 0; i < N; ++i) {
            // Compares bits, not values: a NaN finds its table entry, and -0.0 isn't taken for
            // 0.0.
            if (std::memcmp(&table[i], &value, sizeof value) == 0) {
                selector = static_cast<std::uint8_t>(i);
                break;
            }
        }
    }
    io.Raw(selector);
    // Below N the byte is an index, and 255 announces the raw value, so a table must have fewer
    // than 256 entries. The bytes between wrap: with the 28 entries of kDoubles, selector 30 picks
    // index 2, which is 0.1.
    if (selector < N) {
        value = table[selector];
    } else if (selector == 255) {
        io.Raw(value);
    } else if (Io::kReading) {
        // The other selectors stay one byte long: mostly plain values.
        value = table[selector % N];
    }
}

template <class Io, class T, class Each>
void Sequence(Io& io, std::vector<T>& items, std::size_t limit, Each each) {
    const std::size_t count = io.Size(items.size(), limit);
    if (Io::kReading) {
        // Reading starts from default elements, so fields that a Transfer skips for some kinds
        // have defined values. Writing keeps the items and visits the first `count`; those past
        // the limit are dropped.
        items.assign(count, T{});
    }
    for (std::size_t i = 0; i < count; ++i) {
        each(items[i]);
    }
}

template <class Io>
void Transfer(Io& io, IniLine& line) {
    io.Below(line.kind, IniLine::kKindCount);
    io.Raw(line.name);
    io.Text(line.text, kMaxText);
    // The kind has to come before this test, since it decides whether a value follows. The value
    // of a line that isn't a key is not written and is empty after decoding.
    if (line.kind == IniLine::kKey) {
        io.Text(line.value, kMaxText);
    }
    io.Below(line.spacing, IniLine::kSpacingCount);
    io.Below(line.end, IniLine::kEndCount);
}

template <class Io>
void Transfer(Io& io, IniFile& ini) {
    io.Flag(ini.present);
    io.Flag(ini.byteOrderMark);
    Sequence(io, ini.lines, kMaxIniLines, [&](IniLine& line) { Transfer(io, line); });
}

template <class Io>
void Transfer(Io& io, simdi::Joystick& joystick) {
    io.Text(joystick.productName, kMaxText);
    io.Flag(joystick.terminatedProductName);
    io.Flag(joystick.attached);
    io.Flag(joystick.forceFeedback);
    Picked(io, joystick.createDeviceResult, kResults);
    io.Below(joystick.axes, 6);
    io.Below(joystick.actuatedAxes, 5);
    // Bit i means that kEffectTypes[i] is refused: GUID_Inertia at index 2 gives 4. A type outside
    // the table is lost in writing, duplicates merge, and the list comes back in table order.
    std::uint16_t refused = 0;
    if (!Io::kReading) {
        for (std::size_t i = 0; i < Count(kEffectTypes); ++i) {
            for (const GUID& type : joystick.refusedEffects) {
                if (IsEqualGUID(type, *kEffectTypes[i])) {
                    refused = static_cast<std::uint16_t>(refused | (1u << i));
                }
            }
        }
    }
    io.Raw(refused);
    if (Io::kReading) {
        joystick.refusedEffects.clear();
        for (std::size_t i = 0; i < Count(kEffectTypes); ++i) {
            // Bits past the end of the table are ignored, so several masks can decode to the same
            // list.
            if ((refused & (1u << i)) != 0) {
                joystick.refusedEffects.push_back(*kEffectTypes[i]);
            }
        }
    }
    Picked(io, joystick.refusedEffectResult, kResults);
    Picked(io, joystick.forceFeedbackState, kStateWords);
    Picked(io, joystick.forceFeedbackStateResult, kResults);
    // Only 0 to 19 and the unlimited value survive a round trip: 25 is written as 25 but read as
    // 25 % 20 = 5, while 255 or more becomes unlimited.
    std::uint8_t memory = joystick.effectMemory > 254
                              ? kUnlimitedMemory
                              : static_cast<std::uint8_t>(joystick.effectMemory);
    io.Raw(memory);
    joystick.effectMemory = memory == kUnlimitedMemory ? static_cast<std::size_t>(-1) : memory % 20;
}

template <class Io>
void Transfer(Io& io, StickFailure& failure) {
    io.Below(failure.method, static_cast<std::size_t>(simdi::Method::Count));
    io.Below(failure.mode, StickFailure::kModeCount);
    io.Raw(failure.nth);
    Picked(io, failure.result, kResults);
}

template <class Io>
void Transfer(Io& io, standin::FlightState& state) {
    // Just these four fields belong to the set-up; the rest of the flight state is changed by kSet
    // steps.
    io.Flag(state.hasUserAircraft);
    io.Flag(state.aircraftUsable);
    io.Text(state.aircraftName, 80);
    io.Flag(state.nameUnterminated);
}

template <class Io>
void Transfer(Io& io, Setup& setup) {
    Transfer(io, setup.ini);
    io.Raw(setup.directoryLength);
    io.Flag(setup.modulesFolder);
    Sequence(io, setup.joysticks, kMaxJoysticks,
             [&](simdi::Joystick& joystick) { Transfer(io, joystick); });
    Sequence(io, setup.failures, kMaxFailures,
             [&](StickFailure& failure) { Transfer(io, failure); });
    Picked(io, setup.failingAllocation, kIntegers);
    io.Flag(setup.windowOpen);
    io.Text(setup.windowTitle, kMaxText);
    io.Flag(setup.giveNoObjectRecord);
    Transfer(io, setup.state);
}

// Must agree with the fields SetField converts to int32 in the session runner. A field listed here
// gets its number from an int32, so that conversion stays in range.
bool IsIntegerField(Field field) {
    return field == Field::OnGround || field == Field::GearUp || field == Field::GearDown ||
           field == Field::FlapsPosition || field == Field::GroundType;
}

bool IsFlagField(Field field) {
    return field == Field::SituationActive || field == Field::Paused ||
           field == Field::HasUserAircraft || field == Field::AircraftUsable ||
           field == Field::FlapsAnswered;
}

template <class Io>
void Transfer(Io& io, Step& step) {
    // The kind goes first because it selects the fields that follow. Fields that a kind doesn't
    // use keep their Step defaults when read.
    io.Below(step.kind, Step::kKindCount);
    switch (step.kind) {
    case Step::kFrames: {
        // One byte holds the count, so a step built by hand must stay at 255 or below: 300 would
        // be written as 44.
        std::uint8_t count = static_cast<std::uint8_t>(step.count);
        io.Raw(count);
        step.count = count;
        Picked(io, step.frameTime, kFloats);
        break;
    }
    case Step::kSet:
        io.Below(step.field, static_cast<std::size_t>(Field::Count));
        if (IsFlagField(step.field)) {
            io.Flag(step.flag);
        } else if (IsIntegerField(step.field)) {
            // When writing, the number must fit an int32 before this cast. When reading, it is
            // still the default 0.0 and Picked replaces it.
            std::int32_t integer = static_cast<std::int32_t>(step.number);
            Picked(io, integer, kIntegers);
            step.number = integer;
        } else {
            Picked(io, step.number, kDoubles);
        }
        break;
    case Step::kSwitchStick:
        Picked(io, step.word, kStateWords);
        break;
    case Step::kInstantiate:
        Picked(io, step.word, kObjectCodes);
        Picked(io, step.word2, kObjectCodes);
        break;
    case Step::kAdvanceDeviceClock:
        io.Raw(step.word);
        break;
    case Step::kFailStick:
        Transfer(io, step.failure);
        break;
    case Step::kFailAllocation: {
        std::uint8_t nth = static_cast<std::uint8_t>(step.count);
        io.Raw(nth);
        step.count = nth;
        break;
    }
    case Step::kWindow:
        io.Flag(step.flag);
        // A closed window has no title in the input, so the flag must be read before this test.
        if (step.flag) {
            io.Text(step.text, kMaxText);
        }
        break;
    // The remaining kinds are a single byte with nothing after it.
    default:
        break;
    }
}

template <class Io>
void Transfer(Io& io, Script& script) {
    Transfer(io, script.setup);
    // Has to be `if constexpr`: AtEnd exists only in the Reader, and a plain `if` would not
    // compile for the Writer.
    if constexpr (Io::kReading) {
        script.steps.clear();
        // Steps follow until the input ends.
        while (!io.AtEnd() && script.steps.size() < kMaxSteps) {
            // The step's kind takes at least one byte, so the loop moves on with each turn. A step
            // cut off by the end of the input is kept, its missing bytes read as 0.
            script.steps.emplace_back();
            Transfer(io, script.steps.back());
        }
    } else {
        // No cap applies here: steps past kMaxSteps are written but ignored by DecodeScript.
        for (Step& step : script.steps) {
            Transfer(io, step);
        }
    }
}

} // namespace

Script DecodeScript(const std::uint8_t* data, std::size_t size) {
    Reader reader(data, size);
    Script script;
    Transfer(reader, script);
    return script;
}

std::string EncodeScript(const Script& script) {
    Writer writer;
    // The shared Transfer code takes references to non-const and may normalise a field, such as
    // effectMemory, so it works on a copy.
    Script copy = script;
    Transfer(writer, copy);
    return writer.bytes();
}

} // namespace fuzzing
