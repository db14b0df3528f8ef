#include "BoardTest.h"
#include "app/scene/SceneKit.h"
#include "platform/system/Log.h"

namespace {

//  K E D İ      0  1  2  3
//  A Ş L M      4  5  6  7
//  R T U N      8  9 10 11
//  S O Ç Z     12 13 14 15
const std::u16string kLetters = u"KEDİAŞLMRTUNSOÇZ";
// The answers of the default board; RTUN is there so that R, RT and RTU begin an answer and
// stand after a release.
const std::vector<std::u16string> kWords = {u"KEDİ", u"AŞK", u"KAR", u"RTUN"};

// One report of OnSelectedWordChanged. The defaulted comparison lets a test match a whole sequence
// of reports, order included, against a literal vector.
struct Change {
    std::u16string word;
    bool isCorrect;
    bool operator==(const Change&) const = default;
};

class LetterBoardTest : public BoardTest {
protected:
    std::shared_ptr<BoardState> PlayDefault(std::vector<std::u16string> words = kWords) {
        auto state = Play(Square(4, kLetters, std::move(words)));
        board->OnSelectedWordChanged.push_back([this](const std::u16string& w, bool c) {
            changes.push_back({w, c});
        });
        board->OnWordFound.push_back(
            [this](const std::u16string& w, const std::vector<Ref<LetterTile>>& tiles, bool) {
                found.push_back(w);
                for (const auto& t : tiles) {
                    selectedLookDuringEvent = selectedLookDuringEvent && t->Selected();
                }
            });
        board->OnAlreadyFound.push_back(
            [this](const std::u16string& w) { alreadyFound.push_back(w); });
        return state;
    }
    int Shaking() const {
        int count = 0;
        for (const auto& t : board->letterTiles()) {
            count += t->Shaking() ? 1 : 0;
        }
        return count;
    }
    std::vector<Change> changes;
    std::vector<std::u16string> alreadyFound;
    std::vector<std::u16string> found;
    bool selectedLookDuringEvent = true;
};

TEST_F(LetterBoardTest, SetupLaysTheLettersOutAsScaledTilesFromThePool) {
    PlayDefault();
    ASSERT_EQ(board->letterTiles().size(), 16u);
    EXPECT_EQ(board->currentBoardSize(), 4);
    const float spacing = Values.tileSpacing;
    // Four tiles in a row have three gaps between them, hence the side less 3 spacings, divided by
    // 4.
    EXPECT_FLOAT_EQ(board->currentTileSize(), (BoardSide() - 3 * spacing) / 4);
    for (int i = 0; i < 16; ++i) {
        const LetterTile& tile = *board->letterTiles()[i];
        EXPECT_EQ(tile.TileIndex(), i);
        EXPECT_EQ(tile.Letter(), kLetters[i]);
        EXPECT_EQ(tile.gameObject().name(), "tile_" + std::to_string(i));
        EXPECT_FLOAT_EQ(tile.transform().localScale().x,
                        board->currentTileSize() / scene::LetterTileSide);
    }
    // The board holds UTF-16 letters while the label's text is a narrow string, so a letter
    // outside ASCII also checks the conversion.
    EXPECT_EQ(board->letterTiles()[5]->LetterText()->text(), "Ş");
    // Row by row from the top, at the canvas scale of 0.5.
    const float step = (board->currentTileSize() + spacing) * 0.5f;
    // Neighbouring centres lie one tile and one gap apart. Screen y grows upwards, so tile 0 in
    // the top row has the larger y than tile 4 below it.
    EXPECT_NEAR(TileCentre(1).x - TileCentre(0).x, step, 0.01);
    EXPECT_NEAR(TileCentre(0).y - TileCentre(4).y, step, 0.01);

    // A second board reuses the pooled tiles and replaces the holders.
    Play(Square(3, u"ABCDEFGHI", {u"ABC"}));
    EXPECT_EQ(board->letterTiles().size(), 9u);
    // The pool still owns the 16 tiles of the first board: 9 serve the new one and the other 7
    // must be inactive, which the count below confirms.
    EXPECT_EQ(session->LetterTilePool()->instantiatedObjects().size(), 16u);
    Frame();
    int active = 0;
    for (SceneObject* o : session->LetterTilePool()->instantiatedObjects()) {
        active += o->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, 9);
    EXPECT_EQ(board->gridGameObjects().size(), 9u);
}

// An index is row * 4 + column. Tile 5 is row 1, column 1, with all eight neighbours; tile 3 ends
// row 0 and tile 12 starts row 3, so each has only three.
TEST_F(LetterBoardTest, NeighboursOfTheLastTileAreTheOnlyChoices) {
    PlayDefault();
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {5, {0, 1, 2, 4, 6, 8, 9, 10}},
        {3, {2, 6, 7}},  // tile 4 follows in index but not on the board
        {12, {8, 9, 13}},
    };
    for (const auto& [last, expected] : cases) {
        board->ClearTiles();
        board->AddSelectedLetter(*board->letterTiles()[last]);
        std::vector<int> selectable;
        for (int i = 0; i < 16; ++i) {
            // Selected tiles are filtered out here, so the expected lists hold only new choices,
            // whatever CheckCanSelectTile answers for the last tile itself.
            if (board->CheckCanSelectTile(i) && !board->letterTiles()[i]->Selected()) {
                selectable.push_back(i);
            }
        }
        EXPECT_EQ(selectable, expected) << "last tile " << last;
    }
}

