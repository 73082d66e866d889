#include "output/trace_writer.h"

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

void AppendTraceHeader(std::string& out) {
    out += "frame,time,frame_time,air_speed,vertical_speed,pitch,heading,roll,on_ground,gear_up,"
           "gear_down,flaps,ground,event";
    for (const EffectRosterEntry& effect : kEffectRoster) {
        out += ',';
        out += effect.name;
        out += "_plays,";
        out += effect.name;
        out += "_magnitude";
    }
    out += '\n';
}

void AppendTraceRow(std::string& out, std::size_t index, const FlightFrame& f, float frameTime,
                    const FrameRecord& r) {
    AppendInt(out, static_cast<std::int64_t>(index + 1));
    out += ',';
    AppendFixed(out, f.time, 4);
    out += ',';
    AppendFixed(out, frameTime, 6);
    out += ',';
    AppendFixed(out, f.airSpeed, 3);
    out += ',';
    AppendFixed(out, f.verticalSpeed, 3);
    out += ',';
    AppendFixed(out, f.pitch, 5);
    out += ',';
    AppendFixed(out, f.heading, 5);
    out += ',';
    AppendFixed(out, f.roll, 5);
    for (std::int32_t flag : {f.onGround, f.gearUp, f.gearDown, f.flaps, f.groundType}) {
        out += ',';
        AppendInt(out, flag);
    }
    out += ',';
    out += EventNames(f.events);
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
