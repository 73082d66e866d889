/*
 * Turns a flight into drawn series, tallies and lists from which the HTML report and the text
 * summary are written. The work runs one step behind the input: AddFrame first closes the span
 * since the previous frame with what that frame left held, then applies the calls that waited for
 * this frame's end time, then works out what is held next. HoldUntil does the closing, effects
 * before axes, because the axis sums are gathered from the effects. Html and SummaryText write
 * from a finished copy, so the builder itself stays as it was. BuildReport drives the same path
 * from a flight kept in memory, through ReportSink.
 */
#include "output/report_builder.h"

#include "engine/flight_rules.h"
#include "input/flight_source.h"
#include "output/flight_summary.h"
#include "output/report_sink.h"
#include "output/report_writer.h"
#include "support/config_rules.h"
#include "support/log_lines.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace hsim {

namespace {

// SendForceFeedbackCommand's commands.
constexpr std::uint32_t kReset = 0x01;
constexpr std::uint32_t kStopAll = 0x02;
constexpr std::uint32_t kPause = 0x04;
constexpr std::uint32_t kContinue = 0x08;

// The host gives the name in 64 bytes, of which the plug-in keeps 63.
constexpr std::size_t kAircraftNameLimit = 63;

// One entry per chart series, in the order AddChartFrame fills its values: effects, flight values,
// a middle and a swing per axis view, then stall speed and buffet onset. A series added or moved
// there needs the same change here, or values are kept with another series' decimals.
std::vector<int> ChartDecimals() {
    // A magnitude times the gain, both whole numbers of 10000, is exact to a
    // millionth of full force.
    std::vector<int> decimals(kEffectCount, 6);
    for (const FlightValueId value : kDrawnValues) {
        decimals.push_back(BindingOf(value).traceDecimals);
    }
    decimals.insert(decimals.end(), 2 * kAxisViewCount, 6);
    const int speedDecimals = BindingOf(FlightValueId::AirSpeed).traceDecimals;
    decimals.insert(decimals.end(), 2, speedDecimals);
    return decimals;
}

} // namespace

ReportBuilder::ReportBuilder(ReportHeading heading)
    : heading_(std::move(heading)), grid_(kSeriesCount), row_(kSeriesCount),
      chart_(std::make_shared<ChartSamples>(ChartDecimals())) {}

// The buffet counts as on only if the profile also gives the lowest flap speed. The stall speed
// starts at the profile's lowest speed and stays there until a frame reports flaps other than
// lastFlaps_, which starts at 0.
void ReportBuilder::SetProfile(const AircraftProfile& profile, bool buffetOn) {
    profileKnown_ = profile.LowestSpeed != kSpeedNotSet;
    buffetOn_ = buffetOn && profile.LowestFlapSpeed != kSpeedNotSet;
    profile_ = profile;
    stallSpeed_ = profile.LowestSpeed;
}

void ReportBuilder::AddPhase(const std::string& name) {
    phases_.push_back({now_, name});
}

// A call of the frame still to come has to wait, since its time is that frame's end, known only in
// AddFrame. With four frames added, a call of frame 5 is queued, while one of frame 4 is applied
// at once at now_. Calls of frame 0 count as made at time 0.
void ReportBuilder::AddCall(const DeviceCallRecord& call) {
    if (call.frame <= frames_) {
        ApplyCall(call, call.frame == 0 ? 0.0 : now_);
    } else {
        pendingCalls_.push_back(call);
    }
}

void ReportBuilder::AddMessage(const MessageRecord& message) {
    if (message.frame <= frames_) {
        messages_.push_back({message.frame == 0 ? 0.0 : now_, message.text, message.seconds});
    } else {
        pendingMessages_.push_back(message);
    }
}

// Calls that failed are used too: the stick's answers and the effect's own tally see each outcome,
// while gain, pause and joystick change only on success (a code of 0 or more).
void ReportBuilder::ApplyCall(const DeviceCallRecord& call, double time) {
    const bool ok = call.code >= 0;
    // Asked before the call touches a tally, so the copies kept for a possible loss hold what was
    // felt up to this call and nothing of the call itself.
    if (answers_.OnCall(call, time)) {
        effectsAtLoss_ = effects_;
        axesAtLoss_ = axes_;
    }
    if (call.kind == CallKind::CreateDevice && ok) {
        joystickFound_ = true;
    }
    if (call.kind == CallKind::SetGain && ok) {
        gain_ = call.value;
        gainShare_ = GainShare(gain_);
        gainSet_ = true;
    }
    if (call.kind == CallKind::Command && ok) {
        if ((call.value & (kReset | kStopAll)) != 0) {
            for (EffectTally& effect : effects_) {
                effect.OnStopAll(time);
            }
        }
        // A pause sent while the device is already paused is not counted again. As the release is
        // tested afterwards, a reset or a continue in the same command leaves the device unpaused.
        if ((call.value & kPause) != 0 && !paused_) {
            paused_ = true;
            ++pauses_;
            for (EffectTally& effect : effects_) {
                effect.OnDevicePause(time);
            }
        }
        if ((call.value & (kContinue | kReset)) != 0) {
            paused_ = false;
        }
    }
    if (call.effectIndex >= 0 && call.effectIndex < kEffectCount) {
        effects_[call.effectIndex].OnCall(call, time);
    }
}