TEST_F(LetterBoardTest, SelectionDimsTilesThatCannotComeNext) {
    PlayDefault();
    auto alpha = [this](int i) {
        return board->letterTiles()[i]->GetComponent<ui::CanvasGroup>()->alpha();
    };
    Input::QueuePointerDown(TileCentre(0));
    Frame();
    Input::QueuePointerMove(TileCentre(5));
    Frame();
    for (int i = 0; i < 16; ++i) {
        // Bright are the selected tiles 0 and 5 and the neighbours of 5, the last one. That leaves
        // 3, 7 and 11 to 15 at half alpha.
        const bool bright =
            i == 0 || i == 1 || i == 2 || i == 4 || i == 5 || i == 6 || i == 8 || i == 9 || i == 10;
        EXPECT_FLOAT_EQ(alpha(i), bright ? 1.0f : 0.5f) << i;
    }
    board->ClearTiles();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(alpha(i), 1.0f);
    }
}

TEST_F(LetterBoardTest, DraggingAWordAcceptsItOnReleaseAndFliesItIntoTheGrid) {
    auto state = PlayDefault();
    sounds->played.clear();
    DragTiles({4, 5, 0});  // A Ş K
    EXPECT_EQ(found, std::vector<std::u16string>{u"AŞK"});
    EXPECT_TRUE(selectedLookDuringEvent);
    EXPECT_EQ(changes,
              (std::vector<Change>{{u"A", false}, {u"AŞ", false}, {u"AŞK", true}, {u"", false}}));
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"Letter", "Letter", "Letter", "Correct"}));
    EXPECT_TRUE(board->selectedLetterTiles().empty());
    EXPECT_EQ(board->selectedWord(), u"");
    for (const auto& t : board->letterTiles()) {
        EXPECT_FALSE(t->Selected());
    }
    EXPECT_EQ(state->foundWords, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(grid->letterTilesCopy().size(), 3u);
}

// Moving onto the second-to-last tile removes the last one: 8, 9, 10 becomes 8, 9 and then 8. The
// finger stays down throughout, so the release on 8 does not cut it, as 8 was picked in this same
// press.
TEST_F(LetterBoardTest, DraggingBackUndoesTheLastStep) {
    PlayDefault();
    Input::QueuePointerDown(TileCentre(8));
    Frame();
    for (int next : {9, 10}) {
        Input::QueuePointerMove(TileCentre(next));
        Frame();
    }
    EXPECT_EQ(Selection(), (std::vector<int>{8, 9, 10}));
    Input::QueuePointerMove(TileCentre(9));
    Frame();
    EXPECT_EQ(Selection(), (std::vector<int>{8, 9}));
    Input::QueuePointerMove(TileCentre(9));  // the last tile again: nothing
    Frame();
    EXPECT_EQ(Selection(), (std::vector<int>{8, 9}));
    Input::QueuePointerMove(TileCentre(8));
    Frame();
    EXPECT_EQ(Selection(), (std::vector<int>{8}));
    Input::QueuePointerUp(TileCentre(8));
    Frame();
    EXPECT_EQ(Selection(), (std::vector<int>{8}));  // an open selection survives the release
    EXPECT_EQ(board->selectedWord(), u"R");
}

