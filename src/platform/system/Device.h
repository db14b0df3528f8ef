#pragma once

#include <functional>
#include <string>

// What the game asks of the device: its language, its kind, the date and time, keeping the
// screen awake, and the pause and resume of the application (the window losing or gaining
// focus, minimizing and restoring it).
class Device {
public:
    struct DateTime {
        int year = 1970;
        int month = 1;  // 1-12
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
    };

    // The lower-case language code of the user's locale ("tr" for tr_TR.UTF-8), from
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order; "en" when none is set or the
    // locale is C or POSIX.
    static std::string SystemLanguage();
    // The upper-case country of the user's locale ("TR" for tr_TR.UTF-8), from LC_ALL,
    // LC_MONETARY and LANG in that order; "" when none names one.
    static std::string SystemRegion();
    // The kind of platform the game runs on ("Linux").
    static std::string PlatformName();

    // Milliseconds since 1970-01-01 00:00 UTC, and the same count for the local wall clock,
    // from the engine's clock (the system clock when no engine runs).
    static double UtcNowMs();
    static double LocalNowMs();
    static DateTime UtcNow();
    static DateTime LocalNow();
    // Splits a millisecond count since 1970 into a date and time (no time zone applied).
    static DateTime FromMs(double ms);

    // Keeps the screen from blanking or locking while the game runs (on by default).
    static void SetNeverSleep(bool on);
    static bool neverSleep();

    // Listeners hear true when the application pauses and false when it resumes.
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static void RemovePauseListener(int id);
    // Called by the display; a repeat of the current state is not passed on.
    static void NotifyPause(bool paused);
    static bool paused();
};
