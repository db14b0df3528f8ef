/*
 * Checks the rules of a square letter board and of the word grid beside it, as plain calls on
 * values with no engine. On the board, tiles are numbered row by row, Adjacent and Neighbours
 * define a step, and FindPath and FindPaths spell a word by such steps without using a tile twice.
 * For the grid, ParsePuzzleEntry reads an entry, EntryCells and GridWords turn entries into cells,
 * and ShownOpenWords uses those cells to tell which unfound words are fully visible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/BoardRules.h"

TEST(BoardRules, AdjacencyOnASquareBoard) {
    struct Case {
        int a, b, side;
        bool adjacent;
        const char* what;
    };
    // On 4 x 4:   0  1  2  3
    //             4  5  6  7
    //             8  9 10 11
    //            12 13 14 15
    const std::vector<Case> cases = {
        {5, 0, 4, true, "diagonal up left"},
        {5, 1, 4, true, "up"},
        {5, 10, 4, true, "diagonal down right"},
        {5, 13, 4, false, "two rows down"},
        {5, 7, 4, false, "two columns right"},
        {0, 1, 4, true, "top left corner, right"},
        {0, 4, 4, true, "top left corner, down"},
        {0, 5, 4, true, "top left corner, diagonal"},
        {15, 10, 4, true, "bottom right corner, diagonal"},
        {15, 12, 4, false, "bottom row, other end"},
        {3, 4, 4, false, "end of a row to the start of the next"},
        {4, 3, 4, false, "start of a row back to the end of the one above"},
        {7, 8, 4, false, "right edge to the left edge below"},
        {11, 4, 4, false, "right edge to the left edge two rows up"},
        {3, 7, 4, true, "right edge, down"},
        {12, 8, 4, true, "left edge, up"},
        {5, 5, 4, false, "a tile and itself"},
        {-1, 0, 4, false, "a tile before the board"},
        {15, 16, 4, false, "a tile after the board"},
        {0, 1, 1, false, "a board of one tile"},
        {0, 1, 0, false, "no board"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardRules::Adjacent(c.a, c.b, c.side), c.adjacent) << c.what;
        // Adjacency must not depend on the order of the two tiles, so every case is also asked the
        // other way round.
        EXPECT_EQ(BoardRules::Adjacent(c.b, c.a, c.side), c.adjacent) << c.what << ", reversed";
    }
    EXPECT_EQ(BoardRules::Neighbours(5, 4), (std::vector<int>{0, 1, 2, 4, 6, 8, 9, 10}));
    EXPECT_EQ(BoardRules::Neighbours(3, 4), (std::vector<int>{2, 6, 7}));
    EXPECT_EQ(BoardRules::Neighbours(12, 4), (std::vector<int>{8, 9, 13}));
    EXPECT_TRUE(BoardRules::Neighbours(16, 4).empty());
    // Compares the two functions on all 625 pairs of a 5 x 5 board, so a change to one that the
    // other does not follow is caught.
    for (int a = 0; a < 25; ++a) {
        const std::vector<int> near = BoardRules::Neighbours(a, 5);
        for (int b = 0; b < 25; ++b) {
            const bool listed = std::find(near.begin(), near.end(), b) != near.end();
            EXPECT_EQ(listed, BoardRules::Adjacent(a, b, 5)) << a << " and " << b;
        }
    }
}

TEST(BoardRules, PathSearchOverTurkishLetters) {
    // Ş E K
    // İ R E
    // Ğ Ü I
    const std::u16string board = u"ŞEKİREĞÜI";
    struct Case {
        std::u16string word;
        std::optional<BoardRules::Path> path;
        const char* what;
    };
    const std::vector<Case> cases = {
        {u"ŞEKER", BoardRules::Path{0, 1, 2, 5, 4}, "a turn down the right edge"},
        {u"İĞ", BoardRules::Path{3, 6}, "dotted capital I and soft g"},
        {u"ÜI", BoardRules::Path{7, 8}, "dotless capital I"},
        {u"Üİ", BoardRules::Path{7, 3}, "diagonal"},
        {u"Şİ", BoardRules::Path{0, 3}, "down"},
        {u"ŞI", std::nullopt, "I is not İ"},
        {u"KEK", std::nullopt, "the one K cannot be used twice"},
        {u"ŞEŞ", std::nullopt, "the one Ş cannot be used twice"},
        {u"Kİ", std::nullopt, "no wrap from the end of a row"},
        {u"şeker", std::nullopt, "letters compare exactly"},
        {u"", std::nullopt, "the empty word"},
        {u"ŞEKİREĞÜIŞ", std::nullopt, "longer than the board"},
    };
    for (const Case& c : cases) {
        // An empty word gives no path at all, which is different from a path with no tiles.
        EXPECT_EQ(BoardRules::FindPath(board, 3, c.word), c.path) << c.what;
    }

    // Every path, in search order: starts by index, then neighbours row by row.
    EXPECT_EQ(BoardRules::FindPaths(board, 3, u"ER"),
              (std::vector<BoardRules::Path>{{1, 4}, {5, 4}}));
    // The last argument caps the number of paths, and the one kept is the first in search order.
    EXPECT_EQ(BoardRules::FindPaths(board, 3, u"ER", 1), (std::vector<BoardRules::Path>{{1, 4}}));
    // A tile without a letter, and tiles past the letters, match nothing.
    EXPECT_EQ(BoardRules::FindPath(std::u16string(u"AB\0C", 4), 2, std::u16string(u"A\0", 2)),
              std::nullopt);
    // Three letters on a board of side 2 leave tile 3 without one. The step from tile 0 down to
    // tile 2 still works.
    EXPECT_EQ(BoardRules::FindPath(u"ABC", 2, u"AC"), (BoardRules::Path{0, 2}));
    EXPECT_EQ(BoardRules::FindPath(u"ABC", 2, u"ABCA"), std::nullopt);
}

TEST(BoardRules, PathSearchWithAStepBudgetGivesUp) {
    // Every A-path of five tiles is tried before the missing B is known to be missing.
    const std::u16string allA(25, u'A');
    // The budget is passed by reference and counted down, so what is left can be read afterwards.
    std::size_t steps = 1000;
    EXPECT_EQ(BoardRules::FindPath(allA, 5, u"AAAAAB", steps), std::nullopt);
    // A missing path alone could mean either that there is none or that the search gave up; 0
    // steps left shows that the budget ran out.
    EXPECT_EQ(steps, 0u);
    steps = 1000;
    ASSERT_TRUE(BoardRules::FindPath(allA, 5, u"AAAAA", steps));
    // One step is spent per tile placed. The search runs straight along the top row without
    // turning back, so five tiles cost 1000 - 995 = 5.
    EXPECT_EQ(steps, 995u);
}

TEST(BoardRules, PuzzleEntries) {
    struct Good {
        const char* text;
        PuzzleEntry entry;
    };
    for (const Good& g : std::vector<Good>{{"14;2;1", {14, 2, 1}},
                                           {" 3 ; +1 ;2", {3, 1, 2}},
                                           {"0;1;7", {0, 1, 7}},
                                           {"-1;1;2", {-1, 1, 2}}}) {
        // Parsing checks only the form: spaces and a plus sign are accepted, and so are a
        // direction of 7 and a start of -1. Such values are dealt with when the cells are worked
        // out.
        EXPECT_EQ(BoardRules::ParsePuzzleEntry(g.text), g.entry) << g.text;
    }
    struct Bad {
        const char* text;
        const char* message;
    };
    for (const Bad& b : std::vector<Bad>{
             {"", "puzzle entry \"\" does not have three numbers separated by \";\""},
             {"1;2", "puzzle entry \"1;2\" does not have three numbers"},
             {"1;2;3;4", "puzzle entry \"1;2;3;4\" does not have three numbers"},
             {"1,2,3", "puzzle entry \"1,2,3\" does not have three numbers"},
             {"a;1;2", "puzzle entry \"a;1;2\": \"a\" is not an integer"},
             {"1;;2", "puzzle entry \"1;;2\": \"\" is not an integer"},
             {"3000000000;1;2", "does not fit 32 bits"},
         }) {
        try {
            BoardRules::ParsePuzzleEntry(b.text);
            // Reached only when nothing was thrown, which would otherwise let a bad entry pass
            // unnoticed.
            ADD_FAILURE() << b.text << " was read";
        } catch (const std::invalid_argument& e) {
            // Looks for the expected text inside the message, so most cases give just the part
            // that matters.
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }

    // Start 14 in a grid 6 wide is row 2, column 2.
    EXPECT_EQ(BoardRules::EntryCells({14, 2, PuzzleEntry::Down}, 3, 6),
              (std::vector<int>{14, 20, 26}));
    EXPECT_EQ(BoardRules::EntryCells({14, 2, PuzzleEntry::Across}, 3, 6),
              (std::vector<int>{14, 15, 16}));
    EXPECT_EQ(BoardRules::EntryCells({16, 1, PuzzleEntry::Across}, 4, 6),
              (std::vector<int>{16, 17}))
        << "the cells stop at the edge instead of running into the next row";
    // 7 is neither direction, so the entry has no cells. Below, 36 is the first index past a 6 x 6
    // grid.
    EXPECT_TRUE(BoardRules::EntryCells({0, 1, 7}, 3, 6).empty());
    EXPECT_TRUE(BoardRules::EntryCells({36, 1, PuzzleEntry::Down}, 3, 6).empty());
}

TEST(BoardRules, WordsShownByHintsAndCrossingWords) {
    // KAN down from the top right, TAN across the bottom row: they share the N.
    BoardState state;
    state.words = {u"KAN", u"TAN"};
    state.foundWords = {false, false};
    // The middle number counts words from 1, so "2;1;1" places KAN and "6;2;2" places TAN.
    state.puzzles = {"2;1;1", "6;2;2"};
    state.puzzleDimension = 3;
    const auto grid = BoardRules::GridWords(state);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0].cells, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(grid[1].cells, (std::vector<int>{6, 7, 8}));

    // Hints as the grid gives them: K, T, A, A; TAN still lacks its N.
    state.hintLettersShown = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    EXPECT_TRUE(BoardRules::ShownOpenWords(state).empty());
    // KAN's N is TAN's last cell too.
    state.hintLettersShown.emplace_back(0, 2);
    EXPECT_EQ(BoardRules::ShownOpenWords(state), (std::vector<std::size_t>{0, 1}));
    // A found word is no longer open, so it drops out of the result although its cells still show.
    state.foundWords[0] = true;
    EXPECT_EQ(BoardRules::ShownOpenWords(state), (std::vector<std::size_t>{1}));

    // A found word shows its cells: with KAN found, T and A finish TAN.
    state.hintLettersShown = {{1, 0}, {1, 1}};
    // KAN uncovers cell 8, and the hints give cells 6 and 7, which completes TAN without a hint
    // for its N.
    EXPECT_EQ(BoardRules::ShownOpenWords(state), (std::vector<std::size_t>{1}));

    // A second entry of the same word is left out, as the grid leaves it out; a word
    // without cells is never shown.
    state.puzzles = {"2;1;1", "6;2;7", "0;1;2"};
    state.foundWords = {true, false};
    state.hintLettersShown.clear();
    ASSERT_EQ(BoardRules::GridWords(state).size(), 2u);
    EXPECT_TRUE(BoardRules::GridWords(state)[1].cells.empty());
    // With no cells, "all cells shown" would hold trivially for TAN, so a word without cells has
    // to be excluded on its own account.
    EXPECT_TRUE(BoardRules::ShownOpenWords(state).empty());
}
