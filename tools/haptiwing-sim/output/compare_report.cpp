/*
 * Compares two runs of one flight frame by frame and writes the result as an HTML page or a plain
 * text table. SetGains comes first for each run, then Add once per pair of rows in frame order;
 * Add totals the time each effect is felt and clipped, tracks its peak, and passes one row of
 * values to the chart samples. Html and TableText only read these totals. Decimals, Add and Chart
 * share one series order: run A's effects, run B's effects, then the flight values.
 */
#include "output/compare_report.h"

#include "output/chart_page.h"
#include "output/effect_colours.h"
#include "output/html_text.h"
#include "output/report_chart.h"
#include "shared/number_format.h"

#include <algorithm>
#include <cmath>

namespace hsim {

namespace {

// Indexed by run number: 0 is A and 1 is B here, in names_, gains_ and changes_ alike.
constexpr const char* kTags[CompareBuilder::kRuns] = {"A", "B"};
// The flight values drawn, from run A (the flight is the same in both).
constexpr std::size_t kFlightValueSeries = CompareBuilder::kRuns * kEffectCount;

// The length of this list sets how many values the samples read per frame, so it must grow
// together with the array that Add fills.
std::vector<int> Decimals() {
    // A magnitude times the gain, both whole numbers of 10000, is exact to a
    // millionth of full force.
    std::vector<int> decimals(kFlightValueSeries, 6);
    for (const FlightValueId value : kDrawnValues) {
        decimals.push_back(BindingOf(value).traceDecimals);
    }
    return decimals;
}

// A flight of no length gives 0.0 % instead of a division by zero; 30 s of 120 s gives 25.0 %.
std::string Share(double seconds, double duration) {
    return Fixed(duration > 0 ? 100.0 * seconds / duration : 0.0, 1) + " %";
}

// Unlike Share, this takes a figure that is a percentage already.
std::string Peak(double share) {
    return Fixed(share, 1) + " %";
}

// B against A, in percentage points: "same" where it rounds to none.
std::string Points(double points) {
    // Half of the last decimal shown: 0.04 reads "same", while 2.5 reads "+2.5 points".
    if (std::fabs(points) < 0.05) {
        return "same";
    }
    return (points > 0 ? "+" : "") + Fixed(points, 1) + " points";
}

// ... of the flight's share.
std::string Difference(double a, double b, double duration) {
    // Felt for 30 s in A and 36 s in B of a 120 s flight, an effect differs by 100 * 6 / 120 =
    // +5.0 points.
    return Points(duration > 0 ? 100.0 * (b - a) / duration : 0.0);
}

// The class names here are the ones ChangesTable and Html write into their tags, so a rename must
// be made in both places.
const char kStyle[] = R"(<style>
body { font: 14px/1.45 system-ui, sans-serif; margin: 20px; color: #222; max-width: 1400px; }
h1 { font-size: 20px; margin: 0 0 4px; }
h2 { font-size: 16px; margin: 22px 0 6px; }
.meta { color: #555; margin: 0 0 10px; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; }
th, td { padding: 3px 10px; border-bottom: 1px solid #ddd; text-align: left; white-space: nowrap; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
tr.changed td { background: #fff6e0; }
@media (max-width: 760px) { body { margin: 10px; } }
</style>
)";

} // namespace

CompareBuilder::CompareBuilder(std::string nameA, std::string nameB)
    : names_{std::move(nameA), std::move(nameB)}, changes_{}, samples_(Decimals()) {}

// Returns an empty string when the rows agree. The values are compared exactly, without a
// tolerance, and the text gives time and air speed whichever field differed.
std::string CompareBuilder::SameFlight(const TraceRow& a, const TraceRow& b) {
    const FlightFrame& x = a.values;
    const FlightFrame& y = b.values;
    if (a.frame != b.frame || x.time != y.time || x.airSpeed != y.airSpeed ||
        x.verticalSpeed != y.verticalSpeed || x.pitch != y.pitch || x.roll != y.roll ||
        x.onGround != y.onGround || x.gearDown != y.gearDown || x.flaps != y.flaps) {
        return "frame " + std::to_string(a.frame) + " differs: A at " + Fixed(x.time, 4) + " s, " +
               Fixed(x.airSpeed, 3) + " km/h; B at " + Fixed(y.time, 4) + " s, " +
               Fixed(y.airSpeed, 3) + " km/h";
    }
    return std::string();
}

// The changes must be in rising frame order, because GainAt walks them once from the front. Call
// this before the first Add: the cursor goes back to the start, but previousGain_ is left as it
// is.
void CompareBuilder::SetGains(std::size_t run, std::vector<GainChange> changes) {
    gains_[run] = std::move(changes);
    nextGain_[run] = 0;
}

// Moves the run's cursor forward, so frames must be asked for in rising order. With changes to
// 10000 at frame 1 and 5000 at frame 50, frame 49 gets 10000 and frame 50 gets 5000. Of several
// changes due by one frame the last wins, and with none due the previous frame's gain stands.
std::uint32_t CompareBuilder::GainAt(std::size_t run, std::size_t frame) {
    std::uint32_t gain = previousGain_[run];
    while (nextGain_[run] < gains_[run].size() && gains_[run][nextGain_[run]].frame <= frame) {
        gain = gains_[run][nextGain_[run]++].gain;
    }
    return gain;
}

// Credits a stretch of time to the levels in force during it. Clipped time is counted only within
// felt time, so it can never exceed it.
void CompareBuilder::Hold(std::size_t run, const FrameRecord& levels, std::uint32_t gain,
                          double seconds) {
    for (int e = 0; e < kEffectCount; ++e) {
        // An effect that plays with magnitude 0 gives no force, so it does not count as felt.
        if (!levels.Plays(e) || levels.magnitude[e] == 0) {
            continue;
        }
        EffectChange& change = changes_[run][static_cast<std::size_t>(e)];
        change.secondsFelt += seconds;
        if (Clips(FeltShare(levels.magnitude[e], gain))) {
            change.secondsClipped += seconds;
        }
    }
}

void CompareBuilder::Add(const TraceRow& a, const TraceRow& b) {
    const double time = a.values.time;
    // A frame's levels last until the next frame, so their time is known only now: with frames at
    // 1.00 s and 1.01 s, the second call credits 0.01 s to the first frame's levels. This must run
    // before previous_, previousGain_ and duration_ are overwritten below. The last frame's levels
    // add to the peak but to no time.
    if (frames_ > 0) {
        for (std::size_t run = 0; run < kRuns; ++run) {
            Hold(run, previous_[run], previousGain_[run], time - duration_);
        }
    }
    const TraceRow* rows[kRuns] = {&a, &b};
    double values[kFlightValueSeries + kDrawnValueCount];
    for (std::size_t run = 0; run < kRuns; ++run) {
        const FrameRecord& levels = rows[run]->levels;
        // Read before previousGain_ is set below, since GainAt starts from the value of the frame
        // before.
        const std::uint32_t gain = GainAt(run, rows[run]->frame);
        for (int e = 0; e < kEffectCount; ++e) {
            // A magnitude recorded for an effect that is not playing is taken as 0, in the chart
            // and in the peak.
            const double felt = FeltShare(levels.Plays(e) ? levels.magnitude[e] : 0, gain);
            values[run * kEffectCount + e] = felt;
            EffectChange& change = changes_[run][static_cast<std::size_t>(e)];
            // The peak ignores direction, so a force of -60 outranks one of 40.
            change.peak = std::max(change.peak, std::fabs(felt));
        }
        previous_[run] = levels;
        previousGain_[run] = gain;
    }
    for (std::size_t v = 0; v < kDrawnValueCount; ++v) {
        values[kFlightValueSeries + v] = BindingOf(kDrawnValues[v]).frame.Number(a.values);
    }
    // Emptied for each frame, so that the moment passed to the samples reflects this frame's
    // events alone.
    found_.clear();
    detector_.Next(a.values, a.frame, found_);
    for (const MarkedEvent& event : found_) {
        events_.push_back({time, event.label});
    }
    samples_.Add(a.frame, time, values, ChartMomentOf(found_));
    ++frames_;
    // Serves both as the start of the next stretch to credit and as the flight length the shares
    // are divided by.
    duration_ = time;
}

ChartPage CompareBuilder::Chart() const {
    ChartPage page;
    for (std::size_t run = 0; run < kRuns; ++run) {
        page.runs.push_back({kTags[run], names_[run]});
    }
    // Each effect gets one lane with two lines: effect 3 draws series 3 for run A and series
    // kEffectCount + 3 for run B.
    for (int e = 0; e < kEffectCount; ++e) {
        page.lanes.push_back(
            {kEffectRoster[e].name,
             kEffectRoster[e].name,
             " %",
             kEffectColours[e].colour,
             {static_cast<std::size_t>(e), kEffectCount + static_cast<std::size_t>(e)},
             1,
             2,
             true,
             false,
             {}});
    }
    // These lanes point past both runs' effects, in the order of kDrawnValues, just as Add stores
    // them.
    for (std::size_t v = 0; v < kDrawnValueCount; ++v) {
        page.lanes.push_back(FlightValueChartLane(kDrawnValues[v], kFlightValueSeries + v));
    }
    for (const auto& event : events_) {
        page.events.push_back({event.first, event.second});
    }
    return page;
}

void CompareBuilder::ChangesTable(std::string& out) const {
    out += "<h2>What changed, effect by effect</h2>\n<div class=\"scroll\"><table id=\"changes\">\n"
           "<tr><th>effect</th><th>felt A</th><th>felt B</th><th>felt change</th><th>peak "
           "A</th><th>peak B</th><th>peak change</th><th>clipped A</th><th>clipped B</th></tr>\n";
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectChange& a = Change(0, e);
        const EffectChange& b = Change(1, e);
        // Compares the full figures, not the rounded text, so peaks of 50.00 and 50.02 mark the
        // row although the cell reads "same".
        const bool changed = a.secondsFelt != b.secondsFelt || a.peak != b.peak ||
                             a.secondsClipped != b.secondsClipped;
        out += std::string(changed ? "<tr class=\"changed\">" : "<tr>") + "<td>" +
               kEffectRoster[e].name + "</td>";
        // The cells must follow the order of the header row above, after the effect's name.
        for (const std::string& cell :
             {Share(a.secondsFelt, duration_), Share(b.secondsFelt, duration_),
              Difference(a.secondsFelt, b.secondsFelt, duration_), Peak(a.peak), Peak(b.peak),
              Points(b.peak - a.peak), Share(a.secondsClipped, duration_),
              Share(b.secondsClipped, duration_)}) {
            out += "<td class=\"n\">" + cell + "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table></div>\n<p class=\"meta\">Felt: the share of the flight the effect played "
           "with a force other than 0. Peak: its largest force either way, as a share of full "
           "force after the gain. Clipped: the share of the flight it asked for more than full "
           "force after the gain, which "
           "the device cuts to full force. A change is B against A, in points: of the "
           "flight for the felt share, of full force for the peak.</p>\n";
}

std::string CompareBuilder::Html(const std::string& note) const {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<title>Haptiwing comparison</title>\n";
    out += kStyle;
    out += ChartHead();
    out += "</head>\n<body>\n<h1>Two runs of one flight</h1>\n";
    // Run names, gain texts and the note go through Escape, so a character such as < in them shows
    // as text and does not break the markup.
    out += "<p class=\"meta\">" + std::to_string(frames_) + " frames, " + Fixed(duration_, 1) +
           " s &middot; <strong>A</strong> " + Escape(names_[0]) + " &middot; <strong>B</strong> " +
           Escape(names_[1]) + "</p>\n";
    out += "<p class=\"meta\">Each effect as felt: its magnitude in trace.csv while it plays, "
           "as a share of full force after the device gain that run's plug-in set "
           "(events.csv): <strong>A</strong> " +
           Escape(GainText(gains_[0])) + ", <strong>B</strong> " + Escape(GainText(gains_[1])) +
           ".</p>\n";
    // An empty note leaves out the whole paragraph.
    if (!note.empty()) {
        out += "<p class=\"meta\">" + Escape(note) + "</p>\n";
    }
    ChangesTable(out);
    out += "<h2>Both runs over time</h2>\n";
    // The lanes from Chart refer to series by number, so they are passed with the samples those
    // numbers index.
    out += ChartSection(Chart(), samples_);
    out += "</body>\n</html>\n";
    return out;
}

// The same figures as the page's table, without the change columns, in fixed widths for plain
// text.
std::string CompareBuilder::TableText() const {
    const auto row = [](std::string name, const std::vector<std::string>& cells) {
        // Names fill 13 characters, and a longer one still gets one space after it.
        name.resize(std::max<std::size_t>(name.size() + 1, 13), ' ');
        for (const std::string& cell : cells) {
            // Cells align right in 10 characters: "25.0 %" has 6 and gets 4 spaces before it. One
            // of 10 or more gets a single space, which also keeps the subtraction from going below
            // zero.
            name += cell.size() >= 10 ? " " + cell : std::string(10 - cell.size(), ' ') + cell;
        }
        return name + "\n";
    };
    std::string out =
        row("effect", {"felt A", "felt B", "peak A", "peak B", "clipped A", "clipped B"});
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectChange& a = Change(0, e);
        const EffectChange& b = Change(1, e);
        out += row(kEffectRoster[e].name,
                   {Share(a.secondsFelt, duration_), Share(b.secondsFelt, duration_), Peak(a.peak),
                    Peak(b.peak), Share(a.secondsClipped, duration_),
                    Share(b.secondsClipped, duration_)});
    }
    return out;
}

} // namespace hsim
