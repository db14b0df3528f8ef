#include <limits>
#include <set>

#include "BoardTest.h"
#include "platform/system/Log.h"

namespace {

// A version-2 board: AB across and AC down from cell 0 of a 5 x 5 square.
BoardState Crossing(int version = 2) {
    BoardState s;
    s.categoryId = 1;
    s.wordBoardSize = 2;
    s.tileLetters = u"ABCA";
    s.words = {u"AB", u"AC"};
    s.puzzles = {"0;1;2", "0;2;1"};
    s.puzzleDimension = 5;
    s.foundWords = {false, false};
    s.version = version;
    s.eggsShown = true;
    return s;
}

std::string LetterOf(const WordGrid::GridTile& cell) {
    return cell.gridTileObject->GetComponent<WordLetterTile>()->LetterLabel()->text();
}

class WordGridTest : public BoardTest {};

TEST_F(WordGridTest, VersionTwoBoardsTakeTheExtentOfTheirWordsOlderOnesTheSquare) {
    Play(Crossing(2));
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->rows(), 2);
    ASSERT_EQ(grid->cells().size(), 4u);
    EXPECT_EQ(grid->cells().at(0)->letter, u'A');
    EXPECT_EQ(grid->cells().at(1)->letter, u'B');
    EXPECT_EQ(grid->cells().at(2)->letter, u'C');
    EXPECT_EQ(grid->cells().at(3), nullptr);
    EXPECT_EQ(grid->rowObjects().size(), 1u);
    // The crossing cell is one cell in both words.
    EXPECT_EQ(grid->CellsOf(u"AB")->at(0), grid->CellsOf(u"AC")->at(0));
    EXPECT_EQ(grid->currentWords(), (std::vector<std::u16string>{u"AB", u"AC"}));
    // Cells sit in the layout in grid order: C in the second row, first column.
    const Vector3 a = grid->cells().at(0)->gridTileObject->transform().position();
    const Vector3 c = grid->cells().at(2)->gridTileObject->transform().position();
    EXPECT_FLOAT_EQ(a.x, c.x);
    EXPECT_GT(a.y, c.y);

    Play(Crossing(1));
    EXPECT_EQ(grid->columns(), 5);
    EXPECT_EQ(grid->rows(), 5);
    ASSERT_EQ(grid->cells().size(), 25u);
    EXPECT_EQ(grid->cells().at(1)->letter, u'B');
    EXPECT_EQ(grid->cells().at(5)->letter, u'C');
    EXPECT_EQ(grid->rowObjects().size(), 22u);
    // The cells of the first board went back to the pool.
    int activeCells = 0;
    for (std::size_t i = 0; i < grid->gameObject().childCount(); ++i) {
        SceneObject& child = grid->gameObject().child(i);
        activeCells += child.activeSelf() && child.GetComponent<WordLetterTile>() ? 1 : 0;
    }
    EXPECT_EQ(activeCells, 3);
}

