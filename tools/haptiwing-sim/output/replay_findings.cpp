#include "output/replay_findings.h"

#include "shared/result_names.h"

namespace hsim {

const char kOneAxisFinding[] = "the stick has only one actuated axis (X)";

std::string NeverPlayedReason(const ReportBuilder& report, int effect) {
    const EffectTally& tally = report.Effect(effect);
    if (!report.JoystickFound()) {
        return "no joystick was found";
    }
    if (!tally.createTried) {
        return "the plug-in never created it on the device";
    }
    if (tally.createResult < 0) {
        return "the device refused to create it (" + ResultNameOrHex(tally.createResult) + ")";
    }
    if (tally.failedStarts > 0 && tally.starts == 0) {
        return "the device refused to start it (" + ResultNameOrHex(tally.lastStartResult) + ")";
    }
    if (tally.starts == 0) {
        return "the flight never called for it";
    }
    return "it was started but never played long enough to be felt";
}

std::string RefusedEffects(const ReportBuilder& report) {
    std::string refused;
    for (int e = 0; e < kEffectCount; ++e) {
        const EffectTally& tally = report.Effect(e);
        if (tally.createTried && tally.createResult < 0) {
            refused += std::string(refused.empty() ? "" : ", ") + kEffectRoster[e].name + " (" +
                       ResultNameOrHex(tally.createResult) + ")";
        }
    }
    return refused;
}

std::string NotFeltReason(const ReportBuilder& report, int effect) {
    if (report.OneActuatedAxis() && StickAxisOf(kEffectRoster[effect]) == 'Y') {
        return std::string("pushes along Y, but ") + kOneAxisFinding;
    }
    return std::string();
}

std::string AircraftLine(const ReportBuilder& report) {
    const std::string name = report.AircraftName();
    const std::string& ini = report.Heading().iniName;
    const AircraftUse& use = report.Aircraft();
    std::string line = "aircraft \"" + name + "\"";
    if (!use.read) {
        line += " (no section read: the plug-in reads it once the joystick has started)";
    } else if (use.found) {
        const std::string& written = report.Heading().iniSection;
        line += ", section [" + (written.empty() ? name : written) + "] of " + ini;
    } else {
        line += ": " + ini + " has no section [" + name +
                "] (or five of its six keys are missing or at their defaults), so the plug-in "
                "used the default values";
    }
    const std::size_t given = report.Heading().aircraft.size();
    if (given > name.size()) {
        line += "; the name given had " + std::to_string(given) + " characters, of which the " +
                "plug-in keeps " + std::to_string(name.size());
    }
    return line;
}

} // namespace hsim
