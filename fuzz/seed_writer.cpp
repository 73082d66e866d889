// Writes the seed corpus: scripts made from the sample INI and the sample
// flights (and the replay tool's built-in circuit), in stretches short enough
// for quick inputs, plus the start-up variants that matter (polling on, no
// joystick, a refused kind, odd frame times).
//   fuzz_seed_writer <samples folder> <output folder>
#include "fuzz/script_codec.h"
#include "host/plugin_records.h"
#include "input/circuit.h"
#include "input/flight_csv.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace fs = std::filesystem;
using fuzzing::Field;
using fuzzing::IniLine;
using fuzzing::Script;
using fuzzing::Step;

namespace {

// Must fit the one-byte frame count if passed to Frames as a whole; AddFlight uses one step per
// frame instead.
constexpr std::size_t kFramesPerSeed = 80;

// Keeps the INI as raw lines, each with its own ending: "a\r\nb" gives "a" with kCrLf and "b" with
// kNone. A final newline adds no empty line after it. The encoder keeps at most 96 lines of 400
// characters, prepended ones included.
fuzzing::IniFile IniOf(const std::string& text) {
    fuzzing::IniFile ini;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        IniLine line;
        line.kind = IniLine::kRaw;
        line.end = IniLine::kLf;
        if (end == std::string::npos) {
            end = text.size();
            line.end = IniLine::kNone;
        }
        line.text = text.substr(start, end - start);
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end = IniLine::kCrLf;
        }
        ini.lines.push_back(line);
        // Without a final newline, `end` is the text's size, so this moves past it and ends the
        // loop.
        start = end + 1;
    }
    return ini;
}

// For numeric fields only: the encoder writes `flag` and not `number` for a flag field, so those
// go through SetFlag.
Step Set(Field field, double value) {
    Step step;
    step.kind = Step::kSet;
    step.field = field;
    step.number = value;
    return step;
}

Step SetFlag(Field field, bool value) {
    Step step = Set(field, 0.0);
    step.flag = value;
    return step;
}

Step Frames(std::uint32_t count, float frameTime) {
    Step step;
    step.kind = Step::kFrames;
    step.count = count;
    step.frameTime = frameTime;
    return step;
}

Step Callback(Step::Kind kind) {
    Step step;
    step.kind = kind;
    return step;
}

// The flight's frames [first, first + count) as steps: each frame sets what
// changed since the one before and runs.
void AddFlight(Script& script, const hsim::Flight& flight, std::size_t first, std::size_t count) {
    // Holds nothing useful for the first frame, which is why the tests below also check i ==
    // first.
    hsim::FlightFrame previous;
    for (std::size_t i = first; i < flight.frames.size() && i < first + count; ++i) {
        const hsim::FlightFrame& frame = flight.frames[i];
        const auto changed = [&](auto now, auto before, Field field) {
            // The first frame sets all ten fields even if they equal the defaults, so that a
            // stretch cut from the middle of a flight doesn't depend on the frames before it.
            if (i == first || now != before) {
                script.steps.push_back(Set(field, static_cast<double>(now)));
            }
        };
        changed(frame.airSpeed, previous.airSpeed, Field::AirSpeed);
        changed(frame.verticalSpeed, previous.verticalSpeed, Field::VerticalSpeed);
        changed(frame.pitch, previous.pitch, Field::Pitch);
        changed(frame.heading, previous.heading, Field::Heading);
        changed(frame.roll, previous.roll, Field::Roll);
        changed(frame.onGround, previous.onGround, Field::OnGround);
        changed(frame.gearUp, previous.gearUp, Field::GearUp);
        changed(frame.gearDown, previous.gearDown, Field::GearDown);
        changed(frame.flaps, previous.flaps, Field::FlapsPosition);
        changed(frame.groundType, previous.groundType, Field::GroundType);
        // The events become steps ahead of the frame they belong to, so DLLIdle already sees them.
        // With both bits set, pause comes before resume and end before start, which leaves the
        // situation running.
        if ((frame.events & hsim::kEventPause) != 0) {
            script.steps.push_back(SetFlag(Field::Paused, true));
        }
        if ((frame.events & hsim::kEventResume) != 0) {
            script.steps.push_back(SetFlag(Field::Paused, false));
        }
        if ((frame.events & hsim::kEventEndSituation) != 0) {
            script.steps.push_back(Callback(Step::kEndSituation));
        }
        if ((frame.events & hsim::kEventStartSituation) != 0) {
            script.steps.push_back(Callback(Step::kStartSituation));
        }
        const bool lost = (frame.events & hsim::kEventAircraftLost) != 0;
        // The bit is treated as a state, not as a single event: a step is added when it differs
        // from the previous frame, and once at the start of the stretch.
        if (lost != ((previous.events & hsim::kEventAircraftLost) != 0) || i == first) {
            script.steps.push_back(SetFlag(Field::AircraftUsable, !lost));
        }
        // One step per frame, since each frame has its own duration and may have changes before
        // it.
        script.steps.push_back(Frames(1, hsim::FrameTime(flight, i)));
        previous = frame;
    }
}

