#include "output/trace_writer.h"

#include "output/number_format.h"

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

std::string TraceCsv(const Flight& flight, const FlightRecord& record) {
    std::string out;
    out.reserve(64 + record.frames.size() * 160);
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
    for (std::size_t i = 0; i < record.frames.size() && i < flight.frames.size(); ++i) {
        const FlightFrame& f = flight.frames[i];
        AppendInt(out, static_cast<std::int64_t>(i + 1));
        out += ',';
        AppendFixed(out, f.time, 4);
        out += ',';
        AppendFixed(out, FrameTime(flight, i), 6);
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
        const FrameRecord& r = record.frames[i];
        for (int e = 0; e < kEffectCount; ++e) {
            out += r.Plays(e) ? ",1," : ",0,";
            AppendInt(out, r.magnitude[e]);
        }
        out += '\n';
    }
    return out;
}

std::string EventsCsv(const Flight& flight, const FlightRecord& record) {
    std::string out = "frame,time,stage,method,object,effect,result,details\n";
    for (const DeviceCallRecord& call : record.calls) {
        AppendInt(out, static_cast<std::int64_t>(call.frame));
        out += ',';
        AppendFixed(out, FrameEndTime(flight, call.frame), 4);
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
    return out;
}

std::string MessagesText(const Flight& flight, const FlightRecord& record) {
    std::string out;
    for (const MessageRecord& message : record.messages) {
        out += "frame ";
        AppendInt(out, static_cast<std::int64_t>(message.frame));
        out += ", t = ";
        AppendFixed(out, FrameEndTime(flight, message.frame), 3);
        out += " s, for ";
        AppendInt(out, message.seconds);
        out += " s: ";
        out += message.text;
        out += '\n';
    }
    if (record.messages.empty()) {
        out += "(no messages)\n";
    }
    return out;
}

} // namespace hsim
