#include "output/effect_lanes.h"

#include "output/html_text.h"
#include "output/plot_paths.h"
#include "output/replay_findings.h"
#include "output/report_builder.h"
#include "shared/result_names.h"

#include <algorithm>

namespace hsim {

namespace {

struct EffectColour {
    EffectId id;
    const char* colour;
};
constexpr EffectColour kEffectColours[] = {
    {EffectId::Taxi, "#8c564b"},      {EffectId::TouchDown, "#d62728"},
    {EffectId::GearMove, "#ff7f0e"},  {EffectId::XDamper, "#1f77b4"},
    {EffectId::YDamper, "#1f77b4"},   {EffectId::XInertia, "#5e60ce"},
    {EffectId::YInertia, "#5e60ce"},  {EffectId::XSpring, "#2ca02c"},
    {EffectId::YSpring, "#2ca02c"},   {EffectId::GearLock, "#e377c2"},
    {EffectId::RollAccel, "#9467bd"}, {EffectId::PitchAccel, "#17becf"},
    {EffectId::Buff, "#bcbd22"},
};
static_assert(OneEntryPerEffect(kEffectColours), "one colour per effect, at its id");

// Where a lane's heights fall: 100 % at the top, 0 at `zero`, -100 % at the
// bottom of a signed lane.
struct LaneHeights {
    double top;
    double zero;
    double bottom;
    double unit;
    bool signedLane;
    double Y(double share) const { return zero - std::clamp(share, -100.0, 100.0) / 100.0 * unit; }
};

bool Signed(const PlotArea& area, int effect) {
    for (std::size_t series :
         {ReportBuilder::kFeltSeries + effect, ReportBuilder::kHeldSeries + effect}) {
        for (std::size_t c = 0; c < area.columns.Count(); ++c) {
            const ColumnGrid::Range r = area.columns.At(series, c);
            if (r.any && r.low < 0) {
                return true;
            }
        }
    }
    return false;
}

// The lane, its half and zero lines, its name and its scale.
void LaneFrame(std::string& out, const PlotArea& area, int e, const LaneHeights& lane) {
    const Layout& layout = area.layout;
    out += "<rect class=\"lane\" x=\"" + Num(layout.left) + "\" y=\"" + Num(lane.top) +
           "\" width=\"" + Num(layout.PlotWidth()) + "\" height=\"" + Num(lane.bottom - lane.top) +
           "\"/>\n";
    out += area.Across("half", lane.Y(50));
    if (lane.signedLane) {
        out += area.Across("zero", lane.zero);
    }
    out += "<text class=\"lane-name\" x=\"" + Num(layout.left - 6) + "\" y=\"" +
           Num(lane.top + layout.laneUnit / 2 + 4) + "\">" + kEffectRoster[e].name + "</text>\n";
    // One scale for every lane: said on the first, and where a lane goes below 0.
    if (e == 0 || lane.signedLane) {
        out += area.ScaleText(lane.top + layout.font - 2, "100 %");
        out += area.ScaleText(lane.zero + (lane.signedLane ? layout.font / 2 - 1 : 0), "0");
    }
    if (lane.signedLane) {
        out += area.ScaleText(lane.bottom, "-100 %");
    }
}

// The level held (dashed) and the force felt (filled).
void LaneTraces(std::string& out, const PlotArea& area, int e, const LaneHeights& lane,
                const char* colour) {
    const auto y = [&](double share) { return lane.Y(share); };
    // An effect the device has no object for holds nothing.
    const EffectTally& tally = area.report.Effect(e);
    const bool holds = tally.createTried && tally.createResult >= 0;
    const std::string held =
        !holds ? std::string()
               : HighestPath(area.columns, area.Right(), ReportBuilder::kHeldSeries + e, y);
    if (!held.empty()) {
        out += "<path class=\"held\" stroke=\"" + std::string(colour) + "\" d=\"" + held + "\"/>\n";
    }
    const std::string felt =
        AreaPath(area.columns, area.Right(), ReportBuilder::kFeltSeries + e, lane.zero, y);
    if (!felt.empty()) {
        out += "<path class=\"felt\" fill=\"" + std::string(colour) + "\" stroke=\"" + colour +
               "\" d=\"" + felt + "\"/>\n";
    }
}

// The few words a lane has room for; the table says it in full.
std::string LaneNote(const ReportBuilder& report, int e) {
    const EffectTally& tally = report.Effect(e);
    if (tally.everPlayed) {
        return NotFeltReason(report, e).empty() ? std::string() : "not felt: one actuated axis";
    }
    if (!report.JoystickFound()) {
        return "never played: no joystick";
    }
    if (tally.createTried && tally.createResult < 0) {
        return "refused by the device: " + ResultNameOrHex(tally.createResult);
    }
    return "never played";
}

} // namespace

double EffectLaneHeight(const PlotArea& area, int effect) {
    return area.layout.laneUnit * (Signed(area, effect) ? 2 : 1);
}

void DrawEffectLane(std::string& out, const PlotArea& area, int e, double top) {
    const bool signedLane = Signed(area, e);
    const double zero = top + area.layout.laneUnit;
    const LaneHeights lane{top, zero, signedLane ? zero + area.layout.laneUnit : zero,
                           area.layout.laneUnit, signedLane};
    const std::string notFelt = NotFeltReason(area.report, e);
    const char* colour = notFelt.empty() ? kEffectColours[e].colour : "#9a9a9a";

    out += "<g class=\"series\" data-series=\"" + std::string(kEffectRoster[e].name) + "\">\n";
    out += "<title>" + Escape(std::string(kEffectRoster[e].name) + ": " + kEffectRoster[e].feel) +
           "</title>\n";
    LaneFrame(out, area, e, lane);
    LaneTraces(out, area, e, lane, colour);
    const std::string note = LaneNote(area.report, e);
    if (!note.empty()) {
        out += "<text class=\"lane-note\" x=\"" + Num(area.layout.left + 6) + "\" y=\"" +
               Num(top + area.layout.laneUnit / 2 + 4) + "\">" + Escape(note) + "</text>\n";
    }
    out += "</g>\n";
}

} // namespace hsim
