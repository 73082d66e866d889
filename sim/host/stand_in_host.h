// The stand-in host: the 547-slot function table the plug-in calls, backed by
// a FlightState, with a record of everything the plug-in asked of it. Every
// slot the plug-in is not meant to use records an unexpected call.
//
// Slot functions are plain cdecl functions without context, so one host is
// current at a time: the one constructed last.
#pragma once

#include "host/host_api.h"
#include "sim/host/flight_state.h"
#include "sim/host/host_window.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace standin {

struct ShownMessage {
    std::string text;
    int seconds;
    bool operator==(const ShownMessage& other) const {
        return text == other.text && seconds == other.seconds;
    }
};

struct RegisteredType {
    DWORD hostValue;
    DWORD code1;
    DWORD code2;
};

class StandInHost {
public:
    // Opens the host's main window (kDefaultWindowTitle), active and in the
    // foreground, as a simulator has one while it runs.
    StandInHost();
    ~StandInHost();

    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    const HostApiTable& table() const { return table_; }

    // What the slots answer from; change it between frames.
    FlightState state;

    // The host's main window: replaced by a new one with `title`, or closed,
    // leaving the host's thread without an active window.
    void OpenWindow(const std::string& title = kDefaultWindowTitle);
    void CloseWindow();
    // Its handle; null while closed.
    HWND window() const;
    // HostNewPluginObject (slot 0) answers null when set.
    bool giveNoObjectRecord = false;

    // Called with each message as it is shown (after it was recorded in
    // `messages`), e.g. to see what the log held at that moment.
    std::function<void(const ShownMessage&)> onMessage;

    // What the plug-in did through the table.
    std::vector<ShownMessage> messages;
    std::vector<int> unexpectedSlots;
    std::vector<RegisteredType> registrations;
    std::vector<DWORD> objectRequests; // reference numbers given to slot 0
    std::vector<HostMessage> sentMessages;
    std::vector<void*> freedBlocks; // every pointer given to slot 250
    std::set<void*> liveBlocks;     // slot 249's blocks not yet freed
    int slotCalls[kHostApiSlotCount] = {};

    // Called by the slot functions.
    void RecordUnexpected(int slot) { unexpectedSlots.push_back(slot); }
    HostObjectRecord* NewObjectRecord(DWORD referenceNumber);
    void* Alloc(DWORD size);
    void Free(void* block);

private:
    HostApiTable table_;
    std::deque<HostObjectRecord> records_;
    StandInHost* previous_;
    std::unique_ptr<HostWindow> window_;
};

// The reference the host writes into a HostObjectRef for the user aircraft.
constexpr std::uint32_t kUserAircraftTag = 0x55534552; // 'USER'

} // namespace standin
