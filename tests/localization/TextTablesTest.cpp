/*
 * Checks the Turkish and English text tables in two ways. First it parses the XML directly and
 * compares the two tables with each other: keys, empty texts, repeated names and numbered
 * placeholders. Then it goes through Language and ShareMessage, as callers do, and compares the
 * finished sentences. Language, the share notifier and the clipboard are global state, so the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "localization/Language.h"
#include "localization/ShareMessage.h"
#include "platform/core/Resources.h"
#include "platform/net/Share.h"
#include "platform/system/Log.h"
#include "platform/text/Xml.h"
#include "support/ComponentScene.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

// A table's keys (the elements without child elements) with their texts, and its group
// elements.
struct Table {
    std::map<std::string, std::string> texts;
    std::set<std::string> groups;
    std::set<std::string> repeated;
};

// Loads through Resources, then sorts the elements of the document into the three sets of Table. A
// table that cannot be loaded throws, which fails the calling test at once instead of comparing
// empty tables.
Table Read(const std::string& code) {
    const std::optional<std::string> text = Resources::LoadText("XML/Language_" + code);
    if (!text) {
        throw std::runtime_error("no table for " + code);
    }
    const pugi::xml_document doc = Xml::Parse(*text);
    Table table;
    // The path selects the elements at any depth below the root, but not the root itself. For
    // <texts><a><b>x</b></a></texts> it finds a, which becomes a group, and b, which becomes a key
    // with the text "x".
    for (const pugi::xpath_node& found : doc.select_nodes("/*//*")) {
        const pugi::xml_node node = found.node();
        if (node.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; })) {
            table.groups.insert(node.name());
        } else if (!table.texts.emplace(node.name(), node.text().get()).second) {
            table.repeated.insert(node.name());
        }
    }
    return table;
}

// Collects the markers as a set, so their order and number of uses do not count: "[0] of [1]" and
// "[1]: [0], [0]" both give {"[0]", "[1]"}. Translations may move a marker in the sentence but not
// drop or add one.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\[[0-9]+\])");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST(TextTablesTest, BothTablesHoldTheSameKeysEachWithAText) {
    const Table tr = Read("tr");
    const Table en = Read("en");
    std::set<std::string> trKeys, enKeys;
    for (const auto& [key, text] : tr.texts) {
        trKeys.insert(key);
        EXPECT_FALSE(text.empty()) << "tr " << key;
    }
    for (const auto& [key, text] : en.texts) {
        enKeys.insert(key);
        EXPECT_FALSE(text.empty()) << "en " << key;
    }
    EXPECT_EQ(trKeys, enKeys);
    EXPECT_TRUE(tr.repeated.empty()) << "a repeated key hides its later texts";
    EXPECT_TRUE(en.repeated.empty());
    for (const std::string& group : tr.groups) {
        EXPECT_EQ(trKeys.count(group), 0u) << "a group named like a key shadows it: " << group;
    }
    for (const auto& [key, text] : tr.texts) {
        // Keys missing from the English table were reported by the comparison of the key sets
        // above; skipping them here keeps at() from throwing and hiding the remaining results.
        if (en.texts.count(key) != 0) {
            EXPECT_EQ(Placeholders(text), Placeholders(en.texts.at(key))) << key;
        }
    }
    // Equal key sets would also hold if a key vanished from both tables, so these are asked for by
    // name. Looking in the Turkish set is enough once the two sets are equal.
    for (const char* key :
         {"appName", "downloadApp", "downloadAppNoLink", "gameHelp", "weeklyWarning", "newLevels",
          "newPuzzles", "upgradeToImprove", "noMoreVideo", "helpText_1", "helpText_2", "helpText_3",
          "start", "continue", "campaignLong"}) {
        EXPECT_EQ(trKeys.count(key), 1u) << key;
    }
}

// The shipped tables through the game's own lookups.
struct ShippedTablesTest : ::testing::Test {
    ComponentScene scene;
    void SetUp() override { Language::ResetForTesting(); }
    void TearDown() override {
        Share::SetNotifier(nullptr);
        Share::SetClipboard(nullptr);
        Language::ResetForTesting();
    }
};

TEST_F(ShippedTablesTest, CaptionsReadInEitherLanguage) {
    Log::Capture log;
    Language::SetLanguage("tr");
    EXPECT_EQ(Language::getText("start"), "Başla");
    // The arguments fill the table's markers in order, giving "3/12" here.
    EXPECT_EQ(Language::getText("dictionaryCounter", {"3", "12"}), "3/12");
    Language::SetLanguage("en");
    EXPECT_EQ(Language::getText("start"), "Start");
    // The capture covers both languages, so a lookup that logs anything at all fails the test.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ShippedTablesTest, TheShareToastIsWordedByTheGame) {
    std::vector<std::string> toasts;
    // The lambda holds a reference to the local toasts, so the notifier must not outlive this
    // test; TearDown removes it.
    Share::SetNotifier(
        [&](const Share::Shared& shared) { toasts.push_back(ShareMessage::Text(shared)); });
    const std::filesystem::path picture = "/tmp/cache/shared img.png";
    // Folder shortens paths below HOME, so a fixed home keeps the expected texts independent of
    // the machine.
    const ScopedEnv home("HOME", std::string("/home/ada"));
    Language::SetLanguage("en");
    Share::Open("Tilecross", "text", picture);
    // From here on the clipboard accepts the text, and the wording changes from "Ready to share"
    // to "Copied to the clipboard".
    Share::SetClipboard([](const std::string&) { return true; });
    Share::Open("Tilecross", "text", picture);
    Share::Open("Tilecross", "text");
    Language::SetLanguage("tr");
    Share::Open("Tilecross", "text", picture);
    EXPECT_EQ(toasts, (std::vector<std::string>{
                          "Ready to share - picture in /tmp/cache",
                          "Copied to the clipboard - picture in /tmp/cache",
                          "Copied to the clipboard",
                          "Panoya kopyalandı - resim /tmp/cache klasöründe",
                      }));
    // The player's own folders read from their home; a folder that only begins alike does not.
    EXPECT_EQ(ShareMessage::Folder("/home/ada/.cache/tilecross/shared img.png"),
              "~/.cache/tilecross");
    // "/home/adam" begins with the characters of "/home/ada" but is a different folder, so the
    // match has to end at a path separator.
    EXPECT_EQ(ShareMessage::Folder("/home/adam/shared img.png"), "/home/adam");
    // Too long to show whole, the path shrinks to its last folder, and that name is itself cut to
    // its first 15 characters, "a-long-folder-n", with an ellipsis on either side.
    EXPECT_EQ(ShareMessage::Folder("/home/ada/.cache/a-long-folder-name/shared img.png"),
              "\u2026/a-long-folder-n\u2026");
    // Here the last folder is short, so only the part in front of it is replaced.
    EXPECT_EQ(ShareMessage::Folder("/var/tmp/tilecross-test-0123456789/cache/shared img.png"),
              "\u2026/cache");
}

}  // namespace
