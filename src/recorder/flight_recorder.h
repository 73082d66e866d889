// The flight recorder: with "RecordFlights" set in the options, each load of
// the plug-in writes what it got from the host and the stick into a
// recording, from which a replay gives the same device calls and log. It
// starts no thread: each frame's row goes into a buffer of fixed size, which
// goes to the file now and then (96 KiB gathered, 15 s since the last write,
// the first frame the host is paused, a situation's end, the unload). A fault
// writes one log line and turns recording off for the rest of the load;
// nothing else changes.
#pragma once

#include "recorder/recorded_answers.h"

// At DLLInit, after the options are read and the joystick object exists:
// true when this load records; the plug-in then registers the recording
// callbacks below instead of its own.
bool StartFlightRecorder(const char* pluginVersion);

// The frame callback while recording: notes the frame time, runs the frame,
// adds its row.
void __cdecl RecordingIdle(float fFrameTime);

// A host callback, noted for the next row (or the closing line).
void RecordHostEvent(HostEvent event);

// After the situation's end: the rows gathered go to the file.
void RecordSituationEnd();

// At DLLKill: the closing line, the last rows, the file closed.
void FinishFlightRecorder();