// Closes the span from now_ to `until` with the state the last applied calls left. The caller must
// not have moved now_ or applied newer calls yet, or they would colour time that came before them.
void ReportBuilder::HoldUntil(double until) {
    const FrameRecord& levels = previousLevels_;
    // Needed when the gain changed after the last FeltNow, as when frame 0 sets it before the
    // first frame. The levels passed are previousLevels_ itself, so it is the differing gain that
    // forces the shares to be worked out anew.
    if (previousFeltGain_ != gain_) {
        FeltNow(levels);
    }
    // Where in the span each effect plays. In most frames each that plays
    // does so throughout: then every series has one value over the span,
    // and they go to the grid as one row.
    HeldSpan span{now_, until, until > now_};
    std::array<EffectTally::Felt, kEffectCount>& felt = spanFelt_;
    for (int e = 0; e < kEffectCount; ++e) {
        felt[e] = effects_[e].Span(span.from, until, levels.Plays(e), paused_, levels.magnitude[e]);
        // An effect that plays for only part of the span breaks the single row. For a span from
        // 10.00 to 10.02 s with an effect that ends at 10.01 s, `whole` turns false and each
        // series goes to the grid on its own. A span of no length is never whole, so it takes that
        // way too.
        span.whole =
            span.whole && (!felt[e].plays || (felt[e].from == span.from && felt[e].to == until));
    }
    HoldEffects(span, felt);
    HoldAxes(span);
    if (frames_ > 0) {
        for (std::size_t v = 0; v < kValueSeriesCount; ++v) {
            Hold(span, kValueSeries + v, previousValues_[v]);
        }
    }
    Hold(span, kPausedSeries, paused_ ? 1.0 : 0.0);
    if (profileKnown_ && frames_ > 0) {
        Hold(span, kStallSeries, stallSpeed_);
        if (buffetOn_) {
            Hold(span, kBuffetOnsetSeries, stallSpeed_ + kBuffetBand);
        }
    }
    if (span.whole) {
        grid_.AddRow(span.from, until, row_);
    }
    if (paused_) {
        secondsPaused_ += until - span.from;
        // Exact equality of times is enough here: a span starts at now_, which is the very value
        // the span before it ended at. A pause lasting many frames therefore stays one entry.
        if (!pauseSpans_.empty() && pauseSpans_.back().to == span.from) {
            pauseSpans_.back().to = until;
        } else {
            pauseSpans_.push_back({span.from, until});
        }
    }
}

// Draws each effect at its share while it plays and at zero for the rest of the span, and hands
// the playing parts to sums_. Clipped time counts only the part played: 0.01 s for an effect that
// clips and stops halfway through a 0.02 s span.
void ReportBuilder::HoldEffects(const HeldSpan& span,
                                const std::array<EffectTally::Felt, kEffectCount>& felt) {
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectTally::Felt& f = felt[e];
        const std::size_t series = kFeltSeries + e;
        const double share = previousFelt_[e];
        if (!f.plays) {
            Hold(span, series, 0.0);
        } else {
            if (span.whole) {
                row_.Set(series, share);
            } else {
                if (f.from > span.from) {
                    grid_.Add(series, span.from, f.from, 0.0);
                }
                grid_.Add(series, f.from, f.to, share);
                if (f.to < span.to) {
                    grid_.Add(series, f.to, span.to, 0.0);
                }
            }
            if (Clips(share)) {
                effects_[e].secondsClipped += f.to - f.from;
            }
            if (span.whole) {
                sums_.AddWhole(e, share);
            } else {
                sums_.Add(e, f.from, f.to, share);
            }
        }
        // Before it first plays an effect holds nothing the hand will feel:
        // the touchdown's jolt waits at full level for the first touchdown.
        if (frames_ > 0 && effects_[e].everPlayed) {
            Hold(span, kHeldSeries + e, share);
        }
    }
}

