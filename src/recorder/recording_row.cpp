#include "recorder/recording_row.h"

#include <cstring>
#include <utility>

#include <emmintrin.h>

namespace {

constexpr const char* kEventNames[] = {"end-situation", "start-situation"};

// The widest texts: a number (a double's 16 digits, a 32-bit integer's 11),
// the name escaped, an event and a refusal with their separators.
constexpr std::size_t kWidestNumber = 16;
constexpr std::size_t kWidestName = EscapedSize(kRecordedNameSize);
constexpr std::size_t kWidestEvent = sizeof "start-situation;";
constexpr std::size_t kWidestRefusal = sizeof "create:13=80040201;";
constexpr std::size_t kWidestPoll = sizeof "00000000:00000000";
static_assert((kAnswerCount - 1) * (kWidestNumber + 1) + kWidestName + 1 +
                      kMaxEventsPerFrame * kWidestEvent + kMaxRefusalsPerFrame * kWidestRefusal +
                      kWidestPoll + 4 <=
                  kLongestRow,
              "a row fits in kLongestRow");

void WriteDate(RecordingText& out, const SYSTEMTIME& t) {
    out.Padded(t.wYear, 4);
    out.Char('-');
    out.Padded(t.wMonth, 2);
    out.Char('-');
    out.Padded(t.wDay, 2);
    out.Char(' ');
    out.Padded(t.wHour, 2);
    out.Char(':');
    out.Padded(t.wMinute, 2);
    out.Char(':');
    out.Padded(t.wSecond, 2);
}

void HeaderKey(RecordingText& out, const char* key) {
    out.Text("#!");
    out.Text(key);
    out.Char(' ');
}

void WriteColumnNames(RecordingText& out) {
    for (const AnswerColumn& column : kAnswerColumns) {
        out.Text(column.column);
        out.Char(',');
    }
    out.Text("event,ff_state,device\n");
}

bool SameName(const RecordedName& a, const RecordedName& b) {
    return a.length == b.length &&
           std::memcmp(a.bytes, b.bytes, static_cast<std::size_t>(a.length)) == 0;
}

constexpr FlightValueType TypeOf(int answer) {
    return kAnswerColumns[static_cast<std::size_t>(answer)].type;
}

constexpr std::uint32_t kEveryAnswer = kAnswerCount == 32 ? ~0u : (1u << kAnswerCount) - 1;

// Whether each 32-bit half of `a` equals that of `b`, for two answers.
__m128i EqualHalves(const std::uint64_t* a, const std::uint64_t* b) {
    return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
}

// For four answers, a lane each: all ones when both their halves are equal.
__m128i SameOfFour(const std::uint64_t* a, const std::uint64_t* b) {
    const __m128 first = _mm_castsi128_ps(EqualHalves(a, b));
    const __m128 second = _mm_castsi128_ps(EqualHalves(a + 2, b + 2));
    const __m128 lows = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 highs = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    return _mm_castps_si128(_mm_and_ps(lows, highs));
}

// A bit for each of sixteen answers whose bits are the same: the lanes packed
// to a byte each, and their top bits taken.
std::uint32_t SameOfSixteen(const std::uint64_t* a, const std::uint64_t* b) {
    const __m128i first = _mm_packs_epi32(SameOfFour(a, b), SameOfFour(a + 4, b + 4));
    const __m128i second = _mm_packs_epi32(SameOfFour(a + 8, b + 8), SameOfFour(a + 12, b + 12));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(first, second)));
}

// A bit for each answer whose bits differ: the comparison every frame makes,
// sixteen answers at a time.
std::uint32_t DifferingAnswers(const HostAnswers& a, const HostAnswers& b) {
    std::uint32_t same = 0;
    int answer = 0;
    for (; answer + 16 <= kAnswerCount; answer += 16) {
        same |= SameOfSixteen(a.bits + answer, b.bits + answer) << answer;
    }
    for (; answer < kAnswerCount; ++answer) {
        same |= static_cast<std::uint32_t>(a.bits[answer] == b.bits[answer]) << answer;
    }
    return ~same & kEveryAnswer;
}

// A 32-bit word's 8 hex digits at `p`, a byte's pair at a time.
char* WriteHex32(char* p, std::uint32_t bits) {
    std::memcpy(p, &kHexPairs[2 * (bits >> 24)], 2);
    std::memcpy(p + 2, &kHexPairs[2 * (bits >> 16 & 0xFF)], 2);
    std::memcpy(p + 4, &kHexPairs[2 * (bits >> 8 & 0xFF)], 2);
    std::memcpy(p + 6, &kHexPairs[2 * (bits & 0xFF)], 2);
    return p + 8;
}

// A 64-bit word's 16 hex digits at `p`, all at once: its bytes reversed (the
// most significant first), each split into its two nibbles, each nibble made
// a digit.
char* WriteHex64(char* p, std::uint64_t bits) {
    // Moved in from its halves: a load of the whole word just stored as two
    // halves (on i686) would wait for both stores.
    __m128i bytes =
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(static_cast<std::uint32_t>(bits))),
                           _mm_cvtsi32_si128(static_cast<int>(bits >> 32)));
    bytes = _mm_shufflelo_epi16(bytes, _MM_SHUFFLE(0, 1, 2, 3));
    bytes = _mm_or_si128(_mm_srli_epi16(bytes, 8), _mm_slli_epi16(bytes, 8));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i nibbles = _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), nibble),
                                              _mm_and_si128(bytes, nibble));
    const __m128i letters =
        _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8('a' - '0' - 10));
    const __m128i digits = _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), digits);
    return p + 16;
}

