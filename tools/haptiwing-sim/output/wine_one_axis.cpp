/*
 * Words what becomes of each effect when a stick with one actuated axis flies under Wine. The
 * backend is guessed from the report's pause answers, and each text depends on that guess, on the
 * effect's axis and on its kind. WineNotFelt asks WineFeltOnX first, so an effect gets words from
 * one of them at most.
 */
#include "output/wine_one_axis.h"

#include "device/joy_effect.h"

namespace hsim {

namespace {

// `effect` indexes kEffectRoster unchecked here and in IsAlongY, so it must be a valid place in
// the roster.
bool IsCondition(int effect) {
    return EffectFamilyOf(kEffectRoster[effect].kind) == EffectFamily::Condition;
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
    // Any other answer leaves the backend open, and the texts then have to cover both.
    default:
        return WineBackend::Unknown;
    }
}

bool OneAxisUnderWine(const ReportBuilder& report) {
    return report.OneActuatedAxis() && report.Heading().wine;
}

std::string WineOneAxisFinding(const ReportBuilder& report) {
    // Only the backend is looked at here; whether the stick has one axis and flew under Wine is
    // for OneAxisUnderWine to tell.
    switch (GuessedWineBackend(report)) {
    case WineBackend::Evdev:
        return "on Wine's evdev backend the Y springs, dampers and inertia are felt on X (Wine "
               "folds them into the X axis's); the pitch push and the touchdown jolt keep their "
               "Y direction, where nothing pushes.";
    case WineBackend::Sdl:
        return "on Wine's SDL backend the Y springs, dampers and inertia are felt on X (Wine "
               "folds them into the X axis's), and the pitch push (sent at 295 degrees, mostly "
               "on X) and the touchdown jolt too; the gear-lock knock goes to Y, where nothing "
               "pushes.";
    default:
        return "under Wine the Y springs, dampers and inertia are felt on X (Wine folds them "
               "into the X axis's); Wine's evdev backend keeps the pitch push and the touchdown "
               "jolt on Y, where nothing pushes, its SDL backend sends them to X (the pitch push "
               "at 295 degrees, mostly on X) and the gear-lock knock to Y (the flight had no "
               "pause to tell the backends apart).";
    }
}

std::string WineFeltOnX(const ReportBuilder& report, int effect) {
    if (!OneAxisUnderWine(report) || !IsAlongY(effect)) {
        return std::string();
    }
    // Tested before the backend, as the folding holds for either one.
    if (IsCondition(effect)) {
        return "felt on X: Wine folds the Y conditions into the X axis's";
    }
    // An unknown backend ends here too; WineNotFelt then words the doubt.
    if (GuessedWineBackend(report) != WineBackend::Sdl) {
        return std::string(); // evdev keeps the Y forces on Y
    }
    // DirectInput measures polar directions from the Y axis, so 295 degrees puts about 0.91 of the
    // force on X (the sine) and 0.42 on Y (the cosine).
    if (kEffectRoster[effect].kind == JOYEFF_CONSTANTFORCE) {
        return "felt mostly on X: Wine's SDL backend sends it at 295 degrees";
    }
    return "felt on X: Wine's SDL backend sends it along X";
}

std::string WineNotFelt(const ReportBuilder& report, int effect) {
    if (!OneAxisUnderWine(report) || !WineFeltOnX(report, effect).empty()) {
        return std::string();
    }
    const WineBackend backend = GuessedWineBackend(report);
    if (!IsAlongY(effect)) {
        // The gear-lock knock, the one ramp along X, which SDL turns to Y.
        const bool ramp = kEffectRoster[effect].kind == JOYEFF_RAMPFORCE;
        return ramp && backend == WineBackend::Sdl
                   ? "pushes along X, but Wine's SDL backend sends it to Y, an axis the stick "
                     "lacks"
                   : std::string();
    }
    // What gets here is a force along Y with the backend evdev or unknown: conditions, and
    // everything along Y on SDL, were already found to be felt on X.
    if (backend == WineBackend::Evdev) {
        return "pushes along Y, but the stick has only one actuated axis (X), and Wine's evdev "
               "backend keeps it on Y";
    }
    return "pushes along Y, but the stick has only one actuated axis (X), unless Wine's SDL "
           "backend flew it (that one sends it to X)";
}

} // namespace hsim