TEST_F(LetterBoardTest, TappingAnEarlierTileCutsTheSelection) {
    // R T U selected (8, 9, 10), then one tap.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {9, {8}},     // second-to-last: the press takes U, the release takes T
        {8, {}},      // the first tile: everything goes
        {10, {8, 9}}  // the last tile: only it
    };
    PlayDefault();
    for (const auto& [tap, expected] : cases) {
        // The selection outlives a release, so each case must start from an empty one. RTU is not
        // an answer, which is why it is still open when the tap comes.
        board->ClearTiles();
        DragTiles({8, 9, 10});
        ASSERT_EQ(Selection(), (std::vector<int>{8, 9, 10}));
        Tap(tap);
        EXPECT_EQ(Selection(), expected) << "tap on " << tap;
    }
    // A tile picked during this very press is not cut by its release.
    board->ClearTiles();
    Tap(8);
    EXPECT_EQ(Selection(), (std::vector<int>{8}));
}

TEST_F(LetterBoardTest, ASelectionIsBuiltOverSeveralPresses) {
    auto state = PlayDefault();
    for (int tile : {8, 9, 10}) {
        Tap(tile);
    }
    EXPECT_EQ(Selection(), (std::vector<int>{8, 9, 10}));
    Tap(11);
    EXPECT_EQ(found, std::vector<std::u16string>{u"RTUN"});
    EXPECT_TRUE(Selection().empty());
}

// On release, what can still grow into an answer stays; anything else goes at once, with
// the "Wrong" sound and a shake of its tiles unless it is a word found before.
TEST_F(LetterBoardTest, AReleaseKeepsOnlyTheBeginningOfAnOpenAnswer) {
    struct Case {
        std::vector<int> path;
        bool stays;
        bool wrong;
    };
    const std::vector<Case> cases = {
        {{8, 9}, true, false},  // RT begins RTUN
        {{0, 1}, true, false},  // KE begins KEDİ
        {{4, 8}, false, true},  // AR begins nothing
        {{15}, false, true},    // Z neither
        {{0, 4}, true, false},  // KA begins KAR
    };
    PlayDefault();
    for (const Case& c : cases) {
        board->ClearTiles();
        Seconds(1);  // the last shake is over
        sounds->played.clear();
        DragTiles(c.path);
        EXPECT_EQ(Selection(), c.stays ? c.path : std::vector<int>{}) << c.path.front();
        EXPECT_EQ(sounds->Count("Wrong"), c.wrong ? 1 : 0) << c.path.front();
        EXPECT_EQ(Shaking(), c.wrong ? static_cast<int>(c.path.size()) : 0) << c.path.front();
    }
    // A shaken tile swings about its place and comes back to it.
    board->ClearTiles();
    DragTiles({4, 8});
    Frame(2);
    EXPECT_NE(board->letterTiles()[4]->transform().localPosition().x, 0.0f);
    Seconds(1);
    EXPECT_EQ(Shaking(), 0);
    EXPECT_EQ(board->letterTiles()[4]->transform().localPosition().x, 0.0f);
}

// The beginning of an answer stands; a press out of its reach begins a new word there rather
// than being ignored, so that the next drag finds its word.
TEST_F(LetterBoardTest, APressOutOfReachStartsANewSelection) {
    PlayDefault();
    DragTiles({8, 9});  // R T stays
    sounds->played.clear();
    DragTiles({0, 4, 8});  // K A R from far away
    EXPECT_EQ(found, std::vector<std::u16string>{u"KAR"});
    EXPECT_EQ(sounds->Count("Wrong"), 0);
    EXPECT_TRUE(Selection().empty());
    // A press next to the last tile still extends, and one on a selected tile still cuts.
    DragTiles({8, 9});
    Tap(10);
    EXPECT_EQ(Selection(), (std::vector<int>{8, 9, 10}));
    Tap(9);
    EXPECT_EQ(Selection(), (std::vector<int>{8}));
}

