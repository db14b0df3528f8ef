#include "data/LevelFormatError.h"
#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"
#include "support/SessionTestScene.h"

namespace {

const char* const kLevel = "Ad A,B,C,D AB,AC 2 0;1;2,0;2;1";

// Levels of "tr" where some files exist but cannot be read or parsed:
//   1 "Bir", 5 levels: 2 is a folder, 4 is larger than a resource may be;
//   2: a header without a level count;  3 "Üç", 3 levels: 1 is not a level line;
//   4: the category file is a folder;   5 "Beş", 1 level.
std::filesystem::path WriteBrokenLevels(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    auto put = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file, std::ios::binary) << text;
    };
    put("Levels/tr/1/0.txt", "Bir,5");
    for (int n : {1, 3, 5}) {
        put("Levels/tr/1/" + std::to_string(n) + ".txt",
            "Seviye_" + std::to_string(n) + " A,B,C,D AB,AC 2 0;1;2,0;2;1");
    }
    fs::create_directories(root / "Levels/tr/1/2.txt");
    put("Levels/tr/1/4.txt", kLevel);
    fs::resize_file(root / "Levels/tr/1/4.txt", Resources::MaxBytes + 1);
    put("Levels/tr/2/0.txt", "İki");
    put("Levels/tr/2/1.txt", kLevel);
    put("Levels/tr/3/0.txt", "Üç,3");
    put("Levels/tr/3/1.txt", "only three fields");
    put("Levels/tr/3/2.txt", kLevel);
    put("Levels/tr/3/3.txt", kLevel);
    fs::create_directories(root / "Levels/tr/4/0.txt");
    put("Levels/tr/5/0.txt", "Beş,1");
    put("Levels/tr/5/1.txt", kLevel);
    return root;
}

}  // namespace

TEST_F(SessionTest, LevelsThatCannotBeReadKeepTheirPlaceAndLeaveTheOthersPlayable) {
    Resources::SetRoot(WriteBrokenLevels(dataDir / "assets"));
    GameManager& gm = Build();
    Log::Capture log;
    gm.LanguageSet();
    // Start-up reads the levels of the category in play; the others are read on first use.
    EXPECT_EQ(log.Count(Log::Level::Error, "tr/3/1"), 0);
    gm.CategoryInfos();

    // One line for each thing left out, naming it.
    EXPECT_EQ(log.Count(Log::Level::Error, "left out"), 5);
    for (const char* what : {"tr/1/2", "tr/1/4", "tr/2/0", "tr/3/1", "tr/4/0"}) {
        EXPECT_EQ(log.Count(Log::Level::Error, what), 1) << what;
    }
    ASSERT_EQ(gm.CategoryInfos().size(), 5u);
    const CategoryInfo& first = gm.CategoryInfos()[0];
    ASSERT_EQ(first.levelInfos.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(first.levelInfos[i].index, i);  // positions and ids agree around the gaps
        EXPECT_EQ(first.levelInfos[i].playable, i != 1 && i != 3) << i;
    }
    EXPECT_EQ(first.levelInfos[2].name, "Seviye 3");
    // A category file that cannot be read keeps the levels it has; unnamed, it shows its
    // number.
    EXPECT_EQ(gm.CategoryInfos()[1].name, "İki");
    ASSERT_EQ(gm.CategoryInfos()[1].levelInfos.size(), 1u);
    EXPECT_TRUE(gm.CategoryInfos()[1].levelInfos[0].playable);
    EXPECT_EQ(gm.CategoryInfos()[3].name, "4");
    EXPECT_TRUE(gm.CategoryInfos()[3].levelInfos.empty());
    EXPECT_EQ(gm.CategoryInfos()[4].name, "Beş");

    // A level that cannot be read is refused; its neighbours and later categories play.
    EXPECT_THROW(gm.StartLevel(1, 1, true), LevelFormatError);
    EXPECT_THROW(gm.StartLevel(3, 0, true), LevelFormatError);
    EXPECT_TRUE(gm.StartLevel(1, 2, true));
    EXPECT_EQ(topBar->title, "Seviye 3");
    EXPECT_TRUE(gm.StartLevel(3, 1, true));
    EXPECT_TRUE(gm.StartLevel(5, 0, true));

    // Progress moves past a level that cannot be played, and is saved so.
    gm.OnCompleteScreenShown();  // level 0 done
    EXPECT_EQ(gm.ActiveLevelIndex(), 2);
    EXPECT_EQ(gm.ActiveLevel()->name, "Seviye 3");
    gm.OnCompleteScreenShown();
    EXPECT_EQ(gm.ActiveLevelIndex(), 4);
    gm.ChangeCategory();  // to "İki", whose one level plays
    EXPECT_EQ(gm.ActiveCategoryId(), 2);
    EXPECT_EQ(gm.ActiveLevelIndex(), 0);
    gm.ChangeCategory();  // to "Üç", past its first level
    EXPECT_EQ(gm.ActiveCategoryId(), 3);
    EXPECT_EQ(gm.ActiveLevelIndex(), 1);
    Frame();
    const JsonNode saved = JsonNode::Parse(ReadFile(SavePath()));
    EXPECT_EQ(saved["activeCategory"].AsInt(), 3);
    EXPECT_EQ(saved["activeLevelIndex"].AsInt(), 1);
}

TEST_F(SessionTest, ASavedProgressOnALevelThatCannotBeReadMovesPastIt) {
    Resources::SetRoot(WriteBrokenLevels(dataDir / "assets"));
    WriteFile(SavePath(),
              "{\"currentGolds\":7,\"activeCategory\":1,\"activeLevelIndex\":1,"
              "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}");
    GameManager& gm = Build();
    gm.LanguageSet();
    EXPECT_EQ(gm.ActiveLevelIndex(), 2);
    Frame();
    EXPECT_EQ(JsonNode::Parse(ReadFile(SavePath()))["activeLevelIndex"].AsInt(), 2);
    EXPECT_EQ(gm.CurrentGolds(), 7);
}

TEST_F(SessionTest, APlayerInsideACategoryWhoseFileCannotBeReadKeepsTheirPlace) {
    Resources::SetRoot(WriteBrokenLevels(dataDir / "assets"));
    WriteFile(SavePath(),
              "{\"currentGolds\":7,\"activeCategory\":2,\"activeLevelIndex\":0,"
              "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}");
    GameManager& gm = Build();
    gm.LanguageSet();
    EXPECT_EQ(gm.ActiveCategoryId(), 2);
    EXPECT_EQ(gm.ActiveLevelIndex(), 0);
    ASSERT_NE(gm.ActiveLevel(), nullptr);
    EXPECT_TRUE(gm.StartLevel(2, 0, true));
}
