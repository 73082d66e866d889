/*
 * Draws the report's plots as SVG text, with a PlotWriter for each plot. BeginLanes places the
 * phase names and returns where the lanes start, Effects or Values stacks the lanes downwards from
 * there, and Finish adds the bands, event lines, time axis and event names before Svg wraps the
 * whole. A running y links these steps, so each lane has to advance it by the height it really
 * takes. The phase names wait in phaseNames_ until Finish, and dropped_ gathers the names left out
 * both above and below the lanes.
 */
#include "output/report_plots.h"

#include "output/effect_lanes.h"
#include "output/html_text.h"
#include "output/plot_labels.h"
#include "output/report_builder.h"
#include "output/time_ticks.h"
#include "output/value_lanes.h"

#include <algorithm>

namespace hsim {

namespace {

// PhaseBands alternates these by phase index, so that neighbouring phases stay distinguishable.
const char* const kPhaseShades[] = {"#f3f5f9", "#e6eaf1"};

class PlotWriter {
public:
    PlotWriter(const ReportBuilder& report, const Layout& layout)
        : layout_(layout), columns_(report, layout), area_{report, layout, columns_} {}

    std::string Effects() {
        std::string body;
        // This has to come before any lane is drawn: it yields the first y and fills phaseNames_,
        // which Finish later inserts.
        double y = BeginLanes();
        const double lanesTop = y;
        for (int e = 0; e < kEffectCount; ++e) {
            const ForceLane lane = EffectLane(area_, e);
            DrawForceLane(body, area_, lane, y);
            y += ForceLaneHeight(area_, lane) + layout_.laneGap;
        }
        // The last effect has already added one gap, so the axis lanes start three gaps below it.
        y += layout_.laneGap * 2; // the sums apart from the effects
        for (std::size_t v = 0; v < kAxisViewCount; ++v) {
            const ForceLane lane = AxisLane(static_cast<AxisView>(v));
            DrawForceLane(body, area_, lane, y);
            y += ForceLaneHeight(area_, lane) + layout_.laneGap;
        }
        return Finish(body, lanesTop, y, "what each effect made the stick feel over time");
    }

    // Phase and event names the plots drawn so far had no room for.
    int DroppedLabels() const { return dropped_; }

    std::string Values() {
        std::string body;
        double y = BeginLanes();
        const double lanesTop = y;
        for (std::size_t v = 0; v < ReportBuilder::kValueSeriesCount; ++v) {
            DrawValueLane(body, area_, v, y);
            y += layout_.valueLane + layout_.laneGap;
        }
        return Finish(body, lanesTop, y, "the flight values over time");
    }

private:
    double RowStep() const { return layout_.font + 4; }

    // The phase names above the lanes; returns where the lanes begin.
    double BeginLanes() {
        std::vector<Label> labels;
        for (const TimedPhase& phase : area_.report.Phases()) {
            labels.push_back({columns_.X(phase.start), phase.name});
        }
        // The first row lies one row step down. With a font of 12 the step is 16, so one row of
        // names puts the lanes at 16 + 16 = 32 and two rows put them at 48. Without phases one row
        // is still reserved.
        const double firstRow = layout_.font + 4;
        std::string names;
        const PlacedLabels placed = DrawLabelRows(names, layout_, labels, layout_.phaseRows,
                                                  firstRow, RowStep(), "phase-name", true);
        dropped_ += placed.dropped;
        phaseNames_ = names;
        return firstRow + std::max(placed.rows, 1) * RowStep();
    }

    void PhaseBands(std::string& out, double top, double bottom) const {
        const std::vector<TimedPhase>& phases = area_.report.Phases();
        // A phase lasts until the next one starts, and the last runs to the right edge of the
        // plot. The minimum width of 0.1 keeps the rectangle valid when two phases start at the
        // same x.
        for (std::size_t p = 0; p < phases.size(); ++p) {
            const double x0 = columns_.X(phases[p].start);
            const double x1 =
                p + 1 < phases.size() ? columns_.X(phases[p + 1].start) : area_.Right();
            out += "<rect class=\"phase\" x=\"" + Num(x0) + "\" y=\"" + Num(top) + "\" width=\"" +
                   Num(std::max(x1 - x0, 0.1)) + "\" height=\"" + Num(bottom - top) + "\" fill=\"" +
                   kPhaseShades[p % 2] + "\"><title>" + Escape(phases[p].name) +
                   "</title></rect>\n";
        }
    }

    void PauseBands(std::string& out, double top, double bottom) const {
        bool open = false;
        double start = 0;
        // The loop runs one step past the last column so that a pause lasting to the end is closed
        // too. With 10 columns and columns 7 to 9 paused, the band opens at 7 and is written at c
        // = 10, reaching from ColumnX(7) to ColumnX(10). The count test in front keeps At from
        // being asked for column 10.
        for (std::size_t c = 0; c <= columns_.Count(); ++c) {
            const bool paused =
                c < columns_.Count() && columns_.At(ReportBuilder::kPausedSeries, c).high > 0.5f;
            if (paused && !open) {
                open = true;
                start = columns_.ColumnX(c);
            } else if (!paused && open) {
                open = false;
                out += "<rect class=\"paused\" x=\"" + Num(start) + "\" y=\"" + Num(top) +
                       "\" width=\"" + Num(std::max(columns_.ColumnX(c) - start, 0.5)) +
                       "\" height=\"" + Num(bottom - top) +
                       "\"><title>device paused</title></rect>\n";
            }
        }
    }

