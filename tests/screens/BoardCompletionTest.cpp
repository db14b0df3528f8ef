// Boards that must complete whichever way their words were shown, and popups that must not
// free the letter board.
#include <gtest/gtest.h>

#include "SceneHarness.h"
#include "platform/Log.h"

namespace {

// A save file at progress (1, activeLevel) with one board in it.
std::string SaveWith(int activeLevel, const std::string& board) {
    return "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":" +
           std::to_string(activeLevel) + ",\"savedBoardStates\":[" + board +
           "],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
}

// The board object of the levels "A,A,R,O ARA,ORA 3 2;1;1,6;2;2" (tr/1 index 0 and 4): ARA
// runs down the right column and ORA across the bottom row; they share the last A.
std::string AraOra(int levelIndex, const std::string& found, const std::string& hints) {
    return "{\"categoryId\":1,\"levelIndex\":" + std::to_string(levelIndex) +
           ",\"wordBoardSize\":2,\"nextHintIndex\":0,\"puzzleDimension\":3,\"version\":2,"
           "\"eggsShown\":True,\"words\":[\"ARA\",\"ORA\"],\"puzzles\":[\"2;1;1\",\"6;2;2\"],"
           "\"foundWords\":[" +
           found + "],\"tileLetters\":[\"A\",\"A\",\"R\",\"O\"],\"hintLetters\":[" + hints +
           "],\"eggIndexes\":[]}";
}

void ExpectCompleted(const SceneHarness& h, const std::string& boardId) {
    const JsonNode state = h.State();
    EXPECT_TRUE(state["activeBoard"].IsNull());
    EXPECT_FALSE(state["savedBoards"].HasKey(boardId));
    ASSERT_EQ(h.session().activePopups().size(), 1u);
    EXPECT_EQ(h.session().activePopups()[0]->name(), "FinishPopup");
}

}  // namespace

TEST(BoardCompletionTest, HintsThatShowEveryCellCompleteTheBoard) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 4\nwait 3");
    // ARA's A, ORA's O, ARA's R, ORA's R, ARA's last A: that A is ORA's last cell as well.
    for (int i = 0; i < 5; ++i) {
        h.Run("click Hint");
    }
    h.Run("wait 0.5");
    ExpectCompleted(h, "1_4");
    EXPECT_EQ(h.session().CurrentGolds(), 50);
    // Words given by hints are not words the player found: the dictionary list stays empty.
    EXPECT_EQ(h.engine.settings().GetString("FoundWords"), "");
}

TEST(BoardCompletionTest, ABoardSavedWithAWordShownButOpenCompletesWhenResumed) {
    // As saved before: every cell shown by hints, ARA found, ORA open.
    SceneHarness h(SceneHarness::With([](auto& o) {
        o.saveText =
            SaveWith(0, AraOra(4, "True,False", "\"0,0\",\"1,0\",\"0,1\",\"1,1\",\"0,2\""));
    }));
    h.Run("wait 0.1\nstart 1 4\nwait 3");
    ExpectCompleted(h, "1_4");
    EXPECT_EQ(h.session().CurrentGolds(), 100);
}

TEST(BoardCompletionTest, ARestoredBoardWithEveryWordFoundCompletesOnEveryLevel) {
    // The game ended between the last word and the landing of its first letter.
    const std::string fourByFour =
        "{\"categoryId\":1,\"levelIndex\":2,\"wordBoardSize\":4,\"nextHintIndex\":0,"
        "\"puzzleDimension\":5,\"version\":2,\"eggsShown\":True,"
        "\"words\":[\"MASA\",\"KAS\",\"KEL\",\"SAL\"],"
        "\"puzzles\":[\"10;1;2\",\"2;2;1\",\"2;3;2\",\"8;4;1\"],"
        "\"foundWords\":[True,True,True,True],"
        "\"tileLetters\":[\"K\",\"E\",\"L\",\"İ\",\"M\",\"A\",\"S\",\"A\",\"Y\",\"O\",\"L\","
        "\"U\",\"T\",\"E\",\"R\",\"Z\"],\"hintLetters\":[],\"eggIndexes\":[]}";
    struct Case {
        const char* what;
        int level;
        std::string board;
        std::string script;
    };
    const std::vector<Case> cases = {
        // Its title overlay follows the tutorial, and completes the board where it ends.
        {"the first level, once its tutorial is closed", 0, AraOra(0, "True,True", ""),
         "click close\nwait 3"},
        {"a level with the title overlay", 2, fourByFour, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHarness h(
            SceneHarness::With([&](auto& o) { o.saveText = SaveWith(c.level, c.board); }));
        h.Run("wait 0.1\nclick Continue\nwait 3\n" + c.script);
        ASSERT_EQ(h.State()["screen"].Value(), "game");
        ExpectCompleted(h, "1_" + std::to_string(c.level));
        // The finish popup moved the progress on, as for a board finished by play.
        EXPECT_EQ(h.session().ActiveLevelIndex(), c.level + 1);
    }
}

TEST(BoardCompletionTest, APopupThatDoesNotExistLeavesTheBoardLocked) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 0.5");
    ASSERT_TRUE(h.scene->letterBoard->locked());
    Log::Capture log;
    // A popup this build does not have, during the title overlay.
    h.session().OpenPopup("Nowhere");
    h.Run("drag-tiles 4 5 6 7\nwait 0.5");
    EXPECT_EQ(
        log.Count(Log::Level::Warning, "GameManager.OpenPopup: there is no popup \"Nowhere\""), 1);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    EXPECT_TRUE(h.scene->letterBoard->locked());
    EXPECT_FALSE(h.session().ActiveBoardState()->foundWords.at(0));
    EXPECT_TRUE(h.session().activePopups().empty());

    // An unknown id that is part of an open popup's name does not close that popup.
    h.Run("wait 3\nclick Pause");
    ASSERT_EQ(h.session().activePopups().size(), 1u);
    h.session().OpenPopup("Paus");
    ASSERT_EQ(h.session().activePopups().size(), 1u);
    EXPECT_EQ(h.session().activePopups()[0]->name(), "PausePopup");
    EXPECT_TRUE(h.scene->letterBoard->locked());

    h.session().ClosePopup();
    h.Run("drag-tiles 4 5 6 7\nwait 0.5");
    EXPECT_TRUE(h.session().ActiveBoardState()->foundWords.at(0));
}
