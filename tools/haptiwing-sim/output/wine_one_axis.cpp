#include "output/wine_one_axis.h"

namespace hsim {

namespace {

bool IsCondition(int effect) {
    const auto kind = kEffectRoster[effect].kind;
    return kind == JOYEFF_SPRING || kind == JOYEFF_DAMPER || kind == JOYEFF_INERTIA;
}

bool IsAlongY(int effect) {
    return StickAxisOf(kEffectRoster[effect]) == 'Y';
}

} // namespace

WineBackend GuessedWineBackend(const ReportBuilder& report) {
    switch (report.Answers().Pauses()) {
    case StickAnswers::PauseAnswer::Accepted:
        return WineBackend::Sdl;
    case StickAnswers::PauseAnswer::RefusedAsLost:
        return WineBackend::Evdev;
    default:
        return WineBackend::Unknown;
    }
}

bool OneAxisUnderWine(const ReportBuilder& report) {
    return report.OneActuatedAxis() && report.Heading().wine;
}

std::string WineOneAxisFinding(const ReportBuilder& report) {
    switch (GuessedWineBackend(report)) {
    case WineBackend::Evdev:
        return "on Wine's evdev backend the effects along Y are felt on X instead (Wine folds "
               "the Y springs, dampers and inertia into the X axis's, and sends the pitch push "
               "and the touchdown jolt along X).";
    case WineBackend::Sdl:
        return "on Wine's SDL backend the Y springs, dampers and inertia are felt on X (Wine "
               "folds them into the X axis's) and the pitch push mostly on X (sent at 295 "
               "degrees); the touchdown jolt stays on Y, where nothing pushes.";
    default:
        return "under Wine the Y springs, dampers and inertia are felt on X (Wine folds them "
               "into the X axis's) and the pitch push too (along X on Wine's evdev backend, at "
               "295 degrees, mostly on X, on SDL); the touchdown jolt goes along X on evdev and "
               "stays on Y, where nothing pushes, on SDL (the flight had no pause to tell the "
               "backends apart).";
    }
}

std::string WineFeltOnX(const ReportBuilder& report, int effect) {
    if (!OneAxisUnderWine(report) || !IsAlongY(effect)) {
        return std::string();
    }
    if (IsCondition(effect)) {
        return "felt on X: Wine folds the Y conditions into the X axis's";
    }
    const WineBackend backend = GuessedWineBackend(report);
    const bool pitchPush = kEffectRoster[effect].kind == JOYEFF_CONSTANTFORCE;
    if (backend == WineBackend::Evdev) {
        return "felt on X: Wine's evdev backend sends it along X";
    }
    if (!pitchPush) {
        return std::string(); // the touchdown jolt, which SDL keeps on Y
    }
    if (backend == WineBackend::Sdl) {
        return "felt mostly on X: Wine's SDL backend sends it at 295 degrees";
    }
    return "felt on X: Wine's evdev backend sends it along X, its SDL backend at 295 degrees";
}

std::string WineNotFelt(const ReportBuilder& report, int effect) {
    if (!OneAxisUnderWine(report) || !IsAlongY(effect) || !WineFeltOnX(report, effect).empty()) {
        return std::string();
    }
    if (GuessedWineBackend(report) == WineBackend::Sdl) {
        return "pushes along Y, but the stick has only one actuated axis (X), and Wine's SDL "
               "backend keeps it on Y";
    }
    return "pushes along Y, but the stick has only one actuated axis (X), unless Wine's evdev "
           "backend flew it (that one sends it along X)";
}

} // namespace hsim
