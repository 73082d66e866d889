// Where recordings go: the folder below the working directory, a new file's
// name from the load's date and time and the aircraft, and the removal of the
// oldest recordings when a new one starts. Paths are fixed buffers of the
// plug-in's path size.
#pragma once

#include "recorder/recording_text.h"

#include "platform/win32.h"
#include "support/plugin_state.h"

#include <cstdint>

inline constexpr char kRecordingsFolder[] = "/Modules/Pc/Haptiwing-flights";
// "YYYYMMDD-HHMMSS-mmm_" + the safe name + ".csv"
inline constexpr std::size_t kRecordingNameSize = 20 + kSafeNameSize + 4;
// A recording stops growing here, and the recordings kept stay below it.
inline constexpr std::uint64_t kRecordingSizeLimit = 512ull * 1024 * 1024;

using RecordingPath = char[kPluginPathSize];

// The folder's path below `workingDirectory`; false when it and a file name
// would not fit in a path.
bool RecordingsFolderPath(const char* workingDirectory, RecordingPath& folder);

// `folder` + '/' + the recording's name; the name alone starts at the
// returned offset.
std::size_t RecordingFilePath(const RecordingPath& folder, const SYSTEMTIME& loaded,
                              const char* aircraft, std::size_t aircraftLength,
                              RecordingPath& file);

// True when `name` has the form of a recording's name.
bool IsRecordingName(const char* name);

// Creates the folder when it is missing. False, with the last error set, when
// it cannot be made or a file stands in its place.
bool MakeRecordingsFolder(const RecordingPath& folder);

// Removes the oldest recordings of `folder` until fewer than `keep` remain
// and those left add up to less than the size limit. A file that cannot be
// removed ends the removal (no newer one is removed in its stead): false, with
// its path in `stuck` and the last error set.
bool RemoveOldRecordings(const RecordingPath& folder, UINT keep, RecordingPath& stuck);

// What a system error code means, in a few words.
const char* SystemErrorText(DWORD error);
