// The lines of a recording: the header lines, the line naming the columns,
// one row per frame, the closing line. Each is written into a caller's fixed
// buffer; nothing is allocated.
#pragma once

#include "recorder/recorded_answers.h"
#include "recorder/recording_text.h"

#include "platform/win32.h"

// What the header says of the load.
struct RecordingHeader {
    SYSTEMTIME loaded;
    const char* pluginVersion;
    bool aircraftAsked; // the plug-in asked the host for the aircraft
    const RecordedName* aircraft;
    const char* section; // the section the profile was read from
    bool sectionFound;
    const char* stick; // null: no joystick connected
    DWORD stickAxes;
};

// The header lines and the line naming the columns.
void WriteRecordingHeader(RecordingText& out, const RecordingHeader& header);

// The events of a frame (or after the last) by name, separated by ';'.
void WriteEventNames(RecordingText& out, const HostEvent* events, int count);

// One row: each answer asked that differs from `carried` (or every answer on
// the first row), then the events, the poll and the refusals. `carried`
// becomes what the row leaves in force.
void WriteRecordingRow(RecordingText& out, const FrameNotes& frame, HostAnswers& carried,
                       bool firstRow);

// Room for the longest row: the answers at their widest, full lists of events
// and of refusals (the source checks the sum).
inline constexpr std::size_t kLongestRow = 2048;