TEST_F(WordGridTest, DimensionsComeFromAcrossAndDownWords) {
    struct Case {
        std::vector<std::string> puzzles;
        std::vector<std::u16string> words;
        int dimension;
        Vector2 expected;
    };
    const std::vector<Case> cases = {
        {{"0;1;2", "0;2;1"}, {u"AB", u"AC"}, 5, {2, 2}},
        {{"7;1;2", "7;2;1"}, {u"ŞEK", u"ŞU"}, 5, {5, 3}},  // row 1, column 2
        {{"0;1;2"}, {u"ABC"}, 4, {3, -1}},                 // no down word
        {{"1;1;1", "7;2;2"}, {u"IĞDIR", u"ĞÜL"}, 6, {4, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordGrid::getDimensions(c.puzzles, c.words, c.dimension), c.expected)
            << c.puzzles.front();
    }
    EXPECT_THROW(WordGrid::getDimensions({"1;2"}, {u"AB"}, 5), std::invalid_argument);
    EXPECT_THROW(WordGrid::getDimensions({"0;3;2"}, {u"AB"}, 5), std::out_of_range);
}

TEST_F(WordGridTest, CellSizeIsTheSmallerOfHeightAndWidthShares) {
    BoardState s = Crossing();
    s.words = {u"ABC", u"ADEF"};  // 3 columns, 4 rows
    s.tileLetters = u"ABCD";
    RectTransform& rect = *grid->gameObject().rectTransform();
    const std::vector<std::pair<Vector2, float>> cases = {
        {{300, 200}, (200 - 15) / 4.0f},
        {{120, 600}, (120 - 10) / 3.0f},
    };
    for (const auto& [size, expected] : cases) {
        rect.SetSizeDelta(size);
        Play(s);
        EXPECT_FLOAT_EQ(grid->tileSize(), expected);
        EXPECT_EQ(grid->gridLayout->cellSize(), (Vector2{expected, expected}));
        EXPECT_EQ(grid->gridLayout->constraintCount(), 3);
        EXPECT_EQ(grid->gridLayout->spacing(), (Vector2{5, 5}));
        EXPECT_FLOAT_EQ(grid->cells().at(0)->gridTileObject->rectTransform()->sizeDelta().x,
                        expected);
    }
}

TEST_F(WordGridTest, HintsGoRoundTheWordsAndSkipShownLetters) {
    BoardState s = Crossing();
    s.words = {u"AB", u"AC", u"BD"};
    s.puzzles = {"0;1;2", "0;2;1", "1;3;1"};  // BD down from B
    s.tileLetters = u"ABCD";
    s.foundWords = {false, true, false};
    Play(s);
    int next = 1;
    int word = -9;
    int letter = -9;
    std::u16string shown;
    ASSERT_TRUE(grid->DisplayNextHint(next, word, letter, shown));  // AC is complete
    EXPECT_EQ(word, 2);
    EXPECT_EQ(letter, 0);  // B of BD
    EXPECT_EQ(shown, u"BD");
    EXPECT_EQ(next, 0);
    ASSERT_TRUE(grid->DisplayNextHint(next, word, letter, shown));
    // A is shown through AC and B through the last hint: nothing left of AB.
    EXPECT_EQ(word, 2);
    EXPECT_EQ(letter, 1);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(LetterOf(*grid->CellsOf(u"BD")->at(1)), "D");
    EXPECT_FALSE(grid->DisplayNextHint(next, word, letter, shown));
    EXPECT_EQ(word, -1);
    EXPECT_EQ(letter, -1);
    EXPECT_EQ(shown, u"");
    EXPECT_EQ(next, 0);
}

TEST_F(WordGridTest, AHintThatCompletesTheLastWordCompletesTheBoard) {
    BoardState s = Crossing();
    s.foundWords = {true, false};
    auto state = Play(s);
    session->SetCurrentGolds(25);
    session->DisplayNextHint();  // C, the last hidden letter of AC
    EXPECT_EQ(session->CurrentGolds(), 15);
    EXPECT_EQ(state->hintLettersShown, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(state->foundWords, (std::vector<bool>{true, true}));
    EXPECT_TRUE(session->activePopups().empty()) << "the revealed letter is seen first";
    Seconds(GameManager::FinishBeatSeconds + 0.1);
    EXPECT_EQ(session->ActiveBoardState(), nullptr);
    ASSERT_EQ(session->activePopups().size(), 1u);
    EXPECT_EQ(session->activePopups()[0]->name(), "FinishPopup");
}

TEST_F(WordGridTest, SetupShowsFoundWordsHintsAndRecordedEggs) {
    BoardState s = Crossing();
    s.words = {u"AB", u"AC", u"BD"};
    s.puzzles = {"0;1;2", "0;2;1", "1;3;1"};
    s.tileLetters = u"ABCD";
    s.foundWords = {true, false, false};
    s.hintLettersShown = {{2, 1}};
    s.eggIndexes = {{0, 1}, {1, 1}};  // B is shown: only C gets its egg
    Play(s);
    EXPECT_EQ(LetterOf(*grid->cells().at(0)), "A");
    EXPECT_EQ(LetterOf(*grid->cells().at(1)), "B");
    EXPECT_EQ(LetterOf(*grid->cells().at(2)), "");  // C, in the second row
    EXPECT_EQ(LetterOf(*grid->cells().at(3)), "D");
    EXPECT_TRUE(grid->cells().at(3)->displayed);
    EXPECT_FALSE(grid->cells().at(2)->displayed);
    auto hasEgg = [](const WordGrid::GridTile& cell) {
        return cell.gridTileObject->GetComponent<WordLetterTile>()->HasEgg();
    };
    EXPECT_FALSE(hasEgg(*grid->cells().at(1)));
    EXPECT_TRUE(hasEgg(*grid->cells().at(2)));
    EXPECT_FALSE(panel->panelActive());
}

TEST_F(WordGridTest, FoundLettersFlyOntoTheirCellsAndReportTheFirstLanding) {
    BoardState s = Square(2, u"ABCD", {u"AB", u"CD"});
    Play(s);
    board->AddSelectedLetter(*board->letterTiles()[2]);
    board->AddSelectedLetter(*board->letterTiles()[3]);
    int landings = 0;
    grid->FoundWord(u"CD", board->selectedLetterTiles(), [&] { ++landings; });
    ASSERT_EQ(grid->letterTilesCopy().size(), 2u);
    const auto& cells = *grid->CellsOf(u"CD");
    EXPECT_TRUE(cells[0]->displayed && cells[1]->displayed);
    EXPECT_EQ(LetterOf(*cells[0]), "");  // the copy shows the letter
    Frame(2);
    EXPECT_EQ(landings, 0);
    Frame(8);  // past 200 ms
    EXPECT_EQ(landings, 1);
    for (std::size_t k = 0; k < 2; ++k) {
        SceneObject& copy = *grid->letterTilesCopy()[k];
        EXPECT_EQ(copy.transform().parent(), grid->animationContainer.get());
        EXPECT_EQ(copy.GetComponent<LetterTile>()->Letter(), k == 0 ? u'C' : u'D');
        EXPECT_EQ(copy.GetComponent<LetterTile>()->backgroundImage->sprite().name(), "tile_puzzle");
        const Vector3 at = copy.transform().position();
        const Vector3 cell = cells[k]->gridTileObject->transform().position();
        EXPECT_NEAR(at.x, cell.x, 0.01);
        EXPECT_NEAR(at.y, cell.y, 0.01);
        EXPECT_NEAR(copy.transform().localScale().x, 1.0, 1e-4);
        EXPECT_EQ(copy.rectTransform()->sizeDelta(),
                  cells[k]->gridTileObject->rectTransform()->sizeDelta());
    }
    // The tiles themselves stay on the board.
    EXPECT_EQ(board->letterTiles()[2]->backgroundImage->sprite().name(), "tile_selected");
    // The copies stay over their cells until the next board.
    Play(s);
    Frame();
    EXPECT_TRUE(grid->letterTilesCopy().empty());
}

TEST_F(WordGridTest, AWordWithoutCellsIsLoggedAndDoesNotHoldTheSessionUp) {
    BoardState s = Square(2, u"ABCD", {u"AB", u"CD"});
    s.puzzles = {"0;1;2"};  // CD has no entry
    auto state = Play(s);
    Log::Capture log;
    int landings = 0;
    grid->FoundWord(u"CD", {}, [&] { ++landings; });
    EXPECT_EQ(log.Count(Log::Level::Error,
                        "There is no word \"CD\" on the WordGrid. Hidding the GameTiles."),
              1);
    EXPECT_EQ(landings, 0);  // nothing lands, so the word counts as landed next frame
    Frame();
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(grid->letterTilesCopy().empty());

    // Played for real as the last word: accepted once, and the board finishes after its
    // beat.
    state->foundWords[0] = true;
    sounds->played.clear();
    std::vector<std::u16string> found;
    board->OnWordFound.push_back(
        [&](const std::u16string& w, const std::vector<Ref<LetterTile>>& tiles, bool) {
            found.push_back(w);
            EXPECT_EQ(tiles.size(), 2u);
        });
    DragTiles({2, 3});
    EXPECT_EQ(found, std::vector<std::u16string>{u"CD"});
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"Letter", "Letter", "Correct"}));
    EXPECT_EQ(log.Count(Log::Level::Error, "TrySelectWord"), 0);
    Frame();
    EXPECT_EQ(state->foundWords, (std::vector<bool>{true, true}));
    EXPECT_FALSE(session->AnimatingWord());
    Seconds(GameManager::FinishBeatSeconds + 0.1);
    EXPECT_EQ(session->ActiveBoardState(), nullptr);
    EXPECT_EQ(session->activePopups().size(), 1u);
}

