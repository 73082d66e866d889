/*
 * Turns the columns of a plot into SVG text for one lane of force. EffectLane and AxisLane
 * describe two sources in the same ForceLane record, mostly by series numbers into area.columns,
 * and DrawForceLane then draws either kind without knowing which it has. Whether a lane reaches
 * below 0 is not stored but read from the columns by Signed. ForceLaneHeight and DrawForceLane
 * both ask it, so the space a lane is given and the space it fills agree as long as both get the
 * same area and lane.
 */
#include "output/effect_lanes.h"

#include "output/effect_colours.h"
#include "output/felt_force.h"
#include "output/html_text.h"
#include "output/plot_paths.h"
#include "output/replay_findings.h"
#include "output/report_builder.h"

#include <algorithm>

namespace hsim {

namespace {

// Where a lane's heights fall: 100 % at the top, 0 at `zero`, -100 % at the
// bottom of a signed lane.
struct LaneHeights {
    double top;
    double zero;
    double bottom;
    // The height of 100 %, so a signed lane is two units high from top to bottom.
    double unit;
    bool signedLane;
    // SVG heights grow downwards, hence the minus. With zero at 140 and a unit of 40, a share of
    // 50 falls at 120, and one of 130 is held to 100 and falls at 100, the top edge, so that no
    // trace runs into the next lane.
    double Y(double share) const { return zero - std::clamp(share, -100.0, 100.0) / 100.0 * unit; }
};

// A lane without a held level passes kNoSeries, which is no index and must be turned away before
// the columns are read.
bool SignedSeries(const PlotArea& area, std::size_t series) {
    if (series == kNoSeries) {
        return false;
    }
    // One column that dips below 0 is enough, and columns without data are passed over since their
    // range means nothing.
    for (std::size_t c = 0; c < area.columns.Count(); ++c) {
        const ColumnGrid::Range r = area.columns.At(series, c);
        if (r.any && r.low < 0) {
            return true;
        }
    }
    return false;
}

// Both series count: a held level below 0 needs the lower half even when the felt force never goes
// there.
bool Signed(const PlotArea& area, const ForceLane& lane) {
    return SignedSeries(area, lane.felt) || SignedSeries(area, lane.held);
}

// The lane, its half and zero lines, its name and its scale.
void LaneFrame(std::string& out, const PlotArea& area, const ForceLane& force,
               const LaneHeights& lane) {
    const Layout& layout = area.layout;
    out += "<rect class=\"lane\" x=\"" + Num(layout.left) + "\" y=\"" + Num(lane.top) +
           "\" width=\"" + Num(layout.PlotWidth()) + "\" height=\"" + Num(lane.bottom - lane.top) +
           "\"/>\n";
    // Only the upper half gets a half line; a signed lane has its zero line as well, where an
    // unsigned one ends at its bottom edge.
    out += area.Across("half", lane.Y(50));
    if (lane.signedLane) {
        out += area.Across("zero", lane.zero);
    }
    out += "<text class=\"lane-name\" x=\"" + Num(layout.left - 6) + "\" y=\"" +
           Num(lane.top + layout.laneUnit / 2 + 4) + "\">" + Escape(force.name) + "</text>\n";
    // One scale for every lane: said on the first, and where a lane goes below 0.
    if (force.statesScale || lane.signedLane) {
        // Text stands on its baseline, so the label is lowered by about its own height to lie
        // inside the lane's top edge.
        out += area.ScaleText(lane.top + layout.font - 2, "100 %");
        // In a signed lane the 0 is lowered to sit across the zero line; in an unsigned one it
        // stands on the bottom edge.
        out += area.ScaleText(lane.zero + (lane.signedLane ? layout.font / 2 - 1 : 0), "0");
    }
    if (lane.signedLane) {
        out += area.ScaleText(lane.bottom, "-100 %");
    }
}

// The level held (dashed) and the force felt (filled).
void LaneTraces(std::string& out, const PlotArea& area, const ForceLane& force,
                const LaneHeights& lane) {
    // HighestPath and AreaPath take heights through this, so both traces share the clamping in
    // LaneHeights::Y.
    const auto y = [&](double share) { return lane.Y(share); };
    const std::string held = force.held == kNoSeries
                                 ? std::string()
                                 : HighestPath(area.columns, area.Right(), force.held, y);
    if (!held.empty()) {
        out += "<path class=\"held\" stroke=\"" + std::string(force.colour) + "\" d=\"" + held +
               "\"/>\n";
    }
    // Written after the held path, as SVG paints in document order and the felt force is to lie on
    // top.
    const std::string felt = AreaPath(area.columns, area.Right(), force.felt, lane.zero, y);
    if (!felt.empty()) {
        out += "<path class=\"felt\" fill=\"" + std::string(force.colour) + "\" stroke=\"" +
               force.colour + "\" d=\"" + felt + "\"/>\n";
    }
}

// Where a series passes full force, a red bar on the lane's edge that it
// passes: the device gives no more, so the hand feels it cut there.
std::string ClipMarks(const PlotArea& area, const ForceLane& force, const LaneHeights& lane) {
    const Columns& columns = area.columns;
    std::string path;
    // The two edges are scanned apart, because one column can hold both a high past 100 % and a
    // low past -100 %.
    for (const bool above : {true, false}) {
        std::size_t first = 0;
        bool open = false;
        // Runs one step beyond the last column, where nothing clips, so that a run still open at
        // the right end is closed and drawn.
        for (std::size_t c = 0; c <= columns.Count(); ++c) {
            bool clips = false;
            if (c < columns.Count()) {
                const ColumnGrid::Range r = columns.At(force.felt, c);
                // Clips is true on either side, so the sign picks the edge. A column from -130 to
                // -120 has a high that Clips, yet it belongs to the lower edge alone.
                clips = r.any && (above ? Clips(r.high) && r.high > 0 : Clips(r.low) && r.low < 0);
            }
            if (clips && !open) {
                open = true;
                first = c;
            } else if (!clips && open) {
                open = false;
                // Three columns wide at least, as a short pulse is drawn.
                const double x0 = columns.ColumnX(first > 0 ? first - 1 : 0);
                // Here c is the first column after the run. If only column 7 clips, first is 7 and
                // c is 8, and the bar goes from ColumnX(6) to ColumnX(9). A run at the end of the
                // plot would pass its right side, hence the limit.
                const double x1 = std::min(columns.ColumnX(c + 1), area.Right());
                path += "M" + Num(x0) + " " + Num(above ? lane.top + 1 : lane.bottom - 1) + " H" +
                        Num(x1);
            }
        }
    }
    // With nothing clipped no element is written. The title goes in without Escape, so clipTitle
    // must hold no markup characters.
    return path.empty() ? path
                        : "<path class=\"clip\" d=\"" + path + "\"><title>" + force.clipTitle +
                              "</title></path>\n";
}

constexpr const char* kClipped = "past full force: clipped";

} // namespace

// The index e serves the roster, the colours and the series alike, so all must keep the same order
// of effects; the fields are filled by position and must follow the order in ForceLane.
ForceLane EffectLane(const PlotArea& area, int e) {
    // createResult starts at 0, which reads as success, so it means nothing until createTried is
    // set.
    const EffectTally& tally = area.report.Effect(e);
    // An effect the device has no object for holds nothing.
    const bool holds = tally.createTried && tally.createResult >= 0;
    // An effect with a reason for not being felt is drawn in grey instead of its own colour.
    const bool felt = NotFeltReason(area.report, e).empty();
    return {kEffectRoster[e].name,
            kEffectRoster[e].name,
            std::string(kEffectRoster[e].name) + ": " + kEffectRoster[e].feel,
            ReportBuilder::kFeltSeries + static_cast<std::size_t>(e),
            holds ? ReportBuilder::kHeldSeries + static_cast<std::size_t>(e) : kNoSeries,
            e == 0,
            felt ? kEffectColours[e].colour : "#9a9a9a",
            EffectBrief(area.report, e),
            kClipped};
}

// Needs no PlotArea, as nothing here depends on the flight. The note stays empty and there is no
// held series, so DrawForceLane leaves both out.
ForceLane AxisLane(AxisView view) {
    const bool conditions = IsConditionsView(view);
    return {AxisViewId(view),
            AxisViewName(view),
            std::string(AxisViewName(view)) +
                (conditions ? ": the springs, dampers and inertia together, as the most force "
                              "with which they resist the hand"
                            : ": the pushes, rumbles and jolts together, as the hand feels them"),
            ReportBuilder::kAxisSeries + static_cast<std::size_t>(view),
            kNoSeries,
            false,
            conditions ? "#3b7d3b" : "#444444",
            std::string(),
            conditions ? "past full force, should all three resist at their most at once"
                       : kClipped};
}

// With a unit of 40 this gives 40, or 80 for a lane that goes below 0.
double ForceLaneHeight(const PlotArea& area, const ForceLane& lane) {
    return area.layout.laneUnit * (Signed(area, lane) ? 2 : 1);
}

// The lane grows downwards from top, and the next one should start ForceLaneHeight further down.
void DrawForceLane(std::string& out, const PlotArea& area, const ForceLane& force, double top) {
    const bool signedLane = Signed(area, force);
    const double zero = top + area.layout.laneUnit;
    // With top at 100 and a unit of 40, zero is at 140, and the bottom at 180 when signed or at
    // 140 when not.
    const LaneHeights lane{top, zero, signedLane ? zero + area.layout.laneUnit : zero,
                           area.layout.laneUnit, signedLane};
    out += "<g class=\"series\" data-series=\"" + force.id + "\">\n";
    // A title as the group's first child is the hover text of the whole lane, except over a clip
    // bar, which has its own.
    out += "<title>" + Escape(force.title) + "</title>\n";
    LaneFrame(out, area, force, lane);
    LaneTraces(out, area, force, lane);
    // Comes after the traces, so that the filled area does not cover the red bars.
    out += ClipMarks(area, force, lane);
    if (!force.note.empty()) {
        out += "<text class=\"lane-note\" x=\"" + Num(area.layout.left + 6) + "\" y=\"" +
               Num(top + area.layout.laneUnit / 2 + 4) + "\">" + Escape(force.note) + "</text>\n";
    }
    out += "</g>\n";
}

} // namespace hsim
