#include "recorder/recording_row.h"

#include <cstring>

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

bool SameAnswer(const HostAnswers& a, const HostAnswers& b, int answer) {
    if (answer == kAircraftAnswer) {
        return a.aircraft.length == b.aircraft.length &&
               std::memcmp(a.aircraft.bytes, b.aircraft.bytes,
                           static_cast<std::size_t>(a.aircraft.length)) == 0;
    }
    return a.bits[answer] == b.bits[answer];
}

char* WriteHex(char* p, std::uint64_t bits, int digits) {
    for (int shift = 4 * (digits - 2); shift >= 0; shift -= 8) {
        std::memcpy(p, &kHexPairs[2 * ((bits >> shift) & 0xFF)], 2);
        p += 2;
    }
    return p;
}

// One answer at `p`, within the row's room; returns its end.
char* WriteAnswer(char* p, const HostAnswers& answers, int answer) {
    const std::uint64_t bits = answers.bits[answer];
    switch (kAnswerColumns[answer].type) {
    case FlightValueType::Float:
        return WriteHex(p, bits, 8);
    case FlightValueType::Double:
        return WriteHex(p, bits, 16);
    case FlightValueType::Int32: {
        RecordingText text(p, kLongestRow);
        text.Int(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
        return p + text.Size();
    }
    case FlightValueType::Text: {
        RecordingText text(p, kLongestRow);
        text.Escaped(answers.aircraft.bytes, static_cast<std::size_t>(answers.aircraft.length));
        return p + text.Size();
    }
    case FlightValueType::EventNames:
        break;
    }
    return p;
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
    // The answers to write: every one on the first row, else those asked that
    // changed.
    const HostAnswers& answers = frame.answers;
    std::uint32_t write = firstRow ? ~0u : 0u;
    for (int answer = 0; answer < kAnswerCount; ++answer) {
        const bool asked = (frame.asked >> answer & 1u) != 0;
        if (asked && (firstRow || !SameAnswer(answers, carried, answer))) {
            write |= 1u << answer;
            if (answer == kAircraftAnswer) {
                carried.aircraft = answers.aircraft;
            } else {
                carried.bits[answer] = answers.bits[answer];
            }
        }
    }
    // The room of the longest row is claimed once, so that the answers of
    // every frame are written without a test per byte.
    char* p = out.Claim(kLongestRow);
    if (p == nullptr) {
        out.MarkOverflowed();
        return;
    }
    for (int answer = 0; answer < kAnswerCount; ++answer) {
        if ((write >> answer & 1u) != 0) {
            p = WriteAnswer(p, carried, answer);
        }
        *p++ = ',';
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
