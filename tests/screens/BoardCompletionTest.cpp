// Boards that must complete whichever way their words were shown, and popups that must not
// free the letter board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/ScriptCommands.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/system/Log.h"
#include "support/Numbered.h"
#include "support/SceneHarness.h"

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

// The drag-tiles line of a path that spells `word` on the board in play.
std::string DragLine(const SceneHarness& h, const std::u16string& word) {
    const auto path = ScriptCommands::FindPath(*h.session().ActiveBoardState(), word);
    std::string line = "drag-tiles";
    for (int tile : path.value()) {
        line += Numbered(" ", tile);
    }
    return line;
}

// How far (screen pixels) the flown letter farthest from a cell is from its nearest cell.
float FarthestFromACell(const WordGrid& grid) {
    float farthest = 0;
    for (const Ref<SceneObject>& copy : grid.letterTilesCopy()) {
        const Vector3 at = copy->transform().position();
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& cell : grid.cells()) {
            const SceneObject* object = cell ? cell->gridTileObject.get() : nullptr;
            if (object == nullptr) {
                continue;  // no cell at this place of the crossword
            }
            const Vector3 c = object->transform().position();
            nearest = std::min(nearest, std::hypot(at.x - c.x, at.y - c.y));
        }
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

}  // namespace

// The last word flies into its cells in sight: the finish popup covers the board only once
// every letter has landed and the finished crossword has been seen for a moment.
TEST(BoardCompletionTest, TheFinishPopupWaitsForTheLastWordToLandInSight) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 4\nwait 3");
    h.Run(DragLine(h, u"ARA") + "\nwait 1");
    ASSERT_FALSE(h.session().HasPopup());
    const WordGrid& grid = *h.scene->wordGrid;
    h.Run(DragLine(h, u"ORA"));
    ASSERT_EQ(grid.letterTilesCopy().size(), 6u);
    ASSERT_GT(FarthestFromACell(grid), 10) << "ORA's letters are on their way";
    int landed = -1;
    int opened = -1;
    for (int frame = 0; frame < 3 * ScriptRunner::FramesPerSecond && opened < 0; ++frame) {
        h.RunFrames(1);
        if (landed < 0 && FarthestFromACell(grid) < 0.01f) {
            landed = frame;
        }
        if (h.session().HasPopup()) {
            opened = frame;
            EXPECT_LT(FarthestFromACell(grid), 0.01f) << "the popup came over letters in flight";
        } else if (landed >= 0) {
            EXPECT_TRUE(h.scene->letterBoard->locked()) << "a finished board takes no drag";
        }
    }
    ASSERT_GE(landed, 0) << "the letters never reached their cells";
    ASSERT_GE(opened, 0) << "the finish popup never opened";
    EXPECT_GE(opened - landed,
              static_cast<int>(GameManager::FinishBeatSeconds * ScriptRunner::FramesPerSecond) - 1)
        << "landed at frame " << landed << ", the popup at frame " << opened;
    ExpectCompleted(h, "1_4");
}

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
    EXPECT_EQ(h.session().FoundWords(), "");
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

// A B / C D: AB and CD across, AC and BD down. With AB and CD found every cell is shown, so
// AC and BD lie wholly under them: they count as found at once, live as after a resume.
TEST(BoardCompletionTest, AWordLyingUnderTheWordsCrossingItCountsLiveAsAfterAResume) {
    const char* const square = "Kare A,B,C,D AB,CD,AC,BD 2 0;1;2,2;2;2,0;3;1,1;4;1";
    const std::string saved =
        "{\"categoryId\":1,\"levelIndex\":5,\"wordBoardSize\":2,\"nextHintIndex\":0,"
        "\"puzzleDimension\":2,\"version\":2,\"eggsShown\":True,"
        "\"words\":[\"AB\",\"CD\",\"AC\",\"BD\"],\"puzzles\":[\"0;1;2\",\"2;2;2\",\"0;3;1\","
        "\"1;4;1\"],\"foundWords\":[True,True,False,False],"
        "\"tileLetters\":[\"A\",\"B\",\"C\",\"D\"],\"hintLetters\":[],\"eggIndexes\":[]}";
    for (const bool resumed : {false, true}) {
        SCOPED_TRACE(resumed ? "resumed" : "live");
        SceneHarness h(SceneHarness::With([&](auto& o) {
            o.assets = {{"Levels/tr/1/6.txt", square}};
            o.saveText = SaveWith(5, resumed ? saved : "");
        }));
        h.Run("wait 0.1\nclick Continue\nwait 3");
        ASSERT_EQ(h.session().StartLevelIndex(), 5);
        if (!resumed) {
            h.Run(DragLine(h, u"AB") + "\nwait 1");
            h.Run(DragLine(h, u"CD") + "\nwait 3");
        }
        ExpectCompleted(h, "1_5");
        EXPECT_EQ(h.session().ActiveLevelIndex(), 6);
    }
}
