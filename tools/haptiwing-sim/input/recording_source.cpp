/*
 * Serves a recording file as a source of flight frames. Open first reads the file to its end to
 * find a fault, count the frames and learn how it ends, then opens it again for Next to hand out
 * row by row. A faulty recording is thus refused before any frame is flown, and the rows need not
 * be held in memory.
 */
#include "input/recording_source.h"

#include "input/file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace hsim {

namespace {

bool OpenRecordingFile(const std::string& path, std::ifstream& in, std::string& error) {
    std::error_code ignored;
    // On some platforms a stream opens on a directory without complaint; leaving it closed sends
    // that case to the error below.
    if (!fs::is_directory(path, ignored)) {
        in.open(path, std::ios::binary);
    }
    if (!in.is_open()) {
        error = path + ": cannot open the recording: " + UnreadableReason(path);
        return false;
    }
    return true;
}

} // namespace

bool IsRecordingFile(const std::string& path) {
    std::ifstream in;
    std::string ignored;
    if (!OpenRecordingFile(path, in, ignored)) {
        return false;
    }
    // The first line's start is all that tells: a flight file with no LF
    // (its lines ended by CRs alone) is not read whole to find its end.
    char start[64];
    // A shorter file puts the stream in a failed state, but gcount still gives the bytes read. A
    // byte order mark and the magic take 24 of the 64.
    in.read(start, sizeof start);
    const std::string_view read(start, static_cast<std::size_t>(in.gcount()));
    return BeginsRecording(std::string(read.substr(0, read.find('\n'))));
}

// `in` must stay declared before `reader`, which refers to it and so has to be built after it and
// destroyed first.
struct RecordingSource::Reading {
    explicit Reading(const std::string& path) : reader(in, path) {}
    std::ifstream in;
    RecordingReader reader;
};

RecordingSource::RecordingSource() = default;
RecordingSource::~RecordingSource() = default;

bool RecordingSource::Open(const std::string& path, std::string& error) {
    reading_.reset();
    {
        Reading check(path);
        if (!OpenRecordingFile(path, check.in, error) || !check.reader.ReadHeader(error)) {
            return false;
        }
        RecordedFrame frame;
        while (check.reader.Next(frame, error)) {
            ++frameCount_;
            endTime_ = frame.values.time;
            situationCount_ += static_cast<std::size_t>(std::count(
                frame.callbacks.begin(), frame.callbacks.end(), SituationCallback::Start));
        }
        if (!error.empty()) {
            return false;
        }
        // A read error stops getline just as the end of the file does, and the reader would take
        // the recording for one cut short. The stream's bad state tells the two apart.
        if (check.in.bad()) {
            error = path + ": cannot read the recording: " + UnreadableReason(path);
            return false;
        }
        header_ = check.reader.header();
        end_ = check.reader.end();
    }
    // Reached when the first row is cut short, which the reader reports as an end and not as a
    // fault.
    if (frameCount_ == 0) {
        error = path + ": the recording holds no whole row (" + DescribeEnd(end_) + ")";
        return false;
    }
    reading_ = std::make_unique<Reading>(path);
    if (!OpenRecordingFile(path, reading_->in, error) || !reading_->reader.ReadHeader(error)) {
        reading_.reset();
        return false;
    }
    name_ = fs::path(path).filename().string();
    return true;
}

bool RecordingSource::Next(FlightFrame& frame, std::string& phase) {
    std::string changed; // the file changed since it was checked: it ends here
    if (reading_ == nullptr || !reading_->reader.Next(current_, changed)) {
        return false;
    }
    frame = current_.values;
    phase = first_ ? "recording" : "";
    first_ = false;
    return true;
}

const std::vector<SituationCallback>* RecordingSource::ClosingCallbacks() const {
    // Null means stopped or cut, while an empty list means an end line without callbacks. The
    // pointer leads into this object and is valid no longer than it.
    return end_.kind == RecordingEnd::Kind::Whole ? &end_.callbacks : nullptr;
}

std::string DescribeEnd(const RecordingEnd& end) {
    switch (end.kind) {
    case RecordingEnd::Kind::Whole:
        return "whole";
    case RecordingEnd::Kind::Stopped:
        return "stopped" + (end.stopReason.empty() ? std::string() : ": " + end.stopReason);
    case RecordingEnd::Kind::Cut:
        break;
    }
    return end.cutWithinRow ? "cut in line " + std::to_string(end.line)
                            : "cut after line " + std::to_string(end.line);
}

} // namespace hsim
