// What report.html and the terminal summary show, gathered as the flight goes
// so that its memory does not grow with the flight: per column of time the
// lowest and highest value of each plotted series (ColumnGrid), each effect's
// tally, and the lists of phases, events and messages.
//
// Fed in flight order (ReportSink does it from a replay as it goes):
//   AddPhase(name)          a phase begins with the next frame;
//   AddCall(call)           each device call as recorded, in order; the calls of
//                           frame n (and its messages) come before AddFrame of
//                           frame n, those of DLLInit (frame 0) before frame 1;
//   AddMessage(message)     each on-screen message;
//   AddFrame(frame, levels) after each frame: what the host reported in it and
//                           what the device held after it;
//   AddLog(text)            the plug-in's log, once, when the flight is over;
// then Html() for report.html and SummaryText() for the terminal.
//
// Time: a frame's calls are made at the end of the frame (its `time`), and
// what the device holds after them lasts until the next frame's calls.
#pragma once

#include "input/flight.h"
#include "input/flight_value_bindings.h"
#include "output/axis_forces.h"
#include "output/chart_samples.h"
#include "output/column_grid.h"
#include "output/effect_tally.h"
#include "output/felt_force.h"
#include "output/flight_events.h"
#include "output/stick_answers.h"
#include "shared/flight_note.h"
#include "shared/flight_record.h"
#include "support/config.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hsim {

struct ReportHeading {
    std::string flightName;
    std::string aircraft; // the name the host gave the plug-in
    std::string stick;
    std::string iniName;
    std::string iniSection; // the aircraft's section as the INI writes it; empty: none
    // For a flight stopped before its end, at which frame and why:
    // "stopped by Ctrl+C after frame 119"; empty for a whole flight.
    std::string stopped = {};
    bool wine = false; // flown on Wine's DirectInput (--stick system under Wine)
    // A recording's own line (when and by what it was recorded, how it
    // ends); empty for other flights.
    std::string recording = {};
};

struct TimedPhase {
    double start; // seconds
    std::string name;
};

struct TimedEvent {
    double time;
    std::string label;
};

struct TimedMessage {
    double time;
    std::string text;
    int seconds;
};

// What the plug-in made of the aircraft, from its log.
struct AircraftUse {
    bool read = false;  // the plug-in read an aircraft section
    bool found = false; // ... and counted it as there
    std::string name;   // the name it used (at most 63 characters)
};

class ReportBuilder {
public:
    // The plotted series, in the grid: each effect as felt and as held, the
    // flight values drawn (kDrawnValues, in their order), the device's pauses.
    static constexpr std::size_t kValueSeriesCount = kDrawnValueCount;
    static constexpr std::size_t kFeltSeries = 0;
    static constexpr std::size_t kHeldSeries = kEffectCount;
    static constexpr std::size_t kValueSeries = 2 * kEffectCount;
    static constexpr std::size_t kPausedSeries = kValueSeries + kValueSeriesCount;
    // Per stick axis, the force effects summed and the conditions summed
    // (AxisView's order), as felt: after the gain, unclipped.
    static constexpr std::size_t kAxisSeries = kPausedSeries + 1;
    // The stall speed the plug-in works with, and where the buffet sets in,
    // in the airspeed's unit: only when the aircraft's profile is known.
    static constexpr std::size_t kStallSeries = kAxisSeries + kAxisViewCount;
    static constexpr std::size_t kBuffetOnsetSeries = kStallSeries + 1;
    static constexpr std::size_t kSeriesCount = kBuffetOnsetSeries + 1;

    explicit ReportBuilder(ReportHeading heading = {});
    // The heading may be set once the flight is over, from the runner's record.
    void SetHeading(ReportHeading heading) { heading_ = std::move(heading); }

    void AddPhase(const std::string& name);
    void AddCall(const DeviceCallRecord& call);
    void AddMessage(const MessageRecord& message);
    void AddFrame(const FlightFrame& frame, const FrameRecord& levels);
    void AddLog(const std::string& log);
    // The profile the plug-in made of the aircraft's section, before the
    // first frame: the stall speed follows the flaps by its rule.
    void SetProfile(const AircraftProfile& profile, bool buffetOn);
    bool ProfileKnown() const { return profileKnown_; }
    // ... and the buffet's onset with it: the buffet is on and the profile
    // gives the flaps' lowest speed.
    bool BuffetOnsetKnown() const { return buffetOn_; }
    // What the INI file (or anything else outside the device) explains.
    void AddNote(FlightNote note) { notes_.push_back(std::move(note)); }

    std::string Html() const;
    // `outDir` and `files` say where the results are.
    std::string SummaryText(const std::string& outDir, const std::vector<std::string>& files) const;

