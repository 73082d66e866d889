// Paces a flight by its own times on the wall clock, so that a real stick
// feels each frame when it happens: frame n is handed to the plug-in once its
// time in the flight has passed since the flight began.
#pragma once

namespace hsim {

// Where the pacer reads the time and how it waits.
class PaceClock {
public:
    virtual ~PaceClock() = default;
    virtual double Now() = 0; // seconds, from any origin, never going back
    virtual void Sleep(double seconds) = 0;
};

// The steady clock. On Windows it waits with the thread's messages
// dispatched, so that the host's window stays responsive while it waits, and
// asks for the timer's finest period while it lives (the default 15.6 ms
// would hold every other frame of a 60 Hz flight back by one).
class SystemPaceClock : public PaceClock {
public:
    SystemPaceClock();
    ~SystemPaceClock() override;
    SystemPaceClock(const SystemPaceClock&) = delete;
    SystemPaceClock& operator=(const SystemPaceClock&) = delete;
    double Now() override;
    void Sleep(double seconds) override;
};

class FramePacer {
public:
    explicit FramePacer(PaceClock& clock) : clock_(clock) {}

    // The flight begins now.
    void Begin();
    // Waits until `flightSeconds` after Begin. A frame that is late is not
    // waited for, and the later ones keep to the flight's own times. False
    // when a stop was asked for (see stop_request.h) before or while waiting.
    bool WaitUntil(double flightSeconds);

    // The longest single sleep, so that a stop is noticed promptly.
    static constexpr double kLongestSleep = 0.05;

private:
    PaceClock& clock_;
    double start_ = 0.0;
};

} // namespace hsim
