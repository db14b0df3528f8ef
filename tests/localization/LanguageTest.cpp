/*
 * Covers table lookup, placeholder filling, the choice of language and its storage. Language is
 * used through static functions and keeps the selected code between calls, so a test that needs a
 * fresh choice calls ResetForTesting and lets the next GetLanguage work it out again from the
 * stored setting or the environment. A failed lookup returns its key and logs an error, which the
 * tests count through Log::Capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalizationScene.h"
#include "localization/Language.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"

namespace {

// Two elements are named plain, one nested and one at the top level, to pin down which of them a
// lookup finds. The nested entry mixes plain text, a child element and CDATA.
constexpr std::string_view kTable = R"(<texts>
  <game>
    <plain>Merhaba</plain>
    <empty></empty>
    <one>[1] altın, yine [1]</one>
    <two>[1] / [2] ([1])</two>
    <nested>Bölüm <b>[1]</b> bitti<![CDATA[!]]></nested>
  </game>
  <plain>ikinci</plain>
</texts>)";

// Writes a Turkish table and no English one, so a lookup after switching to "en" fails.
struct LanguageTest : ::testing::Test {
    LocalizationScene scene;
    void SetUp() override { scene.Table("tr", kTable); }
};

// Values are matched by position: the first fills [1], the second [2].
struct TextCase {
    const char* key;
    std::vector<std::string> values;
    const char* expected;
};

TEST_F(LanguageTest, LookupsFillTheirPlaceholdersAndNeverLog) {
    // Placeholders are filled in rising order, one pass per value. For "two" with {"[2]", "9"},
    // the first pass gives "[2] / [2] ([2])" and the second turns each [2] into 9.
    const TextCase cases[] = {
        {"", {}, ""},  // an empty key is no text at all, not the key
        {"", {"x"}, ""},
        {"plain", {}, "Merhaba"},  // the first element of that name in document order
        {"empty", {}, "empty"},    // an empty text reads as its key
        {"empty", {"x"}, "empty"},
        {"one", {}, "[1] altın, yine [1]"},
        {"one", {"5"}, "5 altın, yine 5"},
        {"two", {"3"}, "3 / [2] (3)"},  // a placeholder without a value stays
        {"two", {"3", "9"}, "3 / 9 (3)"},
        {"two", {"[2]", "9"}, "9 / 9 (9)"},  // a value holding a later placeholder is filled too
        {"one", {"[1]"}, "[1] altın, yine [1]"},  // ... but not by its own step again
        {"nested", {"7"}, "Bölüm 7 bitti!"},      // the text of every descendant, joined
    };
    Log::Capture log;
    for (const TextCase& c : cases) {
        EXPECT_EQ(Language::getText(c.key, c.values), c.expected) << c.key;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LanguageTest, AMissingKeyReadsAsItselfWithOneLogLine) {
    Log::Capture log;
    EXPECT_EQ(Language::getText("nothing", {"1"}), "nothing");
    // Stops the test here on a wrong count, because the checks below index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Log::Level::Error);
    EXPECT_TRUE(log.lines()[0].text.starts_with("Language.getText Text Error : nothing - "))
        << log.lines()[0].text;
    EXPECT_GT(log.lines()[0].text.size(),
              std::string("Language.getText Text Error : nothing - ").size())
        << "the line says what went wrong";
}

TEST_F(LanguageTest, ATableThatCannotBeReadIsTriedAgainAtTheNextLookup) {
    // The plain element itself is complete, yet the missing closing tag makes the whole table
    // unusable.
    scene.Table("tr", "<texts><plain>Merhaba</plain>");  // cut short
    Log::Capture log;
    EXPECT_EQ(Language::getText("plain"), "plain");
    EXPECT_EQ(log.Count(Log::Level::Error, "Language.getText Text Error : plain - "), 1);
    EXPECT_EQ(Language::GetLanguage(), "tr") << "the code stands without its table";

    // The repaired table is picked up without a reset or a new SetLanguage, so the earlier failure
    // is not remembered.
    scene.Table("tr", kTable);
    EXPECT_EQ(Language::getText("plain"), "Merhaba");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LanguageTest, AFailedSwitchDoesNotAnswerFromTheOldTable) {
    // Loads the Turkish table first, so that there is an old table which could wrongly answer
    // after the switch.
    EXPECT_EQ(Language::getText("plain"), "Merhaba");
    Language::SetLanguage("en");  // no English table in this folder
    Log::Capture log;
    EXPECT_EQ(Language::getText("plain"), "plain");
    Language::SetLanguage("tr");
    EXPECT_EQ(Language::getText("plain"), "Merhaba");
    EXPECT_EQ(log.Count(Log::Level::Error, "Language.getText Text Error : plain - "), 1);
}

TEST_F(LanguageTest, TheStoredChoiceIsUsedAsItIsStored) {
    scene.settings().SetString("LANG", "en");
    EXPECT_EQ(Language::GetLanguage(), "en");

    // Drops the "en" selected above; otherwise the new setting would not be read.
    Language::ResetForTesting();
    // SetLanguage ignores "de", but a stored "de" is taken over and its lookups then fail for want
    // of a table.
    scene.settings().SetString("LANG", "de");  // not checked against the game's languages
    EXPECT_EQ(Language::GetLanguage(), "de");
    Log::Capture log;
    EXPECT_EQ(Language::getText("plain"), "plain");
    EXPECT_EQ(log.Count(Log::Level::Error, "Language.getText Text Error : plain - "), 1);
}

TEST_F(LanguageTest, WithoutAStoredChoiceTheSystemLanguageIsSelected) {
    struct Case {
        const char* language;
        const char* lang;
        const char* expected;
    };
    // LANGUAGE outranks LANG, as "tr:en" with en_GB gives "tr". A language other than the two, the
    // C locale and an empty environment each end at "en".
    for (const Case c : {Case{nullptr, "tr_TR.UTF-8", "tr"}, Case{nullptr, "en_US.UTF-8", "en"},
                         Case{nullptr, "de_DE.UTF-8", "en"}, Case{"tr:en", "en_GB.UTF-8", "tr"},
                         Case{nullptr, "C.UTF-8", "en"}, Case{nullptr, nullptr, "en"}}) {
        // Both variables are set in every pass, so the settings of the machine running the test do
        // not leak into a case. This LANG is the environment variable, not the stored setting of
        // the same name.
        ScopedEnv language("LANGUAGE",
                           c.language ? std::optional<std::string>(c.language) : std::nullopt);
        ScopedEnv lang("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        // Comes after the environment is prepared, because the language chosen in the previous
        // pass would otherwise stay.
        Language::ResetForTesting();
        EXPECT_EQ(Language::GetSystemLanguage(), c.expected) << (c.lang ? c.lang : "(none)");
        EXPECT_EQ(Language::GetLanguage(), c.expected) << (c.lang ? c.lang : "(none)");
    }
}

TEST_F(LanguageTest, OnlySaveLanguageStoresTheChoice) {
    scene.settings().SetString("LANG", "tr");
    Language::SetLanguage("en");
    EXPECT_EQ(Language::GetLanguage(), "en");
    EXPECT_EQ(scene.settings().GetString("LANG"), "tr");

    Language::ResetForTesting();  // a restart falls back to the stored choice
    EXPECT_EQ(Language::GetLanguage(), "tr");

    Language::SetLanguage("en");
    Language::SaveLanguage();
    EXPECT_EQ(scene.settings().GetString("LANG"), "en");
    // With the selection forgotten, "en" can now come only from the stored setting.
    Language::ResetForTesting();
    EXPECT_EQ(Language::GetLanguage(), "en");
}

TEST_F(LanguageTest, SetLanguageRaisesTheEventForKnownCodesOnly) {
    std::vector<std::string> heard;
    const int id = Language::AddLanguageChangedListener(
        [&](const std::string& code) { heard.push_back(code); });
    EXPECT_EQ(Language::GetLanguage(), "tr");
    // An unknown code, an empty one and one in the wrong case are each ignored: the selection
    // stays and no event is raised.
    Language::SetLanguage("de");
    Language::SetLanguage("");
    Language::SetLanguage("EN");
    EXPECT_EQ(Language::GetLanguage(), "tr");
    EXPECT_TRUE(heard.empty());

    Language::SetLanguage("tr");  // the code already selected still counts
    Language::SetLanguage("en");
    EXPECT_EQ(heard, (std::vector<std::string>{"tr", "en"}));
    EXPECT_EQ(Language::GetLanguage(), "en");

    // The listener holds a reference to the local vector, so it has to be removed before the test
    // ends. The next switch leaves the count at 2, which shows that the id detached it.
    Language::RemoveLanguageChangedListener(id);
    Language::SetLanguage("tr");
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
