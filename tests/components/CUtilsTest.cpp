/*
 * Checks number-to-text conversion, stored doubles, wall-clock time and timed action waits in
 * CUtils. Doubles are kept in settings as text, so the conversion tests also underpin the stored
 * values and the action stamps, which sit under the action name plus "_time". The fixture supplies
 * the settings and a clock that moves when a test sets or advances it, which lets waits be checked
 * without sleeping.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "components/CUtils.h"
#include "support/ComponentScene.h"

namespace {

struct CUtilsTest : ::testing::Test, ComponentScene {};

TEST_F(CUtilsTest, NumbersRoundTripThroughTheirShortestText) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case c : {Case{0, "0"}, Case{0.1, "0.1"}, Case{-2.5, "-2.5"},
                         Case{1767225600.125, "1767225600.125"}, Case{1e21, "1e+21"}}) {
        EXPECT_EQ(CUtils::DoubleToString(c.value), c.text);
        EXPECT_EQ(CUtils::StringToDouble(c.text), c.value);
    }
    // These values need many digits or sit at the ends of the double range; exact equality shows
    // that no bit is lost on the way through text.
    for (double v : {1.0 / 3, std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::max(), 1767225600.1234567}) {
        EXPECT_EQ(CUtils::StringToDouble(CUtils::DoubleToString(v)), v);
    }
    // Empty text reads as 0, while malformed text throws, including a leading space or trailing
    // characters.
    EXPECT_EQ(CUtils::StringToDouble(""), 0);
    for (const char* bad : {"abc", "1,5", "1.5x", " 1", "--1"}) {
        EXPECT_THROW(CUtils::StringToDouble(bad), std::invalid_argument) << bad;
    }
}

// Writes decimal commas, as a Turkish or German locale does.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(CUtilsTest, TextDoesNotFollowTheLocale) {
    // The new locale owns the facet and deletes it. Streams take the global locale when
    // constructed, so this must come before the ostringstream below.
    const std::locale savedGlobal = std::locale::global(std::locale(std::locale(), new CommaPunct));
    // Copied into a string because a later setlocale call may overwrite the returned buffer.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    bool named = false;
    for (const char* name : {"tr_TR.UTF-8", "de_DE.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            named = true;
            break;
        }
    }
    std::ostringstream streamed;
    streamed << 1.5;
    const std::string written = CUtils::DoubleToString(1.5);
    const double read = CUtils::StringToDouble("1.5");
    CUtils::SetDouble("n", 1767225600.5);
    const double stored = CUtils::GetDouble("n");
    // Both locales are process-wide, so they are put back before the results are compared.
    std::setlocale(LC_ALL, savedC.c_str());
    std::locale::global(savedGlobal);

    EXPECT_EQ(streamed.str(), "1,5");  // the locale is really in force
    EXPECT_EQ(written, "1.5");
    EXPECT_EQ(read, 1.5);
    EXPECT_EQ(settings().GetString("n"), "1767225600.5");
    EXPECT_EQ(stored, 1767225600.5);
    if (!named) {
        std::cout << "no tr_TR or de_DE C locale on this machine; checked the C++ locale only\n";
    }
}

TEST_F(CUtilsTest, StoredNumbersAndDefaults) {
    EXPECT_EQ(CUtils::GetDouble("absent", 2.25), 2.25);
    EXPECT_EQ(CUtils::GetDouble("absent"), 0);
    EXPECT_FALSE(settings().HasKey("absent"));
    CUtils::SetDouble("x", -0.75);
    EXPECT_EQ(CUtils::GetDouble("x", 9), -0.75);
    // Written straight to settings, since SetDouble would never produce a decimal comma. A present
    // but malformed value throws.
    settings().SetString("broken", "1,5");
    EXPECT_THROW(CUtils::GetDouble("broken"), std::invalid_argument);
}

TEST_F(CUtilsTest, CurrentTimeIsLocalWallClock) {
    clock->SetLocalOffsetSeconds(3 * 3600);  // Istanbul
    const double utcSeconds = clock->NowMs() / 1000;
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTime(), utcSeconds + 10800);
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTimeInMills(), (utcSeconds + 10800) * 1000);
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTimeInDays(), (utcSeconds + 10800) / 86400);
}

TEST_F(CUtilsTest, ActionAvailability) {
    // Never stamped, not available the first time: the wait starts now.
    EXPECT_FALSE(CUtils::IsActionAvailable("x", 60, false));
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("x"), CUtils::GetCurrentTime());
    clock->AdvanceSeconds(59.9);
    EXPECT_FALSE(CUtils::IsActionAvailable("x", 60, false));  // 59 whole seconds
    EXPECT_NEAR(CUtils::GetActionDeltaTime("x"), 59.9, 1e-6);
    // 59.9 + 0.1 reaches 60 seconds, and a wait of exactly the full length is enough.
    clock->AdvanceSeconds(0.1);
    EXPECT_TRUE(CUtils::IsActionAvailable("x", 60, false));

    // Available the first time: nothing is stamped.
    EXPECT_TRUE(CUtils::IsActionAvailable("y", 60, true));
    EXPECT_FALSE(settings().HasKey("y_time"));
    EXPECT_EQ(CUtils::GetActionDeltaTime("y"), 0);

    // The device clock moved back: unavailable until it passes the stamp by the wait.
    CUtils::SetActionTime("z");
    const double stamp = CUtils::GetActionTime("z");
    clock->SetNowMs(clock->NowMs() - 3600'000);
    EXPECT_FALSE(CUtils::IsActionAvailable("z", 60, true));
    EXPECT_LT(CUtils::GetActionDeltaTime("z"), 0);
    // Undoes the hour and adds 59 seconds, one short of the wait. The true argument does not help,
    // because z already has a stamp.
    clock->SetNowMs(clock->NowMs() + 3600'000 + 59'000);
    EXPECT_FALSE(CUtils::IsActionAvailable("z", 60, true));
    clock->SetNowMs(clock->NowMs() + 1'000);
    EXPECT_TRUE(CUtils::IsActionAvailable("z", 60, true));

    CUtils::SetActionTime("w", 12.5);
    EXPECT_EQ(settings().GetString("w_time"), "12.5");
    // None of the availability checks moved the stamp of z.
    EXPECT_EQ(stamp, CUtils::GetActionTime("z"));
}

}  // namespace
