// Where a one-axis stick's effects go on Wine's DirectInput, as measured on
// a kernel device (docs/linux.md): it folds a condition on Y into the X
// axis's record; its evdev backend keeps the Y forces on Y, its SDL backend
// sends them to X and the gear-lock knock (X) to Y. Which backend flew shows in how the
// stick took the plug-in's pauses: SDL accepts them, evdev refuses them with
// DIERR_INPUTLOST; a flight without a pause leaves it open, and the words
// then give both.
#pragma once

#include "output/report_builder.h"

#include <string>

namespace hsim {

enum class WineBackend { Unknown, Evdev, Sdl };
WineBackend GuessedWineBackend(const ReportBuilder& report);

// Flown on Wine's DirectInput with a stick that has one actuated axis.
bool OneAxisUnderWine(const ReportBuilder& report);

// The rest of the one-axis finding under Wine, after "The stick has only
// one actuated axis (X):".
std::string WineOneAxisFinding(const ReportBuilder& report);

// For an effect along Y under Wine: "felt on X: ..." when it reaches X, else
// empty (on evdev, or with the backend unknown, only the conditions do).
std::string WineFeltOnX(const ReportBuilder& report, int effect);

// For an effect under Wine that lands on the missing Y axis (those along Y
// that stay there, the gear-lock knock that SDL turns to Y): why it was not
// felt, else empty.
std::string WineNotFelt(const ReportBuilder& report, int effect);

} // namespace hsim
