// Boards from outside the game (save file, weekly endpoint, remote override) that could
// never be completed are refused where they come in.
#include "data/LevelFormatError.h"
#include "platform/system/Log.h"
#include "support/SessionTestScene.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A board object of the save file on the letter board A B / C D with a 2 x 2 grid.
std::string Board(int categoryId, int levelIndex, const std::string& words,
                  const std::string& puzzles, const std::string& found) {
    return "{\"categoryId\":" + std::to_string(categoryId) +
           ",\"levelIndex\":" + std::to_string(levelIndex) +
           ",\"wordBoardSize\":2,\"nextHintIndex\":0,\"puzzleDimension\":2,\"version\":2,"
           "\"eggsShown\":True,\"words\":[" +
           words + "],\"puzzles\":[" + puzzles + "],\"foundWords\":[" + found +
           "],\"tileLetters\":[\"A\",\"B\",\"C\",\"D\"],\"hintLetters\":[],\"eggIndexes\":[]}";
}

std::string Save(const std::string& boards, const std::string& weeklyLevel) {
    return "{\"currentGolds\":7,\"activeCategory\":1,\"activeLevelIndex\":3,"
           "\"savedBoardStates\":[" +
           boards + "],\"lastWeeklyIndex\":7,\"weeklyLevel\":\"" + weeklyLevel + "\"}";
}

}  // namespace

TEST_F(SessionTest, SavedBoardsThatCanNeverBeCompletedAreRefusedWithOneLineEach) {
    // The weekly board of the answer "AB,,AC", saved with both real words found: it waited
    // for ever, and while a weekly board waits no newer puzzle is asked for.
    const std::string stuckWeekly =
        Board(-1, 7, "\"AB\",\"\",\"AC\"", "\"0;1;2\",\"0;3;1\"", "True,False,True");
    const std::string noCells = Board(1, 1, "\"AB\",\"AC\"", "\"0;1;2\"", "False,False");
    // The one A cannot be used twice.
    const std::string untraceable =
        Board(1, 2, "\"AB\",\"AA\"", "\"0;1;2\",\"0;2;1\"", "False,False");
    const std::string good = Board(2, 0, "\"AB\",\"AC\"", "\"0;1;2\",\"0;2;1\"", "True,False");
    // The answer waits until the refused boards are checked: on a loaded machine the
    // transfer thread could otherwise finish before the routine first waits for it.
    std::atomic<bool> answer{false};
    WeeklyServer server([&answer](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 5000 && !answer.load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        res.set_content("{\"id\":8,\"level\":\"Yeni A,B,C,D AB,AC 2 0;1;2,0;2;1\",\"prize\":50}",
                        "application/json");
    });
    UseEndpoint(server.BaseUrl());
    WriteFile(SavePath(), Save(stuckWeekly + "," + noCells + "," + untraceable + "," + good,
                               "Eski A,B,C,D AB,,AC 2 0;1;2,0;3;1"));
    Log::Capture log;
    GameManager& gm = Build();
    gm.LanguageSet();
    EXPECT_EQ(log.Count(Log::Level::Error,
                        "GameManager.LoadSave refused board weekly_7: word 2 "
                        "is empty"),
              1);
    EXPECT_EQ(log.Count(Log::Level::Error,
                        "GameManager.LoadSave refused board 1_1: word \"AC\" has no cells"),
              1);
    EXPECT_EQ(log.Count(Log::Level::Error,
                        "GameManager.LoadSave refused board 1_2: word \"AA\" cannot be traced"),
              1);
    EXPECT_EQ(log.Count(Log::Level::Error), 3);
    ASSERT_EQ(gm.SavedBoardStates().size(), 1u);
    EXPECT_TRUE(gm.SavedBoardStates().contains("2_0"));
    answer = true;

    // Without the stuck board the endpoint is asked again, and the next puzzle comes in.
    EXPECT_TRUE(FramesUntil([&] { return gm.web().PendingCount() == 0; }, 15));
    EXPECT_EQ(server.requests.load(), 1);
    EXPECT_TRUE(gm.SavedBoardStates().contains("weekly_8"));
    EXPECT_TRUE(badge->activeSelf());
}

// A remote level that cannot make a board that plays must not take its level from the
// player: the shipped level plays, and the refusal is logged once, not at every press.
TEST_F(SessionTest, ARefusedRemoteLevelPlaysTheShippedOneAndIsLoggedOnce) {
    struct Case {
        std::string line;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"only_three fields here", "level line has 3 fields instead of five"},
        {"Kötü A,B,C,D AB 2 0;5;2", "names word 5 of 1"},
        // A B C / D E F / G H I: the corners A and I are not neighbours.
        {"Uzak A,B,C,D,E,F,G,H,I AB,AI 3 0;1;2,0;2;1", "word \"AI\" cannot be traced"},
        {"Çapraz A,B,C,D AB,CD 2 0;1;2,0;2;1", "cross at cell 0 with different letters"},
        {"Uzun A,B,C,D AB,AC 2 0;1;2,0;2;1 " + std::string(100000 - 31, 'x'),
         "bytes is longer than"},
    };
    GameManager& gm = Build();
    gm.LanguageSet();
    const LevelInfo shipped = gm.CategoryInfos()[1].levelInfos[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        analytics->overrideCategory = 2;
        analytics->overrideLevel = 0;
        analytics->overrideLine = c.line;
        Log::Capture log;
        for (int press = 0; press < 3; ++press) {
            ASSERT_TRUE(gm.StartLevel(2, 0, true));
            EXPECT_EQ(gm.ActiveBoardState()->words, shipped.words);
        }
        EXPECT_EQ(log.Count(Log::Level::Warning, "refused the remote level of category 2, level 0"),
                  1);
        EXPECT_EQ(log.Count(Log::Level::Warning, c.fault), 1);
        EXPECT_EQ(log.Count(Log::Level::Error), 0);
        EXPECT_EQ(gm.CategoryInfos()[1].levelInfos[0], shipped);
        gm.RemoveBoard(2, 0);
    }
    // An override that plays still replaces the level.
    analytics->overrideLine = "Yeni A,B,C,D AB,AC 2 0;1;2,0;2;1";
    ASSERT_TRUE(gm.StartLevel(2, 0, true));
    EXPECT_EQ(gm.ActiveBoardState()->words, (std::vector<std::u16string>{u"AB", u"AC"}));
}
