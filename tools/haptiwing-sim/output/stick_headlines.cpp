/*
 * Turns the verdicts that StickAnswers draws from the device's answers into sentences for the
 * reader. StickFindings asks for them in order, loss, then full memory, then the single axis under
 * Wine, and appends a finding for each that holds. The two predicates put the same questions to
 * the same report, so they agree with the findings shown.
 */
#include "output/stick_headlines.h"

#include "output/wine_one_axis.h"
#include "shared/result_names.h"

#include <string>

namespace hsim {

// An empty Full also has atStart false, so full must be tested too, or a healthy stick would count
// as refusing creations.
bool FullMemoryRefusedCreations(const ReportBuilder& report) {
    const StickAnswers::Full full = report.Answers().MemoryFull();
    return full.full && !full.atStart;
}

bool StickLostOrFull(const ReportBuilder& report) {
    return report.Answers().Lost() || report.Answers().MemoryFull().full;
}

namespace {

Finding LostFinding(const StickAnswers& answers) {
    // LostAnswer is 0 when no call failed outright and there were only skipped downloads, so there
    // is no result code to name.
    const std::string last =
        answers.LostAnswer() != 0
            ? "the first refused was answered " + ResultNameOrHex(answers.LostAnswer())
            : std::string("each change was answered DI_DOWNLOADSKIPPED");
    return {"The stick stopped answering at " + MinutesSeconds(answers.LostAt()) + " (unplugged?);",
            "forces after that were not felt, and the plug-in does not reopen it within a load "
            "(no call reached it from then on; " +
                last + ").",
            true};
}

Finding FullFinding(const StickAnswers::Full& full) {
    std::string refused;
    for (const int e : full.refused) {
        // Each refused index picks its name from the roster; the comma goes before every name but
        // the first.
        refused += std::string(refused.empty() ? "" : ", ") + kEffectRoster[e].name;
    }
    return {
        "The stick accepted " + std::to_string(full.accepted) + " effects and refused the rest:",
        "its effect memory is probably full (the plug-in needs " + std::to_string(kEffectCount) +
            "; under Wine's evdev backend, " + std::to_string(kEffectCount + 1) + "). " +
            (full.atStart ? "Created, but refused at every start" : "Refused at creation") + " (" +
            ResultNameOrHex(full.answer) + "): " + refused + ".",
        true};
}

} // namespace

void StickFindings(const ReportBuilder& report, std::vector<Finding>& findings) {
    const StickAnswers& answers = report.Answers();
    if (answers.Lost()) {
        findings.push_back(LostFinding(answers));
    }
    // MemoryFull counts only answers from before a loss, so one flight can yield both findings.
    const StickAnswers::Full full = answers.MemoryFull();
    if (full.full) {
        findings.push_back(FullFinding(full));
    }
    if (OneAxisUnderWine(report)) {
        findings.push_back(
            {"The stick has only one actuated axis (X):", WineOneAxisFinding(report), false});
    }
}

} // namespace hsim
