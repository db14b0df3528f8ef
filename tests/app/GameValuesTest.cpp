/*
 * Checks how the game's tuning values come out of two layers: the config/game asset, and a
 * game.json in a data folder that overrides it key by key. Each test writes the files it needs,
 * reads both layers through the fixture and compares the result with a default-built
 * GameScene::Values, which holds the built-in values. Refused, missing and unreadable input is
 * checked through a Log::Capture, which has to exist before the read it observes. The resource
 * root is shared by the whole process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameScene.h"
#include "platform/core/Resources.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "support/TempFolder.h"

namespace {

// The shipped assets and a data folder of the test's own.
struct GameValuesTest : ::testing::Test {
    TempFolder data;

    void SetUp() override { Resources::ResetRoot(); }
    void TearDown() override { Resources::ResetRoot(); }

    // The stream is a temporary, closed at the end of the statement, so a Read that follows sees
    // the whole file. Opening it truncates, so a second call replaces the first text.
    void WriteOverride(const std::string& text) {
        std::ofstream(data / "game.json", std::ios::binary) << text;
    }
    GameScene::Values Read() {
        return GameScene::ReadValues(ConfigFile::Load("config/game", data / "game.json"));
    }
};

// Compares field by field, so a field added to Values goes unchecked until it gets a line here.
// EXPECT rather than ASSERT lets one run report every field that differs.
void ExpectSame(const GameScene::Values& a, const GameScene::Values& b) {
    EXPECT_EQ(a.startingGolds, b.startingGolds);
    EXPECT_FLOAT_EQ(a.tileSpacing, b.tileSpacing);
    EXPECT_FLOAT_EQ(a.tileTouchOffset, b.tileTouchOffset);
    EXPECT_FLOAT_EQ(a.animationSpeed, b.animationSpeed);
    EXPECT_EQ(a.gameConfig.rewardedVideoPeriod, b.gameConfig.rewardedVideoPeriod);
    EXPECT_EQ(a.gameConfig.rewardedVideoAmount, b.gameConfig.rewardedVideoAmount);
    EXPECT_EQ(a.gameConfig.adPeriod, b.gameConfig.adPeriod);
    EXPECT_EQ(a.gameConfig.completeWeeklyPuzzleAward, b.gameConfig.completeWeeklyPuzzleAward);
    EXPECT_EQ(a.gameConfig.completeNormalLevelAward, b.gameConfig.completeNormalLevelAward);
}

TEST_F(GameValuesTest, ShippedFileHoldsTheBuiltInValuesWithoutComplaint) {
    Log::Capture log;
    ExpectSame(Read(), GameScene::Values{});
    EXPECT_EQ(log.Count(Log::Level::Warning), 0);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
}

TEST_F(GameValuesTest, DataFolderOverridesOnlyTheKeysItSets) {
    WriteOverride(R"({"tileSpacing": 12.5, "rewardedVideoPeriod": 120, "unknownKey": 3})");
    Log::Capture log;
    GameScene::Values expected;
    expected.tileSpacing = 12.5f;
    expected.gameConfig.rewardedVideoPeriod = 120;
    ExpectSame(Read(), expected);
    EXPECT_EQ(log.Count(Log::Level::Warning), 0);
}

TEST_F(GameValuesTest, BadOverridesAreRefusedOneWarningEach) {
    const GameScene::Values defaults;
    struct Case {
        const char* json;
        const char* key;
    };
    // Each case breaks one rule for one key: wrong type, a fraction or a negative for a count,
    // zero where only a positive value is taken, or a number too large. 3000000000 is past the
    // 2147483647 of a 32-bit int, and 1e300 fits a double but not a float, which ends near 3.4e38.
    for (const Case& c : {
             Case{R"({"startingGolds": "500"})", "startingGolds"},
             Case{R"({"startingGolds": 10.5})", "startingGolds"},
             Case{R"({"startingGolds": 3000000000})", "startingGolds"},
             Case{R"({"startingGolds": -1})", "startingGolds"},
             Case{R"({"tileSpacing": -4})", "tileSpacing"},
             Case{R"({"tileSpacing": [1]})", "tileSpacing"},
             Case{R"({"tileTouchOffset": 0})", "tileTouchOffset"},
             Case{R"({"animationSpeed": 0})", "animationSpeed"},
             Case{R"({"animationSpeed": 1e300})", "animationSpeed"},
             Case{R"({"animationSpeed": true})", "animationSpeed"},
         }) {
        WriteOverride(c.json);
        Log::Capture log;
        const GameScene::Values read = Read();
        ExpectSame(read, defaults);
        EXPECT_EQ(log.Count(Log::Level::Warning), 1) << c.json;
        ASSERT_FALSE(log.lines().empty()) << c.json;
        const std::string line = log.lines().at(0).text;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the line begins with the file's path, the key and " = ".
        EXPECT_EQ(line.rfind((data / "game.json").string() + ": \"" + c.key + "\" = ", 0), 0u)
            << line;
        EXPECT_NE(line.find(" is refused: "), std::string::npos) << line;
    }
}

TEST_F(GameValuesTest, ARefusedValueLeavesTheOthersOfTheSameFile) {
    WriteOverride(R"({"startingGolds": 250, "animationSpeed": -300})");
    Log::Capture log;
    const GameScene::Values read = Read();
    EXPECT_EQ(read.startingGolds, 250);
    EXPECT_FLOAT_EQ(read.animationSpeed, GameScene::Values{}.animationSpeed);
    EXPECT_EQ(log.Count(Log::Level::Warning, "\"animationSpeed\" = -300 is refused"), 1);
}

TEST_F(GameValuesTest, UnusableFilesKeepTheBuiltInValues) {
    TempFolder assets;
    // Only the folder is made here; game.json is written further down, so the first read finds
    // neither file.
    std::filesystem::create_directories(assets / "config");
    Resources::SetRoot(assets.path());
    {
        // No file at all in the assets: every key is named once.
        Log::Capture log;
        ExpectSame(Read(), GameScene::Values{});
        EXPECT_EQ(log.Count(Log::Level::Warning, "config/game.json: \"startingGolds\" is missing"),
                  1);
        EXPECT_EQ(log.Count(Log::Level::Warning, "is missing"), 9);
    }
    std::ofstream(assets / "config/game.json") << R"({"startingGolds": 40, "tileSpacing": 30,
        "tileTouchOffset": 0.9, "animationSpeed": 200})";
    // The first text is cut off in the middle of a value; the second is valid JSON but an array,
    // not an object of keys. Either way the whole override is dropped with one error naming its
    // path.
    for (const char* broken : {"{\"startingGolds\": ", "[1, 2]"}) {
        WriteOverride(broken);
        Log::Capture log;
        const GameScene::Values read = Read();
        EXPECT_EQ(read.startingGolds, 40) << "the assets' values stand: " << broken;
        EXPECT_FLOAT_EQ(read.animationSpeed, 200);
        EXPECT_EQ(log.Count(Log::Level::Error, (data / "game.json").string()), 1) << broken;
    }
}

}  // namespace
