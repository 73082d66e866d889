// A recording flown as it is read, as a flight file is (FlightCsvSource):
// read through once when opened, so that a recording with a fault anywhere is
// not flown at all, then frame by frame.
#pragma once

#include "input/flight_source.h"
#include "input/recording.h"

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>

namespace hsim {

// Whether the file at `path` begins as a recording does (of any version).
bool IsRecordingFile(const std::string& path);

class RecordingSource : public FlightSource {
public:
    RecordingSource();
    ~RecordingSource() override;
    // False, with "<file>:<line>:<column>: ..." or why it cannot be read,
    // when the recording cannot be flown. Named by the file's name.
    bool Open(const std::string& path, std::string& error);

    const std::string& Name() const override { return name_; }
    double EndTime() const override { return endTime_; }
    bool Next(FlightFrame& frame, std::string& phase) override;
    const RecordedFrame* Recorded() const override { return &current_; }
    const std::vector<SituationCallback>* ClosingCallbacks() const override;

    const RecordingHeader& header() const { return header_; }
    const RecordingEnd& end() const { return end_; }
    std::size_t frameCount() const { return frameCount_; }
    // The situations the recording holds: the host's starts of one.
    std::size_t situationCount() const { return situationCount_; }

private:
    struct Reading;
    std::string name_;
    double endTime_ = 0.0;
    std::size_t frameCount_ = 0;
    std::size_t situationCount_ = 0;
    RecordingHeader header_;
    RecordingEnd end_;
    std::unique_ptr<Reading> reading_;
    RecordedFrame current_;
    bool first_ = true;
};

// What a recording's end says, for a pilot: "whole", "stopped: REASON", "cut
// in line N" (a row cut short) or "cut after line N".
std::string DescribeEnd(const RecordingEnd& end);

} // namespace hsim
