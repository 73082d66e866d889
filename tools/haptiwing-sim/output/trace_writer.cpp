#include "output/trace_writer.h"

#include "input/flight_value_bindings.h"
#include "shared/number_format.h"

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

void AppendTraceRow(std::string& out, std::size_t index, const FlightFrame& f, float frameTime,
                    const FrameRecord& r) {
    AppendInt(out, static_cast<std::int64_t>(index + 1));
    for (const FlightValueBinding& value : kFlightValueBindings) {
        if (value.traceDecimals == kNotTraced) {
            continue;
        }
        out += ',';
        AppendFlightValue(out, value, f, value.traceDecimals);
        if (value.id == FlightValueId::Time) {
            out += ',';
            AppendFixed(out, frameTime, 6);
        }
    }
    for (int e = 0; e < kEffectCount; ++e) {
        out += r.Plays(e) ? ",1," : ",0,";
        AppendInt(out, r.magnitude[e]);
    }
    out += '\n';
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