// Must run after HoldEffects, which fills sums_ for this span; flushing also brings the axis
// tallies up to date. A whole span gives one piece, which goes into row_ and so has to be set
// before HoldUntil adds the row. Otherwise the pieces go to the grid with their own start and end.
void ReportBuilder::HoldAxes(const HeldSpan& span) {
    if (span.whole) {
        const AxisPiece& piece = sums_.FlushWhole(span.from, span.to, axes_);
        for (std::size_t v = 0; v < kAxisViewCount; ++v) {
            row_.SetBand(kAxisSeries + v, piece.low[v], piece.high[v]);
        }
        return;
    }
    const std::size_t pieces = sums_.Flush(span.from, span.to, axes_);
    for (std::size_t i = 0; i < pieces; ++i) {
        const AxisPiece& piece = sums_.Piece(i);
        for (std::size_t v = 0; v < kAxisViewCount; ++v) {
            grid_.AddBand(kAxisSeries + v, piece.from, piece.to, piece.low[v], piece.high[v]);
        }
    }
}

void ReportBuilder::AddFrame(const FlightFrame& frame, const FrameRecord& levels) {
    // What the device held after the frame before lasted until this frame's end.
    HoldUntil(frame.time);
    now_ = frame.time;
    ++frames_;
    // Applied only after the old span is closed and now_ has moved, so a stop or a new gain takes
    // effect from this frame's end and not over the frame before it.
    for (const DeviceCallRecord& call : pendingCalls_) {
        ApplyCall(call, now_);
    }
    pendingCalls_.clear();
    for (const MessageRecord& message : pendingMessages_) {
        messages_.push_back({now_, message.text, message.seconds});
    }
    pendingMessages_.clear();
    found_.clear();
    detector_.Next(frame, frames_, found_);
    for (const MarkedEvent& event : found_) {
        events_.push_back({now_, event.label});
    }
    // The plug-in moves the stall speed when the flaps change.
    if (frame.flaps != lastFlaps_) {
        stallSpeed_ = StallSpeedForFlaps(profile_, frame.flaps);
        lastFlaps_ = frame.flaps;
    }
    if ((frame.events & kEventStartSituation) != 0) {
        lastSituationStart_ = now_;
    }
    // What the frame leaves held, as felt and as the flight values drawn,
    // worked out once: for the chart now and for the grid's next span.
    FeltNow(levels);
    for (std::size_t v = 0; v < kValueSeriesCount; ++v) {
        previousValues_[v] = BindingOf(kDrawnValues[v]).frame.Number(frame);
    }
    previousLevels_ = levels;
    AddChartFrame(levels);
}

// Works out again only what changed. At a gain of 3000 of 10000, a magnitude of 3000 is felt as 9
// % of full force, and that share is kept until the magnitude or the gain moves. It compares with
// previousLevels_, so AddFrame may replace those only afterwards.
void ReportBuilder::FeltNow(const FrameRecord& levels) {
    // A magnitude that stays, at the same gain, is felt the same.
    const bool sameGain = previousFeltGain_ == gain_;
    for (int e = 0; e < kEffectCount; ++e) {
        if (!sameGain || levels.magnitude[e] != previousLevels_.magnitude[e]) {
            previousFelt_[e] = Felt(levels.magnitude[e]);
        }
    }
    previousFeltGain_ = gain_;
}

void ReportBuilder::AddChartFrame(const FrameRecord& levels) {
    double values[kChartSeries];
    const double silent = Felt(0);
    for (int e = 0; e < kEffectCount; ++e) {
        values[e] = levels.Plays(e) ? previousFelt_[e] : silent;
    }
    for (std::size_t v = 0; v < kValueSeriesCount; ++v) {
        values[kChartValueSeries + v] = previousValues_[v];
    }
    // Reads the values filled in above, so the effects' levels must be in place before this.
    const AxisBands bands = AxisBandsOf(values);
    for (std::size_t v = 0; v < kAxisViewCount; ++v) {
        values[kChartAxisSeries + 2 * v] = bands.middle[v];
        values[kChartAxisSeries + 2 * v + 1] = bands.swing[v];
    }
    // NaN marks a series that has no value in this frame, which a zero would show as a real speed.
    const double none = std::numeric_limits<double>::quiet_NaN();
    values[kChartStallSeries] = profileKnown_ ? stallSpeed_ : none;
    values[kChartBuffetOnsetSeries] = buffetOn_ ? stallSpeed_ + kBuffetBand : none;
    // Copy on write: a finished copy shares the samples, and adding to them in place would change
    // that copy's chart as well.
    if (chart_.use_count() > 1) {
        chart_ = std::make_shared<ChartSamples>(*chart_); // a copy of this builder holds it
    }
    chart_->Add(frames_, now_, values, ChartMomentOf(found_));
}

