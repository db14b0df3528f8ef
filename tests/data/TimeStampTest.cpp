/*
 * Checks time stamps that hold 100-nanosecond ticks in the low bits and the kind of time in the
 * top two. Encode turns UTC milliseconds into a stamp marked local, Parse reads its decimal text,
 * and ToUtcMs turns it back into milliseconds, using the offset only for stamps of no kind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/TimeStamp.h"
#include "platform/system/Clock.h"

namespace {

constexpr double Hour = 3600000.0;
// 2026-01-01 00:00 UTC.
constexpr double NewYear2026 = 1767225600000.0;

}  // namespace

// The stamp of a known instant, worked out by hand: (1767225600000 ms x 10000 +
// 621355968000000000 ticks) with the top bit set, read as signed.
TEST(TimeStampTest, WritesTheUtcTicksWithTheLocalMark) {
    // The sum is 639028224000000000 ticks; the top bit then takes 2^63 away from it.
    EXPECT_EQ(TimeStamp::Encode(NewYear2026), -8584343812854775808LL);
    EXPECT_EQ(TimeStamp::Encode(0),
              static_cast<std::int64_t>(0x8000000000000000ULL | 621355968000000000ULL));
    // The local offset does not enter the stamp: it holds the instant.
    FakeClock utc(NewYear2026, 0);
    FakeClock istanbul(NewYear2026, 3 * 3600);
    EXPECT_EQ(TimeStamp::Now(utc), "-8584343812854775808");
    EXPECT_EQ(TimeStamp::Now(istanbul), TimeStamp::Now(utc));
}

TEST(TimeStampTest, ReadsBackTheSameInstant) {
    // A quarter of a millisecond is 2500 whole ticks, so it survives; -62135596800000 is tick 0,
    // the earliest instant that can be written.
    for (double ms : {NewYear2026, NewYear2026 + 0.25, 0.0, -62135596800000.0, 1.0e14,
                      NewYear2026 - 5 * 24 * Hour - Hour}) {
        SCOPED_TRACE(ms);
        for (int offset : {0, 3 * 3600, -5 * 3600}) {
            const std::int64_t stamp = TimeStamp::Parse(std::to_string(TimeStamp::Encode(ms)));
            EXPECT_LT(stamp, 0) << "a local stamp reads as negative";
            EXPECT_DOUBLE_EQ(TimeStamp::ToUtcMs(stamp, offset), ms);
        }
    }
    FakeClock clock(NewYear2026 + 90 * Hour, 3 * 3600);
    EXPECT_DOUBLE_EQ(TimeStamp::MsSince(TimeStamp::Encode(NewYear2026), clock), 90 * Hour);
    // A stamp ahead of the clock gives a negative time, 90 - 100 hours, and is not cut off at
    // zero.
    EXPECT_DOUBLE_EQ(TimeStamp::MsSince(TimeStamp::Encode(NewYear2026 + 100 * Hour), clock),
                     -10 * Hour);
}

TEST(TimeStampTest, ReadsStampsOfTheOtherKinds) {
    const std::int64_t ticks =
        621355968000000000LL + static_cast<std::int64_t>(NewYear2026) * 10000;
    // A UTC stamp holds the instant; a stamp of no kind holds local ticks.
    EXPECT_DOUBLE_EQ(TimeStamp::ToUtcMs(ticks | 0x4000000000000000LL, 7200), NewYear2026);
    // The offset is in seconds: 7200 takes two hours off.
    EXPECT_DOUBLE_EQ(TimeStamp::ToUtcMs(ticks, 7200), NewYear2026 - 2 * Hour);
}

TEST(TimeStampTest, RefusesTextThatIsNotOneNumber) {
    EXPECT_EQ(TimeStamp::Parse("0"), 0);
    EXPECT_EQ(TimeStamp::Parse("-9223372036854775808"), INT64_MIN);
    // Stricter than TextFields::ParseInt, which accepts white space and a plus sign.
    for (const std::string text :
         {"", "12ab", " 5", "5 ", "+5", "0x10", "1.5", "9223372036854775808", "-"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TimeStamp::Parse(text), std::invalid_argument);
    }
    // The first value lies one millisecond before tick 0, and 1.0e18 ms would need 1.0e22 ticks,
    // more than 64 bits hold.
    for (double ms : {-62135596800001.0, 1.0e18, std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(TimeStamp::Encode(ms), std::out_of_range) << ms;
    }
}