// A section, named by its index in kSectionNames, with keys given by their
// index in kKeyNames, before everything else in the INI.
void PrependSection(Script& script, std::uint8_t section,
                    const std::vector<std::pair<std::uint8_t, std::string>>& keys) {
    std::vector<IniLine> lines(1);
    lines[0].kind = IniLine::kSection;
    lines[0].name = section;
    for (const auto& [key, value] : keys) {
        IniLine line;
        line.kind = IniLine::kKey;
        line.name = key;
        line.value = value;
        lines.push_back(line);
    }
    auto& ini = script.setup.ini.lines;
    // Inserting at the front means that the section prepended last stands first in the file, ahead
    // of the sample's own sections.
    ini.insert(ini.begin(), lines.begin(), lines.end());
}

void Polling(Script& script) {
    PrependSection(script, 0, {{0, "1"}}); // UseJoystickState=1
}

void Write(const fs::path& folder, const std::string& name, const Script& script) {
    const std::string bytes = fuzzing::EncodeScript(script);
    // The fuzzer must read back the script written, or the seed is another.
    const Script decoded =
        fuzzing::DecodeScript(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Comparing the encodings needs no equality for Script and also works for NaN frame times,
    // which differ from themselves under ==. It doesn't notice what the encoder has already cut
    // off, since both sides lack it.
    if (fuzzing::EncodeScript(decoded) != bytes) {
        std::fprintf(stderr, "fuzz_seed_writer: %s does not decode to itself\n", name.c_str());
        std::exit(1);
    }
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Gives an empty string if the file can't be opened.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seed_writer <samples folder> <output folder>\n");
        return 2;
    }
    const fs::path samples = argv[1];
    const fs::path out = argv[2];
    fs::create_directories(out);

    Script base;
    base.setup.ini = IniOf(FileText(samples / "Haptiwing.ini"));
    // One joystick with its default properties; the variants below that use joysticks[0] depend on
    // it.
    base.setup.joysticks.emplace_back();

    // The circuit must stay the first entry, because the variants take it with flights.front().
    std::vector<std::pair<std::string, hsim::Flight>> flights = {{"circuit", hsim::BuildCircuit()}};
    for (const fs::directory_entry& entry : fs::directory_iterator(samples / "flights")) {
        hsim::FlightParseResult parsed = hsim::LoadFlightCsv(entry.path().string());
        if (!parsed.ok) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
            // One unreadable flight ends the run; no seed has been written by then, as all flights
            // are loaded first.
            return 1;
        }
        flights.emplace_back(entry.path().stem().string(), parsed.flight);
    }
    for (const auto& [name, flight] : flights) {
        // Takes 80 frames out of each 320: 0 to 79, 320 to 399 and so on. The start index in the
        // name keeps the seeds of a flight apart.
        for (std::size_t first = 0; first < flight.frames.size(); first += 4 * kFramesPerSeed) {
            Script script = base;
            AddFlight(script, flight, first, kFramesPerSeed);
            Write(out, name + "-" + std::to_string(first), script);
        }
    }

    // The start-up's variants on the circuit's first stretch.
    const hsim::Flight& circuit = flights.front().second;
    const auto variant = [&](const std::string& name, auto change) {
        Script script = base;
        // Runs before AddFlight, so steps added by `change` come ahead of the flight's frames.
        change(script);
        AddFlight(script, circuit, 0, kFramesPerSeed);
        Write(out, name, script);
    };
    variant("polling", Polling);
    variant("polling-not-implemented", [](Script& script) {
        Polling(script);
        script.setup.joysticks[0].forceFeedbackStateResult = E_NOTIMPL;
    });
    variant("polling-failing", [](Script& script) {
        Polling(script);
        script.setup.joysticks[0].forceFeedbackStateResult = E_FAIL;
    });
    variant("polling-switched", [](Script& script) {
        Polling(script);
        Step off;
        off.kind = Step::kSwitchStick;
        // This combination isn't in kStateWords, so it is encoded raw after the selector 255.
        off.word = DIGFFS_ACTUATORSON | DIGFFS_USERFFSWITCHOFF;
        script.steps.push_back(off);
        // 40 frames of 0.05 s give two seconds with the new word before the flight starts.
        script.steps.push_back(Frames(40, 0.05f));
    });
    variant("ini-extremes", [](Script& script) {
        // The first of two equal sections is the one read.
        PrependSection(
            script, 1, // the host's aircraft, "Cessna 172"
            {{5, "0"}, {3, "0x7FFFFFFF"}, {4, "-40"}, {6, "-5"}, {7, "+99999"}, {8, "0"}});
        // Prepended second, so it ends up above the aircraft's section.
        PrependSection(script, 0, {{2, "99999"}, {1, "0"}});
    });
    variant("no-joystick", [](Script& script) { script.setup.joysticks.clear(); });
    variant("objects", [](Script& script) {
        for (Step::Kind kind : {Step::kQueryExports, Step::kControlCanBeUsed, Step::kStartSituation,
                                Step::kEndSituation}) {
            script.steps.push_back(Callback(kind));
        }
        // The same pair of codes twice, then 0 as the second code.
        for (std::uint32_t code2 : {kObjectTypeCode2, kObjectTypeCode2, 0u}) {
            Step instantiate = Callback(Step::kInstantiate);
            instantiate.word = kObjectTypeCode1;
            instantiate.word2 = code2;
            script.steps.push_back(instantiate);
        }
        // Each step hands back the record instantiated last, or null when none is left.
        script.steps.push_back(Callback(Step::kDestroyObject));
        script.steps.push_back(Callback(Step::kDestroyObject));
    });
    // Each DirectInput method failing, always or from its tenth call.
    for (std::size_t method = 0; method < static_cast<std::size_t>(simdi::Method::Count);
         ++method) {
        for (const auto mode : {fuzzing::StickFailure::kAlways, fuzzing::StickFailure::kFrom}) {
            fuzzing::StickFailure failure;
            failure.method = static_cast<simdi::Method>(method);
            failure.mode = mode;
            // Counts only for kFrom; the runner passes no number on for kAlways.
            failure.nth = 10;
            failure.result = mode == fuzzing::StickFailure::kAlways ? E_FAIL : DIERR_INPUTLOST;
            variant(std::string("fail-") + simdi::MethodName(failure.method) +
                        (mode == fuzzing::StickFailure::kAlways ? "-always" : "-from-10"),
                    [&](Script& script) { script.setup.failures = {failure}; });
        }
    }
    variant("refused-inertia", [](Script& script) {
        script.setup.joysticks[0].refusedEffects = {GUID_Inertia};
        // DI_DOWNLOADSKIPPED is a success code, so the refusal doesn't show up in a FAILED test.
        script.setup.joysticks[0].refusedEffectResult = DI_DOWNLOADSKIPPED;
    });
    // Recording on (RecordFlights=1, RecordFlightsKeep=2): with polls and a
    // refused effect, without the Modules/Pc folder, in a working directory
    // too deep for the recordings, and over two loads in one session.
    const auto recording = [](Script& script) {
        PrependSection(script, 0, {{9, "1"}, {10, "2"}, {0, "1"}});
    };
    variant("recording", [&](Script& script) {
        recording(script);
        script.setup.joysticks[0].refusedEffects = {GUID_Sine};
    });
    variant("recording-no-modules-folder", [&](Script& script) {
        recording(script);
        // The runner writes the INI only when this folder exists, so this seed also loads without
        // one.
        script.setup.modulesFolder = false;
    });
    variant("recording-deep-directory", [&](Script& script) {
        recording(script);
        script.setup.directoryLength = 200;
    });
    variant("recording-two-loads", [&](Script& script) {
        recording(script);
        // The order matters: the runner ignores kInit while the plug-in is initialised, so kKill
        // has to come first. The 30 frames and the whole flight then run in the second load.
        script.steps.push_back(Callback(Step::kEndSituation));
        script.steps.push_back(Callback(Step::kKill));
        script.steps.push_back(Callback(Step::kInit));
        script.steps.push_back(Frames(30, 0.05f));
    });
    variant("odd-frame-times", [](Script& script) {
        // Two frames of each time, eight in all, run before the circuit's normal frames.
        for (float time : {0.0f, -100.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()}) {
            script.steps.push_back(Frames(2, time));
        }
    });
    return 0;
}