// A span of no length at now_ draws what the last frame left held, without adding to the times.
// The loss of the stick is handled last because it overwrites what was drawn and tallied, that
// final state included.
ReportBuilder ReportBuilder::Finished() const {
    ReportBuilder finished = *this;
    finished.HoldUntil(now_);
    if (answers_.Lost()) {
        finished.FeltUntil(answers_.LostAt());
    }
    return finished;
}

// Puts back the tallies kept at the loss and blanks the felt and axis series from then to the end.
// The held series stay as drawn, since they show what the device was told and not what reached the
// hand.
void ReportBuilder::FeltUntil(double lostAt) {
    // Whatever the device was last told to play, nothing reached the stick.
    effects_ = effectsAtLoss_;
    axes_ = axesAtLoss_;
    for (int e = 0; e < kEffectCount; ++e) {
        grid_.Replace(kFeltSeries + e, lostAt, now_, 0.0);
    }
    for (std::size_t v = 0; v < kAxisViewCount; ++v) {
        grid_.Replace(kAxisSeries + v, lostAt, now_, 0.0);
    }
    // Marked with the flight's events, where it happened.
    const TimedEvent lost{lostAt, "stick stopped answering"};
    // Inserted by time so the list stays in order; upper_bound puts it after events of the same
    // moment.
    events_.insert(
        std::upper_bound(events_.begin(), events_.end(), lost,
                         [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; }),
        lost);
}

// Reads the log line by line; the aircraft's name stands on the line after the one that says
// whether its section was found. Only the first such pair is used. If the log ends before the
// name, aircraft_ stays unread and AircraftName falls back to the heading.
void ReportBuilder::AddLog(const std::string& log) {
    static const std::string kOneAxis = kLogFewerThanTwoAxes;
    static const std::string kFound = kLogPlaneFound;
    static const std::string kMissing = kLogPlaneNotFound;
    static const std::string kNoWindow = kLogNoHostWindow;
    std::size_t start = 0;
    int nameFollows = 0; // 1: found, 2: missing
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) {
            end = log.size();
        }
        std::string line = log.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        start = end + 1;
        // Taken before the line is compared with the known messages, so a name is kept as it
        // stands whatever it says.
        if (nameFollows != 0) {
            aircraft_ = {true, nameFollows == 1, line};
            nameFollows = 0;
            continue;
        }
        if (line == kOneAxis) {
            oneAxis_ = true;
        } else if (line == kNoWindow) {
            noHostWindow_ = true;
        } else if (!aircraft_.read && (line == kFound || line == kMissing)) {
            nameFollows = line == kFound ? 1 : 2;
        }
    }
}

std::string ReportBuilder::Html() const {
    return ReportHtml(Finished());
}

std::string ReportBuilder::SummaryText(const std::string& outDir,
                                       const std::vector<std::string>& files) const {
    return hsim::SummaryText(Finished(), outDir, files);
}

std::string ReportBuilder::AircraftName() const {
    return aircraft_.read ? aircraft_.name : heading_.aircraft.substr(0, kAircraftNameLimit);
}

ReportBuilder BuildReport(const Flight& flight, const FlightRecord& record) {
    ReportBuilder builder(
        {record.flightName, record.aircraft, record.stick, record.iniName, record.iniSection, ""});
    ReportSink sink(builder);
    FlightInMemory source(flight);
    FlightFrame values;
    std::string phase;
    std::size_t call = 0;
    // Both indices only move forward, so the record's calls and messages must be sorted by frame:
    // one out of order would hold back those behind it.
    std::size_t message = 0;
    // In the order a replay hands them on: a frame's calls and messages, then the frame.
    const auto feedUpTo = [&](std::size_t frame) {
        for (; call < record.calls.size() && record.calls[call].frame <= frame; ++call) {
            sink.OnCall(record.calls[call]);
        }
        for (; message < record.messages.size() && record.messages[message].frame <= frame;
             ++message) {
            sink.OnMessage(record.messages[message]);
        }
    };
    // Stops at the shorter of the two lists, as each step needs both the flight's values and the
    // recorded levels.
    const std::size_t frames = std::min(flight.frames.size(), record.frames.size());
    for (std::size_t i = 0; i < frames && source.Next(values, phase); ++i) {
        if (!phase.empty()) {
            sink.OnPhase(phase);
        }
        // Frames are counted from 1 in the record and from 0 here. The first pass, with i at 0,
        // hands on the calls of frame 0 and of frame 1 together.
        feedUpTo(i + 1);
        sink.OnFrame(i, values, FrameTime(flight, i), record.frames[i]);
    }
    // The cast gives the largest std::size_t, so whatever is left is handed on, including the
    // calls of frame 0 when there was no frame at all.
    feedUpTo(static_cast<std::size_t>(-1));
    sink.OnLog(record.log);
    return builder;
}

} // namespace hsim
