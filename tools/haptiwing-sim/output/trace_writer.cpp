#include "output/trace_writer.h"

#include "input/flight_value_bindings.h"
#include "shared/number_format.h"

#include <iterator>

namespace hsim {

namespace {

void AppendCsvField(std::string& out, const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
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
                                       kEffectCount * (3 + kIntChars) + 1;

} // namespace

// Formatted into one buffer and appended once; the event names, the one
// text of a row, are appended as they come.
void AppendTraceRow(std::string& out, std::size_t index, const FlightFrame& f, float frameTime,
                    const FrameRecord& r) {
    char row[kTraceRowChars];
    char* at = WriteInt(row, static_cast<std::int64_t>(index + 1));
    for (const FlightValueBinding& value : kFlightValueBindings) {
        if (value.traceDecimals == kNotTraced) {
            continue;
        }
        *at++ = ',';
        switch (FlightValueOf(value.id).type) {
        case FlightValueType::Double:
        case FlightValueType::Float:
            at = WriteFixed(at, value.frame.Number(f), value.traceDecimals);
            break;
        case FlightValueType::Int32:
            at = WriteInt(at, f.*value.frame.asInt32);
            break;
        case FlightValueType::EventNames:
            if (f.*value.frame.asEvents != 0) {
                out.append(row, at);
                out += EventNames(f.*value.frame.asEvents);
                at = row;
            }
            break;
        case FlightValueType::Text:
            break;
        }
        if (value.id == FlightValueId::Time) {
            *at++ = ',';
            at = WriteFixed(at, frameTime, 6);
        }
    }
    for (int e = 0; e < kEffectCount; ++e) {
        *at++ = ',';
        *at++ = r.Plays(e) ? '1' : '0';
        *at++ = ',';
        at = WriteInt(at, r.magnitude[e]);
    }
    *at++ = '\n';
    out.append(row, at);
}

const char kEventsHeader[] = "frame,time,stage,method,object,effect,result,details\n";

void AppendEventsRow(std::string& out, double time, const DeviceCallRecord& call) {
    AppendInt(out, static_cast<std::int64_t>(call.frame));
    out += ',';
    AppendFixed(out, time, 4);
    out += ',';
    out += call.stage;
    out += ',';
    out += call.method;
    out += ',';
    AppendInt(out, call.object);
    out += ',';
    out += call.effect;
    out += ',';
    out += call.result;
    out += ',';
    AppendCsvField(out, call.details);
    out += '\n';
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
    for (std::size_t i = 0; i < record.frames.size() && i < flight.frames.size(); ++i) {
        AppendTraceRow(out, i, flight.frames[i], FrameTime(flight, i), record.frames[i]);
    }
    return out;
}

std::string EventsCsv(const Flight& flight, const FlightRecord& record) {
    std::string out = kEventsHeader;
    for (const DeviceCallRecord& call : record.calls) {
        AppendEventsRow(out, FrameEndTime(flight, call.frame), call);
    }
    return out;
}

std::string MessagesText(const Flight& flight, const FlightRecord& record) {
    std::string out;
    for (const MessageRecord& message : record.messages) {
        AppendMessageLine(out, FrameEndTime(flight, message.frame), message);
    }
    if (record.messages.empty()) {
        out += kNoMessagesLine;
    }
    return out;
}

} // namespace hsim
