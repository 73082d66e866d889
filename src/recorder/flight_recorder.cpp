/*
 * Turns each recorded frame into one text row and gathers the rows in a buffer that goes to the
 * file in larger pieces. RecordingIdle brackets DLLIdle: during the frame the host taps and the
 * device watch fill g_TappedFrame, and EndFrame then writes the row and clears the notes. The rest
 * of the state lives in g_Recorder, whose phase goes from Off to WaitingForFile to Writing and
 * falls back to Off through Shutdown. A write or a limit may end the recording at once, so callers
 * test the phase again before they touch the buffer or the file.
 */
#include "recorder/flight_recorder.h"

#include "device/device_watch.h"
#include "device/force_joy.h"
#include "engine/effect_set.h"
#include "engine/frame_update.h"
#include "recorder/host_answer_taps.h"
#include "recorder/recording_folder.h"
#include "recorder/recording_row.h"
#include "recorder/recording_size_limit.h"
#include "support/config.h"
#include "support/log_file.h"
#include "support/plugin_state.h"

#include <cstring>
#include <new>

namespace {

constexpr std::size_t kFlushAt = 96 * 1024;
// A flush follows any row that brings the buffer to kFlushAt, so a new row starts with fewer than
// 98304 bytes in use and has more than kLongestRow left.
constexpr std::size_t kBufferSize = kFlushAt + kLongestRow;
constexpr DWORD kFlushIntervalMs = 15000;
constexpr std::size_t kHeaderSize = 4096;

// WaitingForFile has the buffer and the taps but no file yet; Writing has all three. In Off there
// is no buffer, so nothing may be added.
enum class Phase { Off, WaitingForFile, Writing };

struct Recorder {
    Phase phase = Phase::Off;
    // Only the pointer is kept, so the text must live as long as the recording.
    const char* pluginVersion = nullptr;
    UINT keep = kDefaultRecordingsKept;
    SYSTEMTIME loaded = {};
    RecordingPath folder = {};
    RecordingPath file = {};
    HANDLE handle = INVALID_HANDLE_VALUE;
    char* buffer = nullptr;
    std::size_t used = 0;
    std::uint64_t written = 0;
    DWORD lastWrite = 0;
    HostAnswers carried = {};
    bool aircraftAsked = false;
    bool hostRan = false;
};

Recorder g_Recorder;

void StateRead(HRESULT result, DWORD state);
void EffectRefused(const CJoyEffect* effect, EffectRefusal what, HRESULT result);
const DeviceWatch kWatch = {StateRead, EffectRefused};

// Recording off for the rest of the load: the host's functions back, the file
// closed as it stands, the buffer freed.
void Shutdown() {
    Recorder& r = g_Recorder;
    RemoveHostAnswerTaps();
    g_pDeviceWatch = nullptr;
    if (r.handle != INVALID_HANDLE_VALUE) {
        CloseHandle(r.handle);
        r.handle = INVALID_HANDLE_VALUE;
    }
    delete[] r.buffer;
    r.buffer = nullptr;
    r.phase = Phase::Off;
}

// The caller reads GetLastError into the argument before anything here runs, since logging may
// make system calls that replace it.
void Fault(const char* what, const char* path, DWORD error) {
    LogFormat("***** recording off : %s %s : %s (error %lu)", what, path, SystemErrorText(error),
              static_cast<unsigned long>(error));
    Shutdown();
}

void Limit(const char* what) {
    LogFormat("***** recording off : %s", what);
    Shutdown();
}

bool WriteAll(const char* bytes, std::size_t size) {
    Recorder& r = g_Recorder;
    if (!WriteWhole(r.handle, bytes, size, r.written)) {
        Fault("cannot write", r.file, GetLastError());
        return false;
    }
    return true;
}

void Flush() {
    Recorder& r = g_Recorder;
    switch (WriteRowsWithin(r.handle, r.written, r.buffer, r.used, kRecordingSizeLimit)) {
    case RowsWritten::Written:
        r.used = 0;
        r.lastWrite = GetTickCount();
        return;
    case RowsWritten::Stopped:
        LogFormat("**** recording stopped : %s reached 512 MiB", r.file);
        Shutdown();
        return;
    case RowsWritten::Failed:
        Fault("cannot write", r.file, GetLastError());
        return;
    }
}

RecordingHeader HeaderNow() {
    const Recorder& r = g_Recorder;
    const bool connected = g_pJoy != nullptr && g_pJoy->m_bConnected;
    return {r.loaded,
            r.pluginVersion,
            r.aircraftAsked,
            &r.carried.aircraft,
            g_AircraftProfile.szAircraftName,
            g_bAircraftSectionFound != 0,
            connected ? g_pJoy->GetProductName() : nullptr,
            g_dwNumForceFeedbackAxis};
}

// The file of this load: named once the first frame has found the aircraft.
void OpenRecording() {
    Recorder& r = g_Recorder;
    RecordingPath stuck;
    // Old recordings go before the new file is created, so the new one is neither counted nor a
    // candidate for deletion.
    if (!RemoveOldRecordings(r.folder, r.keep, stuck)) {
        // The new recording still starts: only more old ones stay than asked.
        const DWORD error = GetLastError();
        LogFormat("***** recording : cannot remove the old recording %s : %s (error %lu)", stuck,
                  SystemErrorText(error), static_cast<unsigned long>(error));
    }
    const RecordedName& aircraft = r.carried.aircraft;
    RecordingFilePath(r.folder, r.loaded, aircraft.bytes, static_cast<std::size_t>(aircraft.length),
                      r.file);
    // CREATE_NEW fails on a name already taken, so an earlier recording is not overwritten. Other
    // programs may read the file while it grows, but not write to it.
    r.handle = CreateFileA(r.file, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (r.handle == INVALID_HANDLE_VALUE) {
        Fault("cannot create", r.file, GetLastError());
        return;
    }
    // The header goes straight to the file while the first row still waits in the buffer, which
    // puts it ahead of the rows.
    char header[kHeaderSize];
    RecordingText out(header, sizeof header);
    WriteRecordingHeader(out, HeaderNow());
    if (!WriteAll(header, out.Size())) {
        return;
    }
    LogFormat("===== recording the flight to %s", r.file);
    r.phase = Phase::Writing;
    r.lastWrite = GetTickCount();
}

// The answers stay, because a tap overwrites only what the frame asks for; the asked bits tell
// which are new. pollResult and pollState keep old values too, which count only while polled is
// true.
void ClearFrame(FrameNotes& frame) {
    frame.asked = 0;
    frame.eventCount = 0;
    frame.polled = false;
    frame.refusalCount = 0;
}

bool HostRunsIn(const HostAnswers& answers) {
    constexpr int kActive = AnswerOf(host_slot::kIsSituationActive);
    constexpr int kPaused = AnswerOf(host_slot::kIsPaused);
    return static_cast<std::uint32_t>(answers.bits[kActive]) != 0 &&
           static_cast<std::uint32_t>(answers.bits[kPaused]) == 0;
}

void EndFrame() {
    Recorder& r = g_Recorder;
    // The header, written after the first frame, says whether it asked.
    const bool firstFrame = r.phase == Phase::WaitingForFile;
    if (firstFrame) {
        r.aircraftAsked =
            (g_TappedFrame.asked & (1u << AnswerOf(host_slot::kGetUserAircraft))) != 0;
    }
    RecordingText out(r.buffer + r.used, kBufferSize - r.used);
    // Has to come before OpenRecording, which takes the aircraft's name from carried: that starts
    // out zeroed, and this is the one call given both it and the frame's notes.
    WriteRecordingRow(out, g_TappedFrame, r.carried, firstFrame);
    if (out.Overflowed()) {
        Limit("a row did not fit in the buffer");
        return;
    }
    r.used += out.Size();
    ClearFrame(g_TappedFrame);
    if (firstFrame) {
        OpenRecording();
        if (r.phase == Phase::Off) {
            return;
        }
    }
    const bool runs = HostRunsIn(r.carried);
    // True only on the first frame after the host stops running, so a long pause causes one flush
    // and not one per frame.
    const bool pausedNow = r.hostRan && !runs;
    r.hostRan = runs;
    // The unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000100
    // it gives 512 ms.
    if (r.used >= kFlushAt || pausedNow || GetTickCount() - r.lastWrite >= kFlushIntervalMs) {
        Flush();
    }
}

void StateRead(HRESULT result, DWORD state) {
    FrameNotes& frame = g_TappedFrame;
    frame.polled = true;
    frame.pollResult = static_cast<std::uint32_t>(result);
    frame.pollState = state;
}

// The effect's place in the creation order, from 1.
int CreationNumber(const CJoyEffect* effect) {
    for (std::size_t k = 0; k < std::size(kCreationOrder); ++k) {
        if (EffectObject(kCreationOrder[k]) == effect) {
            return static_cast<int>(k) + 1;
        }
    }
    // 0 lies outside the numbering and marks an effect that is not in the creation order.
    return 0;
}

void EffectRefused(const CJoyEffect* effect, EffectRefusal what, HRESULT result) {
    FrameNotes& frame = g_TappedFrame;
    // The array holds 32 notes; the 33rd refusal ends the recording, since a row without it would
    // be incomplete.
    if (frame.refusalCount == kMaxRefusalsPerFrame) {
        Limit("more device refusals in one frame than a row holds");
        return;
    }
    frame.refusals[frame.refusalCount++] = {what == EffectRefusal::Start, CreationNumber(effect),
                                            static_cast<std::uint32_t>(result)};
}

} // namespace

bool StartFlightRecorder(const char* pluginVersion) {
    Recorder& r = g_Recorder;
    if (g_GlobalOptions.RecordFlights == 0) {
        return false;
    }
    r = Recorder{};
    r.pluginVersion = pluginVersion;
    r.keep = g_GlobalOptions.RecordFlightsKeep;
    if (!RecordingsFolderPath(g_szWorkingDirectory, r.folder)) {
        LogFormat("***** recording off : the path is too long for recordings below %s",
                  g_szWorkingDirectory);
        return false;
    }
    if (!MakeRecordingsFolder(r.folder)) {
        const DWORD error = GetLastError();
        LogFormat("***** recording off : cannot create the folder %s : %s (error %lu)", r.folder,
                  SystemErrorText(error), static_cast<unsigned long>(error));
        return false;
    }
    r.buffer = new (std::nothrow) char[kBufferSize];
    if (r.buffer == nullptr) {
        LogWrite("***** recording off : no memory for the recording's buffer");
        return false;
    }
    GetLocalTime(&r.loaded);
    g_TappedFrame = {};
    // The taps go in after every step that can fail, so an early return has none to take out. They
    // must not be installed twice without a removal between: the second pass would keep the taps
    // as the host's functions, and each would call itself without end.
    InstallHostAnswerTaps();
    g_pDeviceWatch = &kWatch;
    r.phase = Phase::WaitingForFile;
    return true;
}

void __cdecl RecordingIdle(float fFrameTime) {
    Recorder& r = g_Recorder;
    // The host keeps the callback it was given at DLLInit, so after a shutdown this one still has
    // to run the frame.
    if (r.phase == Phase::Off) {
        DLLIdle(fFrameTime);
        return;
    }
    // Into the low half of its word, as the taps note 32-bit answers.
    std::memcpy(&g_TappedFrame.answers.bits[kFrameTimeAnswer], &fFrameTime, sizeof fFrameTime);
    // No tap notes the frame time, so its bit is set by hand.
    g_TappedFrame.asked |= 1u << kFrameTimeAnswer;
    DLLIdle(fFrameTime);
    // Too many refusals within the frame may have shut the recorder down and freed the buffer.
    if (r.phase != Phase::Off) {
        EndFrame();
    }
}

void RecordHostEvent(HostEvent event) {
    FrameNotes& frame = g_TappedFrame;
    if (g_Recorder.phase == Phase::Off) {
        return;
    }
    if (frame.eventCount == kMaxEventsPerFrame) {
        Limit("more host callbacks between two frames than a row holds");
        return;
    }
    frame.events[frame.eventCount++] = event;
}

void RecordSituationEnd() {
    // Before the first frame there is neither a file nor a row. The end event itself is still in
    // the frame notes and goes out with the next row or the closing line.
    if (g_Recorder.phase == Phase::Writing) {
        Flush();
    }
}

void FinishFlightRecorder() {
    Recorder& r = g_Recorder;
    // An unload before any frame still gives a file with a header and a closing line. The header
    // reads g_pJoy, so this must run before DLLKill deletes it.
    if (r.phase == Phase::WaitingForFile) {
        OpenRecording();
    }
    if (r.phase == Phase::Off) {
        return;
    }
    RecordingText out(r.buffer + r.used, kBufferSize - r.used);
    out.Text("#!end");
    // Events noted since the last row have no later row to carry them.
    if (g_TappedFrame.eventCount > 0) {
        out.Char(' ');
        WriteEventNames(out, g_TappedFrame.events, g_TappedFrame.eventCount);
    }
    out.Char('\n');
    r.used += out.Size();
    Flush();
    // Flush has already shut down if the write failed or the size limit was reached.
    if (r.phase != Phase::Off) {
        Shutdown();
    }
}
