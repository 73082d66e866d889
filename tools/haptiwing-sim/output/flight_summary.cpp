#include "output/flight_summary.h"

#include "output/number_format.h"
#include "output/trace_writer.h"

namespace hsim {

namespace {

void Pad(std::string& out, const std::string& text, std::size_t width) {
    out += text;
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
}

std::string Seconds(double time) {
    return Fixed(time, 1) + " s";
}

void RightAligned(std::string& out, const std::string& text, std::size_t width) {
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
    out += text;
}

} // namespace

std::vector<MarkedEvent> FlightEvents(const Flight& flight) {
    std::vector<MarkedEvent> events;
    for (std::size_t i = 0; i < flight.frames.size(); ++i) {
        const FlightFrame& f = flight.frames[i];
        const std::size_t frame = i + 1;
        if (f.events != 0) {
            events.push_back({frame, EventNames(f.events)});
        }
        if (i == 0) {
            continue;
        }
        const FlightFrame& p = flight.frames[i - 1];
        if (p.onGround != 0 && f.onGround == 0) {
            events.push_back({frame, "take-off"});
        } else if (p.onGround == 0 && f.onGround != 0) {
            events.push_back({frame, "touchdown at " + Fixed(p.verticalSpeed, 1) + " m/s"});
        }
        if ((p.gearUp != 0 || p.gearDown != 0) && f.gearUp == 0 && f.gearDown == 0) {
            events.push_back({frame, "gear moving"});
        }
        if (p.gearUp == 0 && f.gearUp != 0) {
            events.push_back({frame, "gear up"});
        }
        if (p.gearDown == 0 && f.gearDown != 0) {
            events.push_back({frame, "gear down"});
        }
        if (p.flaps != f.flaps) {
            events.push_back({frame, "flaps " + std::to_string(f.flaps)});
        }
    }
    return events;
}

EffectSummary SummariseEffect(const FlightRecord& record, int effect) {
    EffectSummary summary;
    bool wasPlaying = false;
    for (const FrameRecord& frame : record.frames) {
        const bool plays = frame.Plays(effect);
        if (plays) {
            const std::int32_t m = frame.magnitude[effect];
            if (!summary.everPlayed) {
                summary.minimum = summary.maximum = m;
            }
            summary.everPlayed = true;
            summary.minimum = std::min(summary.minimum, m);
            summary.maximum = std::max(summary.maximum, m);
            ++summary.framesPlaying;
            if (!wasPlaying) {
                ++summary.starts;
            }
        }
        wasPlaying = plays;
    }
    return summary;
}

std::string SummaryText(const Flight& flight, const FlightRecord& record, const std::string& outDir,
                        const std::vector<std::string>& files) {
    std::string out;
    const double duration = FrameEndTime(flight, flight.frames.size());
    out += "Flew " + flight.name + ": " + std::to_string(flight.frames.size()) + " frames, " +
           Seconds(duration) + ", aircraft \"" + record.aircraft + "\", stick " + record.stick +
           ", " + record.iniName + "\n";

    // Phases wrapped into lines, as they are many and short.
    out += "\nPhases (start time in seconds)\n";
    std::string line = " ";
    for (const FlightPhase& phase : flight.phases) {
        const std::string item =
            " " + Fixed(FrameEndTime(flight, phase.firstFrame), 1) + " " + phase.name + " |";
        if (line.size() + item.size() > 100) {
            line.resize(line.size() - 2);
            out += line + "\n";
            line = " ";
        }
        line += item;
    }
    if (line.size() > 2) {
        line.resize(line.size() - 2);
        out += line + "\n";
    }

    out += "\nEvents\n";
    for (const MarkedEvent& event : FlightEvents(flight)) {
        out += "  ";
        RightAligned(out, Seconds(FrameEndTime(flight, event.frame)), 9);
        out += "  " + event.label + "\n";
    }

    out += "\nEffects (magnitude while playing; share of the flight playing; times it began to "
           "play)\n";
    const std::size_t frames = record.frames.empty() ? 1 : record.frames.size();
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectSummary s = SummariseEffect(record, e);
        out += "  ";
        Pad(out, kEffectRoster[e].name, 12);
        if (!s.everPlayed) {
            out += "never played\n";
            continue;
        }
        std::string range = std::to_string(s.minimum);
        if (s.maximum != s.minimum) {
            range += " .. " + std::to_string(s.maximum);
        }
        Pad(out, range, 16);
        RightAligned(out, Fixed(100.0 * s.framesPlaying / frames, 1) + " %", 7);
        out += "  " + std::to_string(s.starts) + (s.starts == 1 ? " start\n" : " starts\n");
    }

    out += "\nMessages\n";
    if (record.messages.empty()) {
        out += "  (none)\n";
    }
    for (const MessageRecord& message : record.messages) {
        out += "  ";
        RightAligned(out, Seconds(FrameEndTime(flight, message.frame)), 9);
        out += "  " + message.text + " (" + std::to_string(message.seconds) + " s)\n";
    }

    out += "\nFiles in " + outDir + ":";
    for (const std::string& file : files) {
        out += " " + file;
    }
    out += "\n";
    return out;
}

} // namespace hsim
