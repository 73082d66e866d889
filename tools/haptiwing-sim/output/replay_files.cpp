/*
 * Turns each flight event into a row of its file's buffer and lets the file flush when it has
 * grown. Calls and messages carry the end time of the current frame, so OnFrameBegin must come
 * before them. Finish must run before the set is committed, as the commit destroys the files
 * referred to here.
 */
#include "output/replay_files.h"

#include "output/trace_writer.h"

namespace hsim {

ReplayFiles::ReplayFiles(OutputSet& set)
    : trace_(set.Add("trace.csv")), events_(set.Add("events.csv")), log_(set.Add("Haptiwing.log")),
      messages_(set.Add("messages.txt")) {
    AppendTraceHeader(trace_.buffer());
    events_.Append(kEventsHeader);
}

void ReplayFiles::OnCall(const DeviceCallRecord& call) {
    eventRows_.Append(events_.buffer(), time_, call);
    events_.Written();
}

void ReplayFiles::OnMessage(const MessageRecord& message) {
    AppendMessageLine(messages_.buffer(), time_, message);
    messages_.Written();
    anyMessage_ = true;
}

void ReplayFiles::OnFrame(std::size_t index, const FlightFrame& values, float frameTime,
                          const FrameRecord& levels) {
    traceRows_.Append(trace_.buffer(), index, values, frameTime, levels);
    trace_.Written();
}

void ReplayFiles::OnLog(const std::string& log) {
    log_.Append(log);
}

void ReplayFiles::Finish() {
    if (!anyMessage_) {
        messages_.Append(kNoMessagesLine);
    }
}

} // namespace hsim