TEST_F(WordGridTest, EggCellsArePickedFromHiddenLettersOfOpenWords) {
    BoardState s = Crossing();
    Play(s);
    // Candidates A (AB, 0), B (AB, 1), C (AC, 1): the crossing A counts once, for AB; each
    // can be drawn, the last one too.
    std::set<std::array<int, 2>> drawn;
    for (unsigned seed = 0; seed < 60; ++seed) {
        engine->random().Seed(seed);
        const auto one = grid->GetRandomWordLetterTile(1);
        ASSERT_EQ(one.size(), 1u);
        drawn.insert(one[0].second);
    }
    EXPECT_EQ(drawn, (std::set<std::array<int, 2>>{{0, 0}, {0, 1}, {1, 1}}));
    auto all = grid->GetRandomWordLetterTile(5);
    ASSERT_EQ(all.size(), 3u);
    std::vector<std::array<int, 2>> pairs;
    for (const auto& [cell, pair] : all) {
        pairs.push_back(pair);
        EXPECT_NE(cell.get(), nullptr);
    }
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (std::vector<std::array<int, 2>>{{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_TRUE(grid->GetRandomWordLetterTile(0).empty());

    // AB found and C hinted: nothing is left.
    s.foundWords = {true, false};
    s.hintLettersShown = {{1, 1}};
    Play(s);
    EXPECT_TRUE(grid->GetRandomWordLetterTile(3).empty());
    // Two candidates and one egg: either of them.
    s.hintLettersShown.clear();
    s.foundWords = {false, false};
    s.words = {u"AB"};
    s.foundWords = {false};
    s.puzzles = {"0;1;2"};
    s.version = 1;
    Play(s);
    drawn.clear();
    for (unsigned seed = 0; seed < 40; ++seed) {
        engine->random().Seed(seed);
        const auto one = grid->GetRandomWordLetterTile(1);
        ASSERT_EQ(one.size(), 1u);
        drawn.insert(one[0].second);
    }
    EXPECT_EQ(drawn, (std::set<std::array<int, 2>>{{0, 0}, {0, 1}}));
}

TEST_F(WordGridTest, BrokenPuzzleEntriesAreLoggedAndTheRestIsShown) {
    BoardState s = Crossing();
    s.words = {u"AB", u"AC", u"BD"};
    s.foundWords = {false, false, false};
    s.puzzles = {"0;1;2", "0;9;1", "x;1;2", "99;2;1", "0;1;1", "0;2;1"};
    s.hintLettersShown = {{5, 0}};
    s.eggIndexes = {{0, 7}};
    s.nextHintIndex = 7;
    Log::Capture log;
    auto state = Play(s);
    EXPECT_EQ(log.Count(Log::Level::Error, "names word 9"), 1);
    EXPECT_EQ(log.Count(Log::Level::Error, "\"x;1;2\""), 1);
    EXPECT_EQ(log.Count(Log::Level::Error, "\"99;2;1\" starts outside"), 1);
    EXPECT_EQ(log.Count(Log::Level::Error, "second puzzle entry \"0;1;1\""), 1);
    EXPECT_EQ(log.Count(Log::Level::Error, "hint letter 5,0 names no cell"), 1);
    EXPECT_EQ(log.Count(Log::Level::Error, "egg 0,7 names no cell"), 1);
    EXPECT_EQ(grid->currentWords(), (std::vector<std::u16string>{u"AB", u"AC"}));
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->rows(), 2);
    int next = s.nextHintIndex;
    int word = 0;
    int letter = 0;
    std::u16string shown;
    EXPECT_TRUE(grid->DisplayNextHint(next, word, letter, shown));
    EXPECT_EQ(word, 1);  // 7 goes round two words to word 1
    // A stored index near the top of int goes round as well: C of AC, then (AC complete) B.
    const std::vector<std::array<int, 3>> fromTop = {{1, 1, 0}, {0, 1, 1}};
    for (const auto& [expectedWord, expectedLetter, expectedNext] : fromTop) {
        next = std::numeric_limits<int>::max();
        EXPECT_TRUE(grid->DisplayNextHint(next, word, letter, shown));
        EXPECT_EQ(word, expectedWord);
        EXPECT_EQ(letter, expectedLetter);
        EXPECT_EQ(next, expectedNext);
    }
    // A version-2 board without a down word falls back to its square.
    s.puzzles = {"0;1;2"};
    s.hintLettersShown.clear();
    s.eggIndexes.clear();
    Play(s);
    EXPECT_EQ(grid->columns(), 5);
    EXPECT_EQ(log.Count(Log::Level::Error, "needs an across and a down word"), 1);
    // A square too large to count its cells in an int still lays out the words' extent.
    s.puzzles = {"0;1;2", "0;2;1"};
    s.puzzleDimension = 50000;
    Play(s);
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->rows(), 2);
}

}  // namespace