    // The time axis at `axis` with its marks and title; returns where the
    // event names begin.
    double TimeAxis(std::string& out, double axis) const {
        // Room for a label and a gap between labels; five marks at least.
        const auto maxTicks = std::max<std::size_t>(
            5, static_cast<std::size_t>(layout_.PlotWidth() / (layout_.font * 5.5)));
        // The limit allows 5.5 font sizes per mark: at font 12, a plot 660 wide gets 660 / 66 = 10
        // marks, while one 200 wide would get 3 and is raised to 5.
        const TimeTicks ticks = ChooseTimeTicks(area_.report.Duration(), maxTicks);
        out += area_.Across("axis", axis);
        for (std::size_t i = 0; i < ticks.times.size(); ++i) {
            const double x = columns_.X(ticks.times[i]);
            out += "<line class=\"axis\" x1=\"" + Num(x) + "\" y1=\"" + Num(axis) + "\" x2=\"" +
                   Num(x) + "\" y2=\"" + Num(axis + 4) + "\"/>\n";
            out += "<text class=\"tick\" x=\"" + Num(x) + "\" y=\"" + Num(axis + 6 + layout_.font) +
                   "\">" + Escape(ticks.labels[i]) + "</text>\n";
        }
        const double titleY = axis + 10 + 2 * layout_.font;
        out += "<text class=\"axis-title\" x=\"" + Num(layout_.left + layout_.PlotWidth() / 2) +
               "\" y=\"" + Num(titleY) + "\">" + Escape(ticks.title) + "</text>\n";
        return titleY + layout_.font + 8;
    }

    // The bands, events, axis and event names around the lanes drawn.
    std::string Finish(const std::string& lanes, double top, double bottom,
                       const std::string& title) {
        // SVG paints in document order, so the bands go in first to lie behind the lanes, and the
        // event lines follow the lanes to cross over them.
        std::string inner;
        // The bottom passed in includes the gap after the last lane. Taking that gap off and
        // adding 2 lets the bands overhang the lanes by 2 at both ends, while the event lines run
        // on to the axis.
        PhaseBands(inner, top - 2, bottom - layout_.laneGap + 2);
        PauseBands(inner, top - 2, bottom - layout_.laneGap + 2);
        inner += phaseNames_;
        inner += lanes;
        const std::vector<Label> events = EventLabels(area_.report, columns_);
        for (const Label& event : events) {
            inner += "<line class=\"event\" x1=\"" + Num(event.x) + "\" y1=\"" + Num(top - 2) +
                     "\" x2=\"" + Num(event.x) + "\" y2=\"" + Num(bottom) + "\"><title>" +
                     Escape(event.text) + "</title></line>\n";
        }
        const double eventsY = TimeAxis(inner, bottom);
        const PlacedLabels placed = DrawLabelRows(inner, layout_, events, layout_.eventRows,
                                                  eventsY, RowStep(), "event-name", true);
        // This adds to the count from BeginLanes, so DroppedLabels is complete only once Finish
        // has run.
        dropped_ += placed.dropped;
        const double height = eventsY + std::max(placed.rows, 0) * RowStep() + 4;
        return Svg(inner, height, title);
    }

    std::string Svg(const std::string& inner, double height, const std::string& title) const {
        std::string out = "<svg class=\"plot " + std::string(layout_.name) +
                          "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                          Num(layout_.width) + " " + Num(height) + "\" role=\"img\" aria-label=\"" +
                          Escape(title) + "\">\n";
        out += "<style>text { font-size: " + Num(layout_.font) + "px; }</style>\n";
        out += inner;
        out += "</svg>\n";
        return out;
    }

    // Held by reference, so the layout has to outlive the writer.
    const Layout& layout_;
    // Members are initialised in declaration order and area_ is built from columns_, so this has
    // to stay declared before it.
    Columns columns_;
    PlotArea area_;
    std::string phaseNames_;
    int dropped_ = 0;
};

} // namespace

std::string EffectsPlot(const ReportBuilder& report, const Layout& layout, int* droppedLabels) {
    PlotWriter writer(report, layout);
    // The plot has to be drawn before the count is read, since drawing is what fills it.
    std::string plot = writer.Effects();
    if (droppedLabels != nullptr) {
        *droppedLabels = writer.DroppedLabels();
    }
    return plot;
}

std::string ValuesPlot(const ReportBuilder& report, const Layout& layout) {
    return PlotWriter(report, layout).Values();
}

} // namespace hsim
