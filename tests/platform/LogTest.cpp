/*
 * Checks that log lines reach both standard error and the captures alive at that moment, and that
 * each call stays a single line. A Log::Capture collects lines from its construction to its end,
 * which lets the other tests count messages by level and text. The last test covers Log::Escaped,
 * which makes odd input readable and cuts it to a limit.
 */
#include "platform/system/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(LogTest, CaptureRecordsEveryLineWithItsLevel) {
    Log::Capture capture;
    Log::Info("starting up");
    Log::Warning("a warning about settings");
    Log::Error("GameManager.StartLevel Exception : no level");
    Log::Error("another error about settings");

    const std::vector<Log::Line> lines = capture.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, Log::Level::Info);
    EXPECT_EQ(lines[0].text, "starting up");
    EXPECT_EQ(lines[1].level, Log::Level::Warning);
    EXPECT_EQ(lines[2].level, Log::Level::Error);
    EXPECT_EQ(lines[2].text, "GameManager.StartLevel Exception : no level");

    // Count needs both the level and the text to match: "settings" occurs in a warning and in an
    // error, and each call finds just one. An empty text matches every line of the level.
    EXPECT_EQ(capture.Count(Log::Level::Error, "settings"), 1);
    EXPECT_EQ(capture.Count(Log::Level::Error, ""), 2);
    EXPECT_EQ(capture.Count(Log::Level::Warning, "settings"), 1);
    EXPECT_EQ(capture.Count(Log::Level::Info, "settings"), 0);
}

TEST(LogTest, CaptureSeesOnlyLinesOfItsLifetimeAndNests) {
    Log::Info("before any capture");
    Log::Capture outer;
    Log::Info("one");
    {
        Log::Capture inner;
        Log::Info("two");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    Log::Info("three");
    // The outer capture also holds "two", logged while the inner one was alive, so nesting hides
    // nothing from it; the line from before its construction is missing.
    EXPECT_EQ(outer.lines().size(), 3u);
    outer.Clear();
    EXPECT_TRUE(outer.lines().empty());
}

TEST(LogTest, LinesGoToStandardError) {
    testing::internal::CaptureStderr();
    {
        Log::Capture capture;  // a capture still lets the line through
        Log::Warning("visible warning 42");
    }
    Log::Error("visible error 43");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("visible warning 42"), std::string::npos) << err;
    EXPECT_NE(err.find("visible error 43"), std::string::npos) << err;
    EXPECT_NE(err.find("warn"), std::string::npos) << err;
    EXPECT_NE(err.find("error"), std::string::npos) << err;
}

TEST(LogTest, OneCallIsOneLineEvenWithLineBreaksInTheText) {
    testing::internal::CaptureStderr();
    Log::Capture capture;
    using namespace std::string_literals;
    Log::Error("bad name \"a\nERROR forged\r\x01\""s);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(capture.lines().size(), 1u);
    // The line break, carriage return and control byte are written out as escapes, but the quotes
    // stay as they are, unlike in Log::Escaped.
    EXPECT_EQ(capture.lines()[0].text, "bad name \"a\\nERROR forged\\r\\x01\"");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(LogTest, EscapedShowsBadInputWholeInMeaningButCutInSize) {
    using namespace std::string_literals;
    // The limit counts bytes, not letters. In the last row 63 + 2 = 65 bytes are over the limit of
    // 64, and as byte 64 would split the Ş, only 63 are kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain ŞEKER", "plain ŞEKER"},
        {"fl\0y tail"s, "fl\\x00y tail"},  // a NUL no longer ends the message
        {"a\"b\\c\n\t\x7f", "a\\\"b\\\\c\\n\\t\\x7f"},
        {std::string(70, 'w'), std::string(64, 'w') + "\u2026 (70 bytes)"},
        // Cut before a two-byte letter rather than through it.
        {std::string(63, 'w') + "Ş", std::string(63, 'w') + "\u2026 (65 bytes)"},
    };
    for (const auto& [input, shown] : cases) {
        EXPECT_EQ(Log::Escaped(input), shown);
    }
    const std::string megabyte(1 << 20, 'x');
    // The cut text comes to 64 bytes, 3 for the ellipsis and 16 for the size note, 83 in all.
    EXPECT_LT(Log::Escaped(megabyte).size(), 100u);
    EXPECT_EQ(Log::Escaped("abcdef", 3), "abc\u2026 (6 bytes)");
}
