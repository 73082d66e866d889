// The host's answers, taken where the plug-in asks for them: while a flight
// is recorded, the slots of the plug-in's copy of the host table that answer
// it point at taps, each of which calls the host's own function (or, for a
// slot the host left empty, answers as the plug-in's wrapper would: 0 and
// nothing written) and notes the answer for the frame's row. The frame code
// itself is the same with recording on or off.
#pragma once

#include "recorder/recorded_answers.h"

// Where the taps note the answers: the frame being recorded. Its answers stay
// as the taps left them from frame to frame.
extern FrameNotes g_TappedFrame;

// Points the answering slots at the taps; the host's functions are kept.
void InstallHostAnswerTaps();
// Puts the host's functions back.
void RemoveHostAnswerTaps();
