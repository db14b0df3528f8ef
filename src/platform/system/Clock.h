#pragma once

// The wall clock and the steady clock of the game. The animation engine and the
// time stamps of the settings store read the wall clock; frame time comes from the steady
// clock. Tests and scripts use FakeClock, which moves only when told to.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual double NowMs() const = 0;
    // Seconds on a clock that never jumps; only differences mean anything.
    virtual double MonotonicSeconds() const = 0;
    // Local time minus UTC, in seconds, at the current moment.
    virtual int LocalOffsetSeconds() const = 0;
    // Waits until MonotonicSeconds() reaches `seconds` (a fake clock jumps there).
    virtual void SleepUntil(double seconds) = 0;
};

// The machine's clocks.
class SystemClock : public Clock {
public:
    double NowMs() const override;
    double MonotonicSeconds() const override;
    int LocalOffsetSeconds() const override;
    void SleepUntil(double seconds) override;
};

// A clock that tests and scripts drive: both the wall and the steady time move only by
// Advance, so a run gives the same result every time.
class FakeClock : public Clock {
public:
    // Starts at 2026-01-01 00:00 UTC unless told otherwise.
    explicit FakeClock(double startMs = 1767225600000.0, int localOffsetSeconds = 0)
        : nowMs_(startMs), offset_(localOffsetSeconds) {}

    double NowMs() const override { return nowMs_; }
    double MonotonicSeconds() const override { return monotonic_; }
    int LocalOffsetSeconds() const override { return offset_; }
    void SleepUntil(double seconds) override;

    // Moves both clocks forward.
    void AdvanceMs(double ms);
    void AdvanceSeconds(double seconds) { AdvanceMs(seconds * 1000.0); }
    // Sets the wall clock alone, as when the user changes the device's clock.
    void SetNowMs(double ms) { nowMs_ = ms; }
    void SetLocalOffsetSeconds(int seconds) { offset_ = seconds; }

private:
    double nowMs_;
    double monotonic_ = 0;
    int offset_;
};