TEST_F(LetterBoardTest, AWordAlreadyFoundSaysSoAndLockingJudgesAStandingSelection) {
    auto state = PlayDefault();
    state->foundWords[1] = true;  // AŞK
    sounds->played.clear();
    DragTiles({4, 5, 0});
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(alreadyFound, std::vector<std::u16string>{u"AŞK"});
    EXPECT_TRUE(Selection().empty()) << "AŞK begins no other answer";
    EXPECT_EQ(sounds->Count("Wrong"), 0) << "a word found before is no mistake";
    EXPECT_EQ(Shaking(), 0);

    DragTiles({8, 9});  // R T stands
    sounds->played.clear();
    board->Lock(true);
    EXPECT_EQ(sounds->played, std::vector<std::string>{"Wrong"});
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(found.empty());
    // Locked, pointer input neither adds nor cuts.
    DragTiles({8, 9});
    EXPECT_TRUE(Selection().empty());
    sounds->played.clear();
    board->Lock(true);  // empty selection: only the lock
    EXPECT_TRUE(sounds->played.empty());
}

// A word found before that begins another answer says so and stays, to be built on.
TEST_F(LetterBoardTest, AFoundWordThatBeginsAnOpenAnswerStays) {
    auto state = PlayDefault({u"KAR", u"KARS"});  // K A R S down the first column
    state->foundWords[0] = true;
    DragTiles({0, 4, 8});
    EXPECT_EQ(alreadyFound, std::vector<std::u16string>{u"KAR"});
    EXPECT_EQ(Selection(), (std::vector<int>{0, 4, 8}));
    Tap(12);
    EXPECT_EQ(found, std::vector<std::u16string>{u"KARS"});
}

TEST_F(LetterBoardTest, OnlyTheFirstOfTwoEqualWordsCounts) {
    auto state = PlayDefault({u"KAR", u"KEDİ", u"KAR"});
    DragTiles({0, 4, 8});
    EXPECT_EQ(found, std::vector<std::u16string>{u"KAR"});
    // One event is raised, yet both KAR entries are marked. With entry 2 reset by hand, the second
    // drag still finds entry 0 marked and is rejected, so `found` stays at one.
    EXPECT_EQ(state->foundWords, (std::vector<bool>{true, false, true}));
    state->foundWords[2] = false;  // only the first entry decides
    DragTiles({0, 4, 8});
    EXPECT_EQ(found.size(), 1u);
}

// The flag of a report is not the verdict on a word: shortening KART to KAR reports false, and the
// release judges the selected word afresh and accepts it.
TEST_F(LetterBoardTest, ShorteningOntoAnAnswerReportsFalseYetTheReleaseAcceptsIt) {
    PlayDefault();
    Input::QueuePointerDown(TileCentre(0));
    Frame();
    for (int next : {4, 8, 9, 8}) {  // K A R T, back onto R
        Input::QueuePointerMove(TileCentre(next));
        Frame();
    }
    EXPECT_EQ(changes.back(), (Change{u"KAR", false}));
    Input::QueuePointerUp(TileCentre(8));
    Frame();
    EXPECT_EQ(found, std::vector<std::u16string>{u"KAR"});
}

TEST_F(LetterBoardTest, AReleaseAcceptsACompleteSelectionEvenWhenLocked) {
    PlayDefault();
    Input::QueuePointerDown(TileCentre(0));
    Frame();
    for (int next : {4, 8}) {
        Input::QueuePointerMove(TileCentre(next));
        Frame();
    }
    // Lock(false) keeps K A R selected. The lock stops tiles from being added or cut, but a
    // release still completes a word that was whole before it.
    board->Lock(false);
    Input::QueuePointerUp(TileCentre(8));
    Frame();
    EXPECT_EQ(found, std::vector<std::u16string>{u"KAR"});
}