    // For the writers.
    const ReportHeading& Heading() const { return heading_; }
    std::size_t Frames() const { return frames_; }
    double Duration() const { return now_; }
    const ColumnGrid& Grid() const { return grid_; }
    // Per frame for the interactive charts: each effect's level as felt, in %
    // of full force after the gain (its magnitude while it plays, else 0),
    // then the flight values, then per stick axis (AxisView's order) the sum
    // felt as its middle and its swing either side (the swing of the
    // periodic effects and ramps: the band runs middle - swing .. middle +
    // swing), then the stall speed and the buffet's onset (none where the
    // profile is unknown or the buffet off).
    const ChartSamples& Chart() const { return *chart_; }
    static constexpr std::size_t kChartValueSeries = kEffectCount;
    static constexpr std::size_t kChartAxisSeries = kChartValueSeries + kValueSeriesCount;
    static constexpr std::size_t kChartStallSeries = kChartAxisSeries + 2 * kAxisViewCount;
    static constexpr std::size_t kChartBuffetOnsetSeries = kChartStallSeries + 1;
    static constexpr std::size_t kChartSeries = kChartBuffetOnsetSeries + 1;
    const std::vector<TimedPhase>& Phases() const { return phases_; }
    const std::vector<TimedEvent>& Events() const { return events_; }
    const std::vector<TimedMessage>& Messages() const { return messages_; }
    const EffectTally& Effect(int effect) const { return effects_[effect]; }
    const AxisTally& Axis(AxisView view) const { return axes_[static_cast<std::size_t>(view)]; }
    // The device gain the plug-in set (10000 = 100 %), and whether it set one.
    std::uint32_t DeviceGain() const { return gain_; }
    bool GainSet() const { return gainSet_; }
    // A magnitude as felt: % of full force after the gain.
    double Felt(std::int32_t magnitude) const { return FeltShareAt(magnitude, gainShare_); }
    const std::vector<FlightNote>& Notes() const { return notes_; }
    // When the host last began a situation after the first, else -1.
    double LastSituationStart() const { return lastSituationStart_; }
    bool JoystickFound() const { return joystickFound_; }
    // The plug-in found no host window to open the joystick on.
    bool NoHostWindow() const { return noHostWindow_; }
    bool OneActuatedAxis() const { return oneAxis_; }
    // The stick's answers as a whole: lost mid-flight, effect memory full.
    const StickAnswers& Answers() const { return answers_; }
    std::size_t DevicePauses() const { return pauses_; }
    double SecondsPaused() const { return secondsPaused_; }
    // When the device was paused, span by span.
    struct TimeSpan {
        double from;
        double to;
    };
    const std::vector<TimeSpan>& PauseSpans() const { return pauseSpans_; }
    const AircraftUse& Aircraft() const { return aircraft_; }
    // The name the plug-in used: from its log, else the given name as it
    // would read it (cut to 63 characters).
    std::string AircraftName() const;

private:
    // A copy with the state after the last frame drawn at its moment: every
    // other frame's state shows with the span that follows it, the last has
    // none.
    ReportBuilder Finished() const;
    // The stick was lost at `lostAt`: nothing is felt from then on.
    void FeltUntil(double lostAt);
    void ApplyCall(const DeviceCallRecord& call, double time);
    void HoldUntil(double time);
    // The span HoldUntil fills, and whether every series has one value over
    // it all (then they are gathered in row_).
    struct HeldSpan {
        double from;
        double to;
        bool whole;
    };
    // `value` over the whole span.
    void Hold(const HeldSpan& span, std::size_t series, double value) {
        if (span.whole) {
            row_.Set(series, value);
        } else {
            grid_.Add(series, span.from, span.to, value);
        }
    }
    void HoldEffects(const HeldSpan& span, const std::array<EffectTally::Felt, kEffectCount>& felt);
    void HoldAxes(const HeldSpan& span);
    // The chart's frame, from what it leaves held (previous*_).
    void AddChartFrame(const FrameRecord& levels);
    // previousFelt_ made `levels` as felt at the gain now, from what it held
    // for previousLevels_ at previousFeltGain_ (before previousLevels_
    // becomes `levels`).
    void FeltNow(const FrameRecord& levels);

    ReportHeading heading_;
    ColumnGrid grid_;
    ColumnGrid::Row row_; // scratch
    // Shared by copies of the builder until one adds a frame: Finished()'s
    // copy, which adds none, costs no copy of the charts' frames.
    std::shared_ptr<ChartSamples> chart_;
    std::size_t frames_ = 0;
    double now_ = 0;                             // the end of the last frame
    std::vector<DeviceCallRecord> pendingCalls_; // of the frame to come
    std::vector<MessageRecord> pendingMessages_;
    // What the last frame left held: its levels, each as felt at the gain
    // previousFeltGain_, and its drawn flight values (kDrawnValues' order).
    FrameRecord previousLevels_;
    std::array<double, kEffectCount> previousFelt_{};
    std::uint32_t previousFeltGain_ = kDefaultDeviceGain;
    std::array<double, kValueSeriesCount> previousValues_{};
    EventDetector detector_;
    std::vector<MarkedEvent> found_; // scratch
    std::vector<TimedPhase> phases_;
    std::vector<TimedEvent> events_;
    std::vector<TimedMessage> messages_;
    std::array<EffectTally, kEffectCount> effects_;
    std::array<AxisTally, kAxisViewCount> axes_;
    StickAnswers answers_;
    // The tallies when the stick may have been lost: what was felt, if it was.
    std::array<EffectTally, kEffectCount> effectsAtLoss_;
    std::array<AxisTally, kAxisViewCount> axesAtLoss_;
    AxisSums sums_;                                        // scratch
    std::array<EffectTally::Felt, kEffectCount> spanFelt_; // scratch
    std::uint32_t gain_ = kDefaultDeviceGain;
    double gainShare_ = GainShare(kDefaultDeviceGain);
    bool gainSet_ = false;
    bool joystickFound_ = false;
    bool paused_ = false;
    std::size_t pauses_ = 0;
    double secondsPaused_ = 0;
    bool oneAxis_ = false;
    bool noHostWindow_ = false;
    double lastSituationStart_ = -1;
    bool profileKnown_ = false;
    bool buffetOn_ = false;
    std::vector<TimeSpan> pauseSpans_;
    AircraftProfile profile_{};
    std::int32_t lastFlaps_ = 0; // as the plug-in's flight records begin
    std::int32_t stallSpeed_ = 0;
    AircraftUse aircraft_;
    std::vector<FlightNote> notes_;
};

// A whole recorded flight fed through a builder, for as long as the runner
// keeps the record whole.
ReportBuilder BuildReport(const Flight& flight, const FlightRecord& record);

} // namespace hsim
