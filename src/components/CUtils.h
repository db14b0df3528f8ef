#pragma once

#include <string>

// Numbers and action time stamps kept in the settings store. Numbers are written as the
// shortest text that reads back to the same value, with a decimal point whatever the
// user's locale, so a store written under one language reads the same under another.
class CUtils {
public:
    // Stores `value` as text under `key`.
    static void SetDouble(const std::string& key, double value);
    // The number under `key`, or `defaultValue` when absent.
    static double GetDouble(const std::string& key, double defaultValue = 0);

    // The shortest round-trip text of `target` ("0.1", "1e+21").
    static std::string DoubleToString(double target);
    // Reads DoubleToString's text; "" gives 0. Throws std::invalid_argument for anything
    // that is not wholly a number.
    static double StringToDouble(const std::string& target);

    // Seconds, with fraction, from 1970-01-01 00:00 to now, both as local wall-clock time.
    static double GetCurrentTime();
    // The same span in days and in milliseconds.
    static double GetCurrentTimeInDays();
    static double GetCurrentTimeInMills();

    // True when at least `time` whole seconds passed since `action` was stamped. With no
    // stamp: true when `availableFirstTime`; otherwise the action is stamped now and the
    // wait begins.
    static bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime);
    // Stamps `action` with the current time, or with `time` (seconds, local).
    static void SetActionTime(const std::string& action);
    static void SetActionTime(const std::string& action, double time);
    // The stamp of `action`, 0 when there is none.
    static double GetActionTime(const std::string& action);
    // Seconds since the stamp of `action`; 0 when it was never stamped.
    static double GetActionDeltaTime(const std::string& action);

private:
    static std::string TimeKey(const std::string& action) { return action + "_time"; }
};