TEST_F(LetterBoardTest, TouchSquaresFollowTheTouchOffset) {
    PlayDefault();
    // Half a tile's side in screen pixels, since TouchedTile takes screen positions while tile
    // size and spacing are in canvas units.
    const float half = board->currentTileSize() * canvas->scaleFactor() * 0.5f;
    const float gap = Values.tileSpacing * canvas->scaleFactor();
    const Vector2 c0 = TileCentre(0);
    // Just inside the tile's edge: outside the game's touch square of 0.8, inside one of 1.0.
    ASSERT_LT(board->tileTouchOffset, 0.95f);
    const Vector2 edge{c0.x + half * 0.95f, c0.y};
    EXPECT_EQ(board->TouchedTile(c0), board->letterTiles()[0].get());
    EXPECT_EQ(board->TouchedTile(edge), nullptr);
    EXPECT_EQ(board->TouchedTile({c0.x + half + gap / 2, c0.y}), nullptr);  // the gap
    board->tileTouchOffset = 1.0f;
    EXPECT_EQ(board->TouchedTile(edge), board->letterTiles()[0].get());
    // Squares larger than a tile plus the gap overlap; the lower index wins.
    board->tileTouchOffset = 1.5f;
    // The point is one pixel inside tile 1, but at 1.5 the square of tile 0 reaches half a
    // tile-half past its edge and covers it too.
    EXPECT_EQ(board->TouchedTile({c0.x + half + gap + 1, c0.y}), board->letterTiles()[0].get());
}

// The board hears the pointer through the event system, as every widget does: a drag that
// leaves the board is still released to it, and a press on something drawn over the board
// belongs to that, not to the tile beneath.
TEST_F(LetterBoardTest, ThePointerReachesTheBoardThroughTheEventSystem) {
    PlayDefault();
    Input::QueuePointerDown(TileCentre(0));
    Frame();
    for (int tile : {1, 2, 3}) {
        Input::QueuePointerMove(TileCentre(tile));
        Frame();
    }
    // Lifted far below the board, over nothing of it.
    Input::QueuePointerUp({TileCentre(3).x, 955});
    Frame();
    EXPECT_EQ(found, std::vector<std::u16string>{u"KEDİ"});

    // A panel drawn over tile 8, outside the board, takes the press.
    SceneObject& cover =
        scene::Node(*engine, "Cover", *board->transform().parent(), {0, 0}, {10, 10});
    scene::AddImage(cover, "", Color::Clear(), true);
    cover.transform().SetPosition(board->GetLetterPosition(8));
    Frame();
    ASSERT_EQ(ui::EventSystem::current()->RaycastTopmost(TileCentre(8)), &cover);
    Tap(8);
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(changes.empty() || changes.back() == (Change{u"", false}));
    // Beside the panel the board answers as before.
    DragTiles({4, 5});  // AŞ begins AŞK
    EXPECT_EQ(Selection(), (std::vector<int>{4, 5}));
}

TEST_F(LetterBoardTest, TheDragThresholdGrowsWithTheCanvas) {
    // 540 x 960 pixels draw the canvas at half scale: 10 canvas units are 5 pixels.
    ASSERT_NE(ui::EventSystem::current(), nullptr);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(ui::EventSystem::current()->pixelDragThreshold(), 5);
}

TEST_F(LetterBoardTest, ABoardWithTooFewLettersShowsTheTilesItHas) {
    // The capture has to exist before Play, as the error is logged while the board is set up.
    Log::Capture log;
    BoardState state = Square(3, u"ABCDE", {u"AB"});
    Play(state);
    // Nine places but five letters: five tiles are made and one error is logged, without giving up
    // on the board.
    EXPECT_EQ(board->letterTiles().size(), 5u);
    EXPECT_EQ(log.Count(Log::Level::Error, "letters for a board of side 3"), 1);
    Play(Square(0, u"", {}));
    EXPECT_TRUE(board->letterTiles().empty());
    // With no words there is nothing left to find, so an empty board counts as finished.
    EXPECT_TRUE(board->FoundAllWords());
}

}  // namespace