// An integer's decimal text at `p`, within the row's room; returns its end.
char* WriteInt(char* p, std::uint64_t bits) {
    RecordingText text(p, kLongestRow);
    text.Int(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
    return p + text.Size();
}

// One column of the row: its answer when `write` has it, taken from `from`
// into `carried`, then the comma. The column's type is
// known here, so that each column of every frame is a test and a comma.
template <int Answer>
[[gnu::always_inline]] inline char* WriteColumn(char* p, const HostAnswers& from,
                                                HostAnswers& carried, std::uint32_t write) {
    if ((write >> Answer & 1u) != 0) {
        if constexpr (TypeOf(Answer) == FlightValueType::Text) {
            carried.aircraft = from.aircraft;
            RecordingText text(p, kLongestRow);
            text.Escaped(carried.aircraft.bytes, static_cast<std::size_t>(carried.aircraft.length));
            p += text.Size();
        } else {
            const std::uint64_t bits = from.bits[Answer];
            carried.bits[Answer] = bits;
            if constexpr (TypeOf(Answer) == FlightValueType::Float) {
                p = WriteHex32(p, static_cast<std::uint32_t>(bits));
            } else if constexpr (TypeOf(Answer) == FlightValueType::Double) {
                p = WriteHex64(p, bits);
            } else {
                static_assert(TypeOf(Answer) == FlightValueType::Int32, "an answer's type");
                p = WriteInt(p, bits);
            }
        }
    }
    *p = ',';
    return p + 1;
}

template <int... Answers>
char* WriteColumns(char* p, const HostAnswers& from, HostAnswers& carried, std::uint32_t write,
                   std::integer_sequence<int, Answers...>) {
    ((p = WriteColumn<Answers>(p, from, carried, write)), ...);
    return p;
}

// The answers of `write`, each followed by its comma, the columns between
// them empty; each written is first taken into `carried` from `from`.
char* WriteAnswers(char* p, const HostAnswers& from, HostAnswers& carried, std::uint32_t write) {
    if (write == 0) {
        std::memset(p, ',', kAnswerCount);
        return p + kAnswerCount;
    }
    return WriteColumns(p, from, carried, write, std::make_integer_sequence<int, kAnswerCount>{});
}

void WriteRefusals(RecordingText& out, const FrameNotes& frame) {
    for (int i = 0; i < frame.refusalCount; ++i) {
        const DeviceRefusalNote& refusal = frame.refusals[i];
        if (i > 0) {
            out.Char(';');
        }
        out.Text(refusal.start ? "start:" : "create:");
        out.Int(refusal.effect);
        out.Char('=');
        out.Hex(refusal.result, 8);
    }
}

} // namespace

void WriteRecordingHeader(RecordingText& out, const RecordingHeader& header) {
    out.Text("#!haptiwing-recording 1\n");
    HeaderKey(out, "date");
    WriteDate(out, header.loaded);
    out.Char('\n');
    HeaderKey(out, "plugin");
    out.Text(header.pluginVersion);
    out.Char('\n');
    if (header.aircraftAsked) {
        HeaderKey(out, "aircraft");
        out.Escaped(header.aircraft->bytes, static_cast<std::size_t>(header.aircraft->length));
        out.Char('\n');
        HeaderKey(out, "section");
        out.Escaped(header.section, std::strlen(header.section));
        out.Char('\n');
        HeaderKey(out, "section-found");
        out.Int(header.sectionFound ? 1 : 0);
        out.Char('\n');
    }
    if (header.stick != nullptr) {
        HeaderKey(out, "stick");
        out.Escaped(header.stick, std::strlen(header.stick));
        out.Char('\n');
        HeaderKey(out, "stick-axes");
        out.Unsigned(header.stickAxes);
        out.Char('\n');
    }
    WriteColumnNames(out);
}

void WriteEventNames(RecordingText& out, const HostEvent* events, int count) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            out.Char(';');
        }
        out.Text(kEventNames[static_cast<int>(events[i])]);
    }
}

void WriteRecordingRow(RecordingText& out, const FrameNotes& frame, HostAnswers& carried,
                       bool firstRow) {
    // The answers asked that changed are taken into `carried` as they are
    // written. The first row has every answer: those not asked are the zeros
    // the frame and `carried` both start the recording with.
    const HostAnswers& answers = frame.answers;
    constexpr std::uint32_t kAircraftBit = 1u << kAircraftAnswer;
    std::uint32_t changed = DifferingAnswers(answers, carried) & ~kAircraftBit;
    if ((frame.asked & kAircraftBit) != 0 && !SameName(answers.aircraft, carried.aircraft)) {
        changed |= kAircraftBit;
    }
    const std::uint32_t write = firstRow ? kEveryAnswer : frame.asked & changed;
    // The room of the longest row is claimed once, so that the answers of
    // every frame are written without a test per byte.
    char* p = out.Claim(kLongestRow);
    if (p == nullptr) {
        out.MarkOverflowed();
        return;
    }
    p = WriteAnswers(p, answers, carried, write);
    if (frame.eventCount == 0 && !frame.polled && frame.refusalCount == 0) {
        std::memcpy(p, ",,\n", 3);
        out.Advance(p + 3);
        return;
    }
    out.Advance(p);
    WriteEventNames(out, frame.events, frame.eventCount);
    out.Char(',');
    if (frame.polled) {
        out.Hex(frame.pollResult, 8);
        out.Char(':');
        out.Hex(frame.pollState, 8);
    }
    out.Char(',');
    WriteRefusals(out, frame);
    out.Char('\n');
}
