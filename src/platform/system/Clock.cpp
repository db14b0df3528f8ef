/*
 * Reads the machine's time from the standard library and moves the fake clock on request.
 * SystemClock::SleepUntil measures against the steady clock, so changing the wall clock does not
 * alter a wait.
 */
#include "platform/system/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

double SystemClock::NowMs() const {
    using namespace std::chrono;
    return static_cast<double>(
               duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) /
           1000.0;
}

double SystemClock::MonotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int SystemClock::LocalOffsetSeconds() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}

void SystemClock::SleepUntil(double seconds) {
    const double wait = seconds - MonotonicSeconds();
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

void FakeClock::SleepUntil(double seconds) {
    // A time already reached changes nothing; from 2.0 to 2.5 both clocks move by 500 ms.
    if (seconds > monotonic_) {
        AdvanceMs((seconds - monotonic_) * 1000.0);
    }
}

void FakeClock::AdvanceMs(double ms) {
    nowMs_ += ms;
    monotonic_ += ms / 1000.0;
}
