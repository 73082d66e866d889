#include "output/trace_writer.h"

#include "input/flight_value_bindings.h"
#include "shared/number_format.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace hsim {

namespace {

// A field as CSV writes it: in quotes, its own doubled, when it holds a
// comma, a quote or a line break.
char* WriteCsvField(char* at, std::string_view text) {
    bool quoted = false; // looked for in every character, which the compiler does in blocks
    for (char c : text) {
        quoted |= (c == ',') | (c == '"') | (c == '\n');
    }
    if (!quoted) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }
    *at++ = '"';
    for (char c : text) {
        if (c == '"') {
            *at++ = '"';
        }
        *at++ = c;
    }
    *at++ = '"';
    return at;
}

char* WriteText(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

} // namespace

// The frame's number leads; the frame time the plug-in was handed follows the
// time the frame ends at.
void AppendTraceHeader(std::string& out) {
    out += "frame";
    for (const FlightValueBinding& value : kFlightValueBindings) {
        if (value.traceDecimals == kNotTraced) {
            continue;
        }
        out += ',';
        out += FlightValueOf(value.id).column;
        if (value.id == FlightValueId::Time) {
            out += ",frame_time";
        }
    }
    for (const EffectRosterEntry& effect : kEffectRoster) {
        out += ',';
        out += effect.name;
        out += "_plays,";
        out += effect.name;
        out += "_magnitude";
    }
    out += '\n';
}

void AppendFlightValue(std::string& out, const FlightValueBinding& value, const FlightFrame& f,
                       int decimals) {
    switch (FlightValueOf(value.id).type) {
    case FlightValueType::Double:
    case FlightValueType::Float:
        AppendFixed(out, value.frame.Number(f), decimals);
        break;
    case FlightValueType::Int32:
        AppendInt(out, f.*value.frame.asInt32);
        break;
    case FlightValueType::EventNames:
        out += EventNames(f.*value.frame.asEvents);
        break;
    case FlightValueType::Text:
        break;
    }
}

namespace {

// Bounds one trace row: every column but the events' as its longest number
// and a comma, the plays and magnitude of each effect likewise.
constexpr std::size_t kTraceRowChars = 1 + kIntChars +
                                       (std::size(kFlightValueBindings) + 1) * (1 + kFixedChars) +
                                       TraceRowWriter::kLevelsRoom + 1;

} // namespace

// The value of binding I, after its comma, when the trace has it; worked
// out at compile time, so that a row reads each member of the frame
// straight and chooses nothing as it goes.
template <std::size_t I>
char* TraceRowWriter::WriteValue(std::string& out, char* row, char* at, const FlightFrame& f,
                                 float frameTime) {
    constexpr const FlightValueBinding& value = kFlightValueBindings[I];
    if constexpr (value.traceDecimals != kNotTraced) {
        constexpr FlightValueType type = FlightValueOf(value.id).type;
        *at++ = ',';
        if constexpr (type == FlightValueType::Double) {
            at = values_[I].WriteFixed(at, f.*value.frame.asDouble, value.traceDecimals);
        } else if constexpr (type == FlightValueType::Float) {
            at = values_[I].WriteFixed(at, f.*value.frame.asFloat, value.traceDecimals);
        } else if constexpr (type == FlightValueType::Int32) {
            at = values_[I].WriteInt(at, f.*value.frame.asInt32);
        } else if constexpr (type == FlightValueType::EventNames) {
            if (f.*value.frame.asEvents != 0) {
                out.append(row, at);
                out += EventNames(f.*value.frame.asEvents);
                at = row;
            }
        }
        if constexpr (value.id == FlightValueId::Time) {
            *at++ = ',';
            at = WriteFrameTime(at, frameTime);
        }
    }
    return at;
}

// Formatted into one buffer and appended once; the event names, the one
// text of a row, are appended as they come.
void TraceRowWriter::Append(std::string& out, std::size_t index, const FlightFrame& f,
                            float frameTime, const FrameRecord& r) {
    char row[kTraceRowChars];
    char* at = WriteInt(row, static_cast<std::int64_t>(index + 1));
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((at = WriteValue<I>(out, row, at, f, frameTime)), ...);
    }
    (std::make_index_sequence<std::size(kFlightValueBindings)>());
    at = WriteLevels(at, r);
    *at++ = '\n';
    out.append(row, at);
}

char* TraceRowWriter::WriteFrameTime(char* at, float frameTime) {
    constexpr int kDecimals = 6;
    if (!frameTimes_[lastFrameTime_].HoldsFixed(frameTime, kDecimals)) {
        // The other text, or the one kept longer replaced.
        lastFrameTime_ = 1 - lastFrameTime_;
    }
    return frameTimes_[lastFrameTime_].WriteFixed(at, frameTime, kDecimals);
}

