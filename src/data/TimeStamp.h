#pragma once

#include <cstdint>
#include <string>

class Clock;

// The time stamps kept in the settings store ("MESSAGE", "INSTAGRAM", "SHARE"): a local
// date-time written as the decimal text of a signed 64-bit number. Its low 62 bits hold the
// UTC instant in 100-nanosecond ticks since 0001-01-01 00:00, and its top bit marks a local
// time, so a stamp reads as a negative number. "0" stands for never.
class TimeStamp {
public:
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
    static constexpr std::int64_t TicksPerMillisecond = 10000;

    // The stamp of the instant `utcMs` (milliseconds since 1970-01-01 00:00 UTC) as a local
    // date-time. Throws std::out_of_range for an instant outside years 1 to 14614 or not
    // finite.
    static std::int64_t Encode(double utcMs);
    // Encode of the clock's current time, as the text the settings store keeps.
    static std::string Now(const Clock& clock);

    // The stored text as a number. Throws std::invalid_argument unless the whole text is one
    // decimal number that fits 64 bits (an optional "-", digits, nothing else).
    static std::int64_t Parse(const std::string& text);
    // The instant, in milliseconds since 1970 UTC, of a stamp other than 0. Local and UTC
    // stamps carry the instant itself; a stamp of no kind carries local ticks, which
    // `localOffsetSeconds` (local time minus UTC) turns back into the instant.
    static double ToUtcMs(std::int64_t stamp, int localOffsetSeconds);
    // Milliseconds from the stamp's instant to the clock's now; negative when the stamp lies
    // ahead (a clock set back).
    static double MsSince(std::int64_t stamp, const Clock& clock);
};
