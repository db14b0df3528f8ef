/*
 * Checks how a level becomes a saved board state and which damaged states
 * Utilities::FindBoardStateFault refuses. The tests start from one small playable state; the fault
 * table damages a fresh one in each case and looks for a message that names the damage. An empty
 * message means no fault was found, so the last checks also pin down unusual layouts that must
 * still pass.
 */
#include <gtest/gtest.h>

#include "data/Utilities.h"
#include "session/GameManager.h"

namespace {
// Builds a 2x2 letter board, A B above C and a blank, with a 5x5 word grid. A puzzle entry reads
// start cell;word number counted from 1;direction, where 2 is across and 1 is down. So AB takes
// cells 0 and 1, AC takes cells 0 and 5, and they share the A.
BoardState Playable() {
    WordBoard board;
    board.categoryId = 3;
    board.levelIndex = 12;
    board.size = 2;
    board.words = {u"AB", u"AC"};
    board.puzzles = {"0;1;2", "0;2;1"};
    board.puzzleDimension = 5;
    for (char16_t letter : std::u16string(u"ABCD")) {
        board.wordTiles.push_back({false, true, letter, 0, false});
    }
    board.wordTiles[3].hasLetter = false;
    return GameManager::CreateNewBoardState(board, true);
}
}  // namespace

TEST(BoardState, CreateNewBoardStateCopiesTheLevel) {
    const BoardState state = Playable();
    EXPECT_EQ(state.categoryId, 3);
    EXPECT_EQ(state.levelIndex, 12);
    EXPECT_EQ(state.wordBoardSize, 2);
    // The tile without a letter is stored as a zero character. The length is given because the
    // literal would otherwise end after C.
    EXPECT_EQ(state.tileLetters, std::u16string(u"ABC\0", 4));
    EXPECT_EQ(state.foundWords, (std::vector<bool>{false, false}));
    EXPECT_EQ(state.version, 2);
    EXPECT_EQ(state.nextHintIndex, 0);
    EXPECT_FALSE(state.eggsShown);
    EXPECT_TRUE(state.hintLettersShown.empty());
    EXPECT_TRUE(state.eggIndexes.empty());
    // eggsShown starts as the opposite of the second argument: true gave false above, false gives
    // true here.
    WordBoard noEggs;
    EXPECT_TRUE(GameManager::CreateNewBoardState(noEggs, false).eggsShown);
    EXPECT_EQ(Utilities::FindBoardStateFault(state), "");
}

TEST(BoardState, FaultsThatWouldBreakTheBoardOrTheGrid) {
    struct Case {
        const char* fault;
        std::function<void(BoardState&)> change;
    };
    const std::vector<Case> cases = {
        {"board side -1", [](BoardState& s) { s.wordBoardSize = -1; }},
        {"3 tile letters do not make a board of side 2",
         [](BoardState& s) { s.tileLetters.pop_back(); }},
        {"tile 1 holds half of a surrogate pair",
         [](BoardState& s) { s.tileLetters[1] = u'\xD83D'; }},
        {"puzzleDimension 13", [](BoardState& s) { s.puzzleDimension = 13; }},
        {"puzzleDimension 0", [](BoardState& s) { s.puzzleDimension = 0; }},
        {"names word 0", [](BoardState& s) { s.puzzles[0] = "0;0;2"; }},
        {"does not have three numbers", [](BoardState& s) { s.puzzles[0] = "0;1"; }},
        {"\"x;1;2\": \"x\" is not an integer", [](BoardState& s) { s.puzzles[0] = "x;1;2"; }},
        {"starts outside", [](BoardState& s) { s.puzzles[0] = "-1;1;2"; }},
        {"runs off", [](BoardState& s) { s.puzzles[1] = "20;2;1"; }},
        // A down word in a column that no across word reaches lies outside the extent.
        {"lies outside the 2x2 grid", [](BoardState& s) { s.puzzles[1] = "3;2;1"; }},
        {"65 words",
         [](BoardState& s) {
             // foundWords grows along with words, so that the number of words is the fault and not
             // a mismatch between the two lists.
             s.words.assign(65, u"A");
             s.foundWords.assign(65, false);
         }},
        {"egg 1,2",
         [](BoardState& s) {
             s.eggIndexes = {{1, 2}};
         }},
        {"hint letter -1,0",
         [](BoardState& s) {
             s.hintLettersShown = {{-1, 0}};
         }},
        {"nextHintIndex 2", [](BoardState& s) { s.nextHintIndex = 2; }},
        // Boards that could never be completed.
        {"word 2 is empty", [](BoardState& s) { s.words[1].clear(); }},
        {"word \"AC\" has no cells in the grid", [](BoardState& s) { s.puzzles.pop_back(); }},
        {"word \"AA\" cannot be traced on the letter board",
         [](BoardState& s) { s.words[1] = u"AA"; }},
        // AB across and CA down both start at cell 0.
        {"words \"AB\" and \"CA\" cross at cell 0 with different letters",
         [](BoardState& s) { s.words[1] = u"CA"; }},
    };
    for (const Case& c : cases) {
        BoardState state = Playable();
        c.change(state);
        EXPECT_NE(Utilities::FindBoardStateFault(state).find(c.fault), std::string::npos)
            << c.fault << " / " << Utilities::FindBoardStateFault(state);
    }
    // Version 1 keeps the square grid, where the same entry is fine; an unknown direction
    // places nothing, which leaves that word without cells.
    BoardState square = Playable();
    square.version = 1;
    // On the 5x5 square AC runs down from cell 3 through cell 8, clear of AB.
    square.puzzles[1] = "3;2;1";
    EXPECT_EQ(Utilities::FindBoardStateFault(square), "");
    square.puzzles[1] = "0;2;7";
    EXPECT_EQ(Utilities::FindBoardStateFault(square), "word \"AC\" has no cells in the grid");
    // Words in one direction only: the word grid falls back to the full square.
    BoardState oneWay = Playable();
    // AC now runs across cells 6 and 7, one row below AB, so no word runs down.
    oneWay.puzzles[1] = "6;2;2";
    EXPECT_EQ(Utilities::FindBoardStateFault(oneWay), "");
}