char* TraceRowWriter::WriteLevels(char* at, const FrameRecord& levels) {
    std::uint32_t changed = levels.playing ^ lastLevels_.playing;
    for (int e = 0; e < kEffectCount; ++e) {
        changed |= static_cast<std::uint32_t>(levels.magnitude[e] ^ lastLevels_.magnitude[e]);
    }
    if (levelsKept_ && changed == 0) {
        std::memcpy(at, levelsText_, levelsSize_);
        return at + levelsSize_;
    }
    char* const start = at;
    for (int e = 0; e < kEffectCount; ++e) {
        *at++ = ',';
        *at++ = levels.Plays(e) ? '1' : '0';
        *at++ = ',';
        at = magnitudes_[e].WriteInt(at, levels.magnitude[e]);
    }
    levelsSize_ = static_cast<std::size_t>(at - start);
    std::memcpy(levelsText_, start, levelsSize_);
    lastLevels_ = levels;
    levelsKept_ = true;
    return at;
}

void AppendTraceRow(std::string& out, std::size_t index, const FlightFrame& values, float frameTime,
                    const FrameRecord& levels) {
    TraceRowWriter().Append(out, index, values, frameTime, levels);
}

const char kEventsHeader[] = "frame,time,stage,method,object,effect,result,details\n";

namespace {

// Bounds one events row: the numbers at their longest, the texts as they
// are (the details quoted, each character doubled), the commas and the
// line's end.
std::size_t EventsRowChars(const DeviceCallRecord& call) {
    return 2 * kIntChars + kFixedChars + call.stage.size() + call.method.size() +
           call.effect.size() + call.result.view().size() + 2 * call.details.view().size() + 2 + 8;
}

} // namespace

// Formatted into one buffer, kept from row to row, and appended once; the
// frame's time, the same for all of its calls, formatted once for them.
void EventRowWriter::Append(std::string& out, double time, const DeviceCallRecord& call) {
    const std::size_t bound = EventsRowChars(call);
    if (row_.size() < bound) {
        row_.resize(bound);
    }
    char* const row = row_.data();
    char* at = WriteInt(row, static_cast<std::int64_t>(call.frame));
    *at++ = ',';
    at = time_.WriteFixed(at, time, 4);
    *at++ = ',';
    at = WriteText(at, call.stage);
    *at++ = ',';
    at = WriteText(at, call.method);
    *at++ = ',';
    at = WriteInt(at, call.object);
    *at++ = ',';
    at = WriteText(at, call.effect);
    *at++ = ',';
    at = WriteText(at, call.result.view());
    *at++ = ',';
    at = WriteCsvField(at, call.details.view());
    *at++ = '\n';
    out.append(row, at);
}

void AppendEventsRow(std::string& out, double time, const DeviceCallRecord& call) {
    EventRowWriter().Append(out, time, call);
}

void AppendMessageLine(std::string& out, double time, const MessageRecord& message) {
    out += "frame ";
    AppendInt(out, static_cast<std::int64_t>(message.frame));
    out += ", t = ";
    AppendFixed(out, time, 3);
    out += " s, for ";
    AppendInt(out, message.seconds);
    out += " s: ";
    out += message.text;
    out += '\n';
}

const char kNoMessagesLine[] = "(no messages)\n";

std::string TraceCsv(const Flight& flight, const FlightRecord& record) {
    std::string out;
    out.reserve(64 + record.frames.size() * 160);
    AppendTraceHeader(out);
    TraceRowWriter rows;
    for (std::size_t i = 0; i < record.frames.size() && i < flight.frames.size(); ++i) {
        rows.Append(out, i, flight.frames[i], FrameTime(flight, i), record.frames[i]);
    }
    return out;
}

std::string EventsCsv(const Flight& flight, const FlightRecord& record) {
    std::string out = kEventsHeader;
    out.reserve(out.size() + record.calls.size() * 128); // about the rows' length
    EventRowWriter rows;
    for (const DeviceCallRecord& call : record.calls) {
        rows.Append(out, FrameEndTime(flight, call.frame), call);
    }
    return out;
}

std::string MessagesText(const Flight& flight, const FlightRecord& record) {
    std::string out;
    for (const MessageRecord& message : record.messages) {
        AppendMessageLine(out, FrameEndTime(flight, message.frame), message);
    }
    // An explicit line keeps the text from being empty when nothing was shown.
    if (record.messages.empty()) {
        out += kNoMessagesLine;
    }
    return out;
}

} // namespace hsim
