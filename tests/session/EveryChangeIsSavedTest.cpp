#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"
#include "support/SessionTestScene.h"

namespace {

// The board of level 1_1 (EV, EŞ) as a save file holds it, with `found` as its flags.
std::string Board(const std::string& found, int categoryId = 1, int levelIndex = 1) {
    return "{\"categoryId\":" + std::to_string(categoryId) +
           ",\"levelIndex\":" + std::to_string(levelIndex) +
           ",\"wordBoardSize\":2,\"nextHintIndex\":0,\"puzzleDimension\":2,\"version\":2,"
           "\"eggsShown\":True,\"words\":[\"EV\",\"EŞ\"],\"puzzles\":[\"0;1;2\",\"0;2;1\"],"
           "\"foundWords\":[" +
           found +
           "],\"tileLetters\":[\"E\",\"V\",\"Ş\",\"A\"],\"hintLetters\":[],\"eggIndexes\":[]}";
}

std::string Document(const std::string& boards, const std::string& weeklyLevel) {
    return "{\"currentGolds\":50,\"activeCategory\":1,\"activeLevelIndex\":0,"
           "\"savedBoardStates\":[" +
           boards + "],\"lastWeeklyIndex\":3,\"weeklyLevel\":\"" + weeklyLevel + "\"}";
}

}  // namespace

TEST_F(SessionTest, AHintThatFinishesNoWordIsSaved) {
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.SetCurrentGolds(100);
    ASSERT_TRUE(gm.StartLevel(1, 1, true));
    Frame();
    gm.DisplayNextHint();  // the E of EV; EV is not finished
    ASSERT_EQ(gm.ActiveBoardState()->foundWords, (std::vector<bool>{false, false}));
    Frame();
    const JsonNode saved = JsonNode::Parse(ReadFile(SavePath()));
    EXPECT_EQ(saved["currentGolds"].AsInt(), 90);
    const JsonNode& board = saved["savedBoardStates"][0];
    ASSERT_EQ(board["hintLetters"].Count(), 1u);
    EXPECT_EQ(board["hintLetters"][0].Value(), "0,0");
    EXPECT_EQ(board["nextHintIndex"].AsInt(), 1);
}

TEST_F(SessionTest, ClearingTheWeeklyPuzzleAndRestartingABoardAreSaved) {
    WriteFile(SavePath(), Document(Board("True,False"), "Haftalık A,B,C,D AB,AC 2 0;1;2,0;2;1"));
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.ClearWeekly();
    Frame();
    EXPECT_EQ(JsonNode::Parse(ReadFile(SavePath()))["weeklyLevel"].Value(), "");

    ASSERT_TRUE(gm.StartLevel(1, 1, true));
    Frame();
    gm.RestartBoard();
    Frame();
    const JsonNode saved = JsonNode::Parse(ReadFile(SavePath()));
    ASSERT_EQ(saved["savedBoardStates"].Count(), 1u);
    const JsonNode& found = saved["savedBoardStates"][0]["foundWords"];
    EXPECT_FALSE(found[0].AsBool());
    EXPECT_FALSE(found[1].AsBool());
}

// Save writes each board once, so a second copy under the same id was never written by the
// game: the first one, as the file reads, is the board; the later one is dropped with a line.
TEST_F(SessionTest, OfTwoBoardsWithOneIdTheFirstInTheFileIsKept) {
    WriteFile(SavePath(), Document(Board("True,False") + "," + Board("False,False"), ""));
    GameManager& gm = Build();
    Log::Capture log;
    gm.LanguageSet();
    ASSERT_EQ(gm.SavedBoardStates().size(), 1u);
    EXPECT_EQ(gm.SavedBoardStates().at("1_1")->foundWords, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.Count(Log::Level::Error, "Exception1 : An item with the same key"), 1);
}

TEST_F(SessionTest, AWeeklyBoardDoesNotWaitWhenThereIsNoWeeklyLevel) {
    // A weekly board left from a puzzle already given up: nothing to play.
    WriteFile(SavePath(), Document(Board("False,False", -1, 3), ""));
    GameManager& gm = Build();
    gm.LanguageSet();
    EXPECT_FALSE(badge->activeSelf());
    WriteFile(SavePath(),
              Document(Board("False,False", -1, 3), "Haftalık A,B,C,D AB,AC 2 0;1;2,0;2;1"));
    gm.LanguageSet();
    EXPECT_TRUE(badge->activeSelf());
}
