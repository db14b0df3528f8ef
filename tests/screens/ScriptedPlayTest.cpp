/*
 * Plays levels through text scripts handed to a SceneHarness and checks the outcome in the JSON
 * state dump, in the live scene and session objects and, for the screenshot tests, in the pixels
 * of a captured frame. Most scripts start a level and then wait until its title has ended before
 * they drag tiles. DragWord and WordOfALoneEgg work out tiles and words from the running board, so
 * tests with randomly placed eggs need no fixed solution. ExpectLevelInPlay is shared by a
 * headless and a windowed test, and the last test runs the game binary as a separate process and
 * reads the files it leaves.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Transform.h"
#include "platform/render/Bitmap.h"
#include "platform/system/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "session/Popup.h"
#include "support/HarnessQueries.h"
#include "support/Numbered.h"
#include "support/SceneHarness.h"
#include "support/WindowTest.h"

namespace {

// Each pair is (word index, letter index within that word), in the order shown: {2, 1} is the
// second letter of the third word. The board state is dereferenced unchecked, so call this only
// while a board is active; completing a board clears it.
std::vector<std::pair<int, int>> Hints(const SceneHarness& h) {
    return h.session().ActiveBoardState()->hintLettersShown;
}

int EggCells(const SceneHarness& h) {
    int eggs = 0;
    // The dump gets a name so that it outlives the loop. Before C++23, a temporary at the head of
    // a chained range expression is gone before the first pass.
    const JsonNode state = h.State();
    for (const JsonNode& cell : state["wordGrid"]["cells"]) {
        eggs += cell["egg"].AsBool() ? 1 : 0;
    }
    return eggs;
}

}  // namespace

// Tiles are numbered row by row from 0 on a 4 by 4 board, so 4 5 6 7 is the whole second row,
// which spells MASA, word 0 of this level.
TEST(ScriptedPlayTest, AWordDraggedOnTheBoardFliesIntoTheGrid) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3\ndrag-tiles 4 5 6 7\nwait 0.5");
    const JsonNode state = h.State();
    EXPECT_EQ(state["screen"].Value(), "game");
    EXPECT_EQ(state["topBar"]["title"].Value(), "Dört Harf");
    EXPECT_TRUE(state["activeBoard"]["foundWords"][0].AsBool());
    EXPECT_EQ(state["letterBoard"]["selectedWord"].Value(), "");
    EXPECT_EQ(state["letterBoard"]["size"].AsInt(), 4);
    EXPECT_EQ(state["letterBoard"]["tiles"].Count(), 16u);
    EXPECT_EQ(state["letterBoard"]["tiles"][3]["letter"].Value(), "İ");
    EXPECT_EQ(state["wordGrid"]["columns"].AsInt(), 5);
    EXPECT_EQ(state["wordGrid"]["rows"].AsInt(), 4);
    // The keys are cell numbers, counted row by row over 5 columns: 10 to 13 are the first four
    // cells of the third row. Nothing else may be showing yet.
    EXPECT_EQ(Displayed(state),
              (std::map<int, std::string>{{10, "M"}, {11, "A"}, {12, "S"}, {13, "A"}}));
    // Four copies of the tiles cover the word's cells.
    const WordGrid& grid = *h.scene->wordGrid;
    // Fatal on a mismatch, because the loop below indexes the copies.
    ASSERT_EQ(grid.letterTilesCopy().size(), 4u);
    const auto& cells = *grid.CellsOf(u"MASA");
    for (std::size_t k = 0; k < 4; ++k) {
        const Vector3 copy = grid.letterTilesCopy()[k]->transform().position();
        const Vector3 cell = cells[k]->gridTileObject->transform().position();
        // The copies are objects of their own that fly to the grid, so their place of rest is
        // compared with half a unit of slack. This relies on the script's last 0.5 s wait being
        // long enough for the flight to end.
        EXPECT_NEAR(copy.x, cell.x, 0.5f);
        EXPECT_NEAR(copy.y, cell.y, 0.5f);
    }
    EXPECT_EQ(h.sounds->Count("Correct"), 1);
}

// A script's find takes no tiles from the board: the word's letters show in their cells all
// the same, as found letters, and no error is logged.
TEST(ScriptedPlayTest, AWordFoundByAScriptShowsInTheGrid) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    // Capturing begins only once the level is up, so the error count at the end covers the find
    // and the drawing of its letters, not the start of the level.
    Log::Capture log;
    h.Run("find MASA\nwait 0.5");
    const JsonNode state = h.State();
    EXPECT_TRUE(state["activeBoard"]["foundWords"][0].AsBool());
    EXPECT_EQ(Displayed(state),
              (std::map<int, std::string>{{10, "M"}, {11, "A"}, {12, "S"}, {13, "A"}}));
    EXPECT_EQ(log.Count(Log::Level::Error, "[WordGrid]"), 0);
}

// One drag-tiles line is one press with its release, so a case with two lines tests what the
// second press does to a selection left standing by the first. After each release the selection
// stays only if it begins an answer.
TEST(ScriptedPlayTest, SelectionRulesOfScriptedDrags) {
    struct Case {
        std::string name;
        std::string script;  // run after the level's title has ended
        std::string selected;
    };
    // Tiles 4 to 7 are M, A, S, A, and 0 and 1 are K, E. In "4 5 6 5" the finger reaches S and
    // returns to A, which drops S and leaves MA. In "4" then "6" the tiles lie two columns apart,
    // so S starts afresh and stands because it begins SAL. In "6 7" then "8", tile 8 opens the
    // next row and is no neighbour of 7, so SA is given up.
    const std::vector<Case> cases = {
        {"the beginning of an answer stays", "drag-tiles 4 5 6", "MAS"},
        {"a selection that begins no answer goes on release", "drag-tiles 4 5 9", ""},
        {"a tap out of reach begins a new selection", "drag-tiles 4\ndrag-tiles 6", "S"},
        {"no wrap from the end of a row: the press begins anew", "drag-tiles 6 7\ndrag-tiles 8",
         ""},
        {"dragging back takes the last tile off", "drag-tiles 4 5 6 5", "MA"},
        {"a tap on the last tile takes it off", "drag-tiles 4 5 6\ndrag-tiles 6", "MA"},
        {"a tap on an earlier tile cuts before it", "drag-tiles 4 5 6\ndrag-tiles 4", ""},
        {"a tap on the second-to-last tile", "drag-tiles 4 5 6\ndrag-tiles 5", "M"},
        {"a press can go on from the last tile", "drag-tiles 4 5\ndrag-tiles 5 6", "MAS"},
        {"a drag from a far tile begins a new word", "drag-tiles 4 5 6\ndrag-tiles 0 1", "KE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so that no selection or found word carries over from the
        // one before.
        SceneHarness h;
        h.Run("wait 0.1\nstart 1 2\nwait 3\n" + c.script);
        EXPECT_EQ(h.State()["letterBoard"]["selectedWord"].Value(), c.selected);
        // The text box has to agree with the board: it shows exactly the selected word, and a
        // hidden box counts as an empty selection.
        EXPECT_EQ(Utf::ToUtf8(h.scene->letterBoard->selectedWord()),
                  h.scene->gameScreen->textbox->activeSelf()
                      ? h.scene->gameScreen->selectedWordText->text()
                      : "");
    }
}

TEST(ScriptedPlayTest, AFoundWordIsNotTakenAgainAndALockJudgesIt) {
    SceneHarness h;
    // Registers a bare popup under the name Pause, which the click further down opens. It only has
    // to be a popup, since its opening is what makes the board judge the selection.
    h.session().popups.push_back(PopupInfo{
        "Pause",
        Prefab{"PausePopup", true, true, [](SceneObject& root) { root.AddComponent<Popup>(); }},
        nullptr});
    // No wait follows the second drag: the notice and the flashing are temporary and have to be
    // checked before they run out.
    h.Run("wait 0.1\nstart 1 2\nwait 3\ndrag-tiles 4 5 6 7\nwait 0.5\ndrag-tiles 4 5 6 7");
    // Said so where the word stood, and MASA's letters swell in the grid; no cross is left.
    const UIScreenGame& game = *h.scene->gameScreen;
    EXPECT_EQ(h.State()["letterBoard"]["selectedWord"].Value(), "");
    EXPECT_FALSE(game.textbox->activeSelf());
    EXPECT_TRUE(game.notice->activeSelf());
    EXPECT_EQ(game.noticeText->text(), "gameAlreadyFound");
    EXPECT_TRUE(h.scene->wordGrid->Flashing());
    EXPECT_EQ(h.sounds->Count("Correct"), 1);
    // A repeat is neither a success nor a mistake: the one Correct is from the first drag, and no
    // Wrong is played.
    EXPECT_EQ(h.sounds->Count("Wrong"), 0);
    h.Run("wait 2");
    EXPECT_FALSE(game.notice->activeSelf());
    EXPECT_FALSE(h.scene->wordGrid->Flashing());
    // A selection standing when a popup opens is judged.
    h.Run("drag-tiles 4 5\nclick Pause");
    // MA begins MASA, so the release leaves it standing without a sound. The opening popup then
    // judges it as no answer, which plays the single Wrong and clears it.
    EXPECT_EQ(h.sounds->Count("Wrong"), 1);
    EXPECT_EQ(h.State()["letterBoard"]["selectedWord"].Value(), "");
}

TEST(ScriptedPlayTest, HintsGoRoundTheWordsAndSkipShownLetters) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    // One click for each of the level's four words, so that the round comes back to its start.
    h.Run("click Hint\nclick Hint\nclick Hint\nclick Hint\nwait 0.5");
    // MASA's M; KAS's K; KEL's K is KAS's, so its E; SAL's S.
    EXPECT_EQ(Hints(h), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 0}}));
    EXPECT_EQ(Displayed(h.State()),
              (std::map<int, std::string>{{10, "M"}, {2, "K"}, {3, "E"}, {8, "S"}}));
    // Four hints leave 60 gold, while the single hint in the next test leaves 90, so each hint
    // costs 10. The top bar has to show the same amount as the session.
    EXPECT_EQ(h.session().CurrentGolds(), 60);
    EXPECT_EQ(h.State()["topBar"]["gold"].AsInt(), 60);
    // After the hints for words 0, 1, 2 and 3 the index wraps to 0 instead of running past the
    // last word.
    EXPECT_EQ(h.session().ActiveBoardState()->nextHintIndex, 0);
}

TEST(ScriptedPlayTest, AHintThatShowsTheLastLetterCompletesTheWordAndTheBoard) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 5\nwait 3\ndrag-tiles 0 1 2\nwait 0.5");
    // The drag must find word 0 but not finish the level. If the board were already complete there
    // would be no state to dereference, so this check is fatal and comes first.
    ASSERT_TRUE(h.session().ActiveBoardState());
    ASSERT_TRUE(h.session().ActiveBoardState()->foundWords.at(0));
    h.Run("click Hint\nwait 0.5");
    const JsonNode state = h.State();
    // Completing the board clears the active board and leaves no saved copy, whose key would be
    // category and level joined by an underscore.
    EXPECT_TRUE(state["activeBoard"].IsNull());
    EXPECT_FALSE(state["savedBoards"].HasKey("1_5"));
    EXPECT_EQ(state["currentGolds"].AsInt(), 90);
}

TEST(ScriptedPlayTest, SolveFindsEveryWordAndCompletesTheBoard) {
    SceneHarness h;
    // The solve comes 0.2 s after the start, where the drag tests wait 3 s, so the command has to
    // work without waiting that long.
    h.Run("wait 0.1\nstart 1 2\nwait 0.2\nsolve\nwait 1");
    const JsonNode state = h.State();
    EXPECT_TRUE(state["activeBoard"].IsNull());
    EXPECT_FALSE(state["savedBoards"].HasKey("1_2"));
    // One sound for each word: solve finds all four as words of their own rather than just marking
    // the board as done.
    EXPECT_EQ(h.sounds->Count("Correct"), 4);
    // The finish popup is open over the board and holds it.
    ASSERT_EQ(h.session().activePopups().size(), 1u);
    EXPECT_EQ(h.session().activePopups()[0]->name(), "FinishPopup");
    EXPECT_EQ(state["letterBoard"]["locked"].AsBool(), true);
}

// Drags `word` along a path of its letters once the board takes input again.
void DragWord(SceneHarness& h, const std::u16string& word) {
    // Gives up after 900 frames, so a board that stays locked fails the check below instead of
    // hanging the run.
    for (int i = 0; i < 30 * 30 && h.scene->letterBoard->locked(); ++i) {
        h.RunFrames(1);
    }
    // A fatal check in a helper returns from the helper alone; the calling test carries on with
    // its next statement.
    ASSERT_FALSE(h.scene->letterBoard->locked());
    const auto path = ScriptCommands::FindPath(*h.session().ActiveBoardState(), word);
    ASSERT_TRUE(path.has_value());
    // Builds the same command a script would hold: the path {4, 5, 6, 7} becomes "drag-tiles 4 5 6
    // 7".
    std::string line = "drag-tiles";
    for (int tile : *path) {
        line += Numbered(" ", tile);
    }
    h.Run(line);
}

// The grid word of an egg that sits in a cell of that word alone.
std::optional<std::u16string> WordOfALoneEgg(SceneHarness& h) {
    // Crossing words share one cell object, so comparing pointers tells how many words use a cell.
    // An egg where two words cross is counted twice and passed over; one counted once belongs to
    // its word alone.
    const WordGrid& grid = *h.scene->wordGrid;
    for (const auto& [wordIndex, letterIndex] : h.session().ActiveBoardState()->eggIndexes) {
        const auto& [word, cells] = grid.allGridTiles().at(wordIndex);
        const auto cell = cells.at(letterIndex);
        int uses = 0;
        for (const auto& entry : grid.allGridTiles()) {
            uses += static_cast<int>(std::count(entry.second.begin(), entry.second.end(), cell));
        }
        if (uses == 1) {
            return word;
        }
    }
    // Reached when each egg lies on a crossing or the board has none. The caller then asks for
    // another seed.
    return std::nullopt;
}

TEST(ScriptedPlayTest, EggsPayOneToNineAndTheBoardWaitsForThePanel) {
    SceneHarness h;
    h.RunFrames(1);
    h.session().SetActiveCategoryId(4);
    h.session().SetActiveLevelIndex(3);
    // Seeded before the level starts, so that the eggs land in the same cells on every run.
    h.engine.random().Seed(3);
    h.Run("start 4 3\nwait 7");
    ASSERT_EQ(h.session().ActiveBoardState()->eggIndexes.size(), 3u);
    ASSERT_EQ(h.State()["wordGrid"]["cells"].Count(), 10u);
    // The word with the lone egg is kept for last. Were its egg on a crossing, an earlier word
    // would open it, and the board would have no egg to wait for at the end.
    const std::optional<std::u16string> last = WordOfALoneEgg(h);
    ASSERT_TRUE(last.has_value()) << "pick another seed";
    const int before = h.session().CurrentGolds();
    for (const std::u16string& word : h.session().ActiveBoardState()->words) {
        if (word != *last) {
            DragWord(h, word);
        }
    }
    // Dragged after the loop has ended, because this word completes the board whose word list the
    // loop walks.
    DragWord(h, *last);
    // The last word has landed and its egg opens: the board is finished only after it.
    h.Run("wait 0.5");
    EXPECT_TRUE(h.scene->goldPanel->panelActive());
    // The state must still be there while the panel shows: the board counts as finished only once
    // the egg has been paid out.
    EXPECT_TRUE(h.session().ActiveBoardState());
    EXPECT_TRUE(h.scene->letterBoard->locked());
    h.Run("wait 3");
    EXPECT_FALSE(h.scene->goldPanel->panelActive());
    EXPECT_FALSE(h.session().ActiveBoardState());
    const int paid = h.session().CurrentGolds() - before;
    // Three eggs at 1 to 9 gold each pay between 3 and 27 in all. The amounts are random, so only
    // the range is checked, against the gold held before the first drag.
    EXPECT_GE(paid, 3);
    EXPECT_LE(paid, 27);
    EXPECT_EQ(h.sounds->Count("Purchased"), 3);
}

TEST(ScriptedPlayTest, ABoardNamingAWordOrCellThatDoesNotExistIsRefusedAndTheGameGoesOn) {
    SceneHarness h;
    h.RunFrames(1);
    for (const char* level : {"0", "1"}) {
        SCOPED_TRACE(level);
        // A capture for each pass, so that both levels have to log an error of their own.
        Log::Capture log;
        EXPECT_THROW(h.Run(std::string("start 5 ") + level), ScriptError);
        EXPECT_GE(log.Count(Log::Level::Error), 1);
        // The refused start must not leave the player on a half-built game screen.
        EXPECT_EQ(h.State()["screen"].Value(), "main");
    }
    // The same harness then plays a good level, which shows that the two refusals left nothing
    // behind that breaks a later start.
    h.Run("start 1 2\nwait 3\ndrag-tiles 4 5 6 7\nwait 0.5");
    EXPECT_TRUE(h.session().ActiveBoardState()->foundWords.at(0));
}

TEST(ScriptedPlayTest, ScriptCommandsRefuseWhatTheyCannotDo) {
    SceneHarness h;
    h.RunFrames(1);
    // No level is running yet, so there is no board to solve.
    EXPECT_THROW(h.Run("solve"), ScriptError);
    EXPECT_THROW(h.Run("click Nothing"), ScriptError);
    EXPECT_THROW(h.Run("start 1"), ScriptError);
    h.Run("start 1 2\nwait 3");
    // A 4 by 4 board has tiles 0 to 15, so 16 is the first number out of range.
    EXPECT_THROW(h.Run("drag-tiles 16"), ScriptError);
    EXPECT_THROW(h.Run("drag-tiles"), ScriptError);
    // The hint button lies under the popup background while a popup is open.
    h.session().popups.push_back(PopupInfo{
        "Pause",
        Prefab{"PausePopup", true, true, [](SceneObject& root) { root.AddComponent<Popup>(); }},
        nullptr});
    h.session().OpenPopup("Pause");
    // The button exists and is only covered, so the command has to refuse what a player could not
    // press, not merely look the name up.
    EXPECT_THROW(h.Run("click Hint"), ScriptError);
}

// What a person sees in the middle of a level: a found word, a hint and an egg in a cell.
void ExpectLevelInPlay(SceneHarness& h) {
    h.RunFrames(1);
    h.session().SetActiveCategoryId(1);
    h.session().SetActiveLevelIndex(3);
    // The same seed on each run keeps the eggs, and so the plan made below, the same for the
    // headless and the windowed test.
    h.engine.random().Seed(3);
    h.Run("start 1 3\nwait 7");
    // A word without an egg is found, and a hint shows a letter that holds none, so that an
    // egg stays in its cell.
    const WordGrid& grid = *h.scene->wordGrid;
    using Cell = std::shared_ptr<WordGrid::GridTile>;
    auto hasEgg = [](const Cell& c) {
        return c->gridTileObject->GetComponent<WordLetterTile>()->HasEgg();
    };
    const auto& words = grid.allGridTiles();
    std::optional<std::pair<std::size_t, std::size_t>> plan;  // (found word, hinted word)
    // Tries each egg-free word f as the one to find, and with it each other word w as the one to
    // hint, stopping at the first pair that fits.
    for (std::size_t f = 0; f < words.size() && !plan; ++f) {
        const auto& fCells = words[f].second;
        if (std::any_of(fCells.begin(), fCells.end(), hasEgg)) {
            continue;
        }
        for (std::size_t w = 0; w < words.size() && !plan; ++w) {
            const auto& cells = words[w].second;
            // Once f is found its letters are showing, so the hint for w goes to w's first cell
            // outside f. That one cell decides: if it holds an egg the hint would open it, and w
            // is rejected even if later cells are free.
            const auto hidden = std::find_if(cells.begin(), cells.end(), [&](const Cell& c) {
                return std::find(fCells.begin(), fCells.end(), c) == fCells.end();
            });
            if (w != f && hidden != cells.end() && !hasEgg(*hidden)) {
                plan = std::pair{f, w};
            }
        }
    }
    ASSERT_TRUE(plan.has_value()) << "pick another seed";
    DragWord(h, words[plan->first].first);
    h.Run("wait 0.5");
    // Points the next hint at the planned word. Without this the hint would go to whichever word
    // the round had reached.
    h.session().ActiveBoardState()->nextHintIndex = static_cast<int>(plan->second);
    h.Run("click Hint\nwait 3");
    ASSERT_EQ(Hints(h).size(), 1u);
    ASSERT_GE(EggCells(h), 1);
    // An open gold panel would be in the picture and spoil the pixel checks that follow.
    EXPECT_FALSE(h.scene->goldPanel->panelActive());

    const render::Bitmap shot = h.display.Capture();
    ASSERT_EQ(shot.width(), 540);
    ASSERT_EQ(shot.height(), 960);
    // Set this variable to a folder to keep the picture for a look after a failure.
    if (const char* keep = std::getenv("TILECROSS_KEEP_SCREENSHOTS")) {
        shot.WritePng(std::filesystem::path(keep) / "game_in_play.png");
    }
    // World y counts up from the bottom of the window, while bitmap rows count down from the top.
    // At 960 pixels high, world y 100 is read from row 859.
    auto at = [&](Vector3 world, float dx, float dy) {
        return shot.GetPixel(static_cast<int>(world.x + dx),
                             shot.height() - 1 - static_cast<int>(world.y + dy));
    };
    // Tile sizes are in canvas units; the scale factor turns them into window pixels, which is
    // what the offsets passed to at() are.
    const float cell = grid.tileSize() * h.scene->canvas->scaleFactor();
    // A found letter: the copy in the puzzle look (blue), off its glyph.
    const Color copy = at(grid.letterTilesCopy().at(0)->transform().position(), -0.38f * cell, 0);
    EXPECT_GT(copy.b, copy.r + 0.2f) << "found letter";
    // The egg (gold) on its cell.
    bool gold = false;
    for (const auto& entry : grid.allGridTiles()) {
        for (const auto& c : entry.second) {
            const SceneObject& object = *c->gridTileObject;
            if (!object.GetComponent<WordLetterTile>()->HasEgg()) {
                continue;
            }
            // Walks up the middle of the cell one pixel at a time; a single gold pixel is enough
            // and ends the search.
            for (float dy = -0.3f * cell; dy <= 0.3f * cell && !gold; dy += 1) {
                const Color p = at(object.transform().position(), 0, dy);
                gold = p.r > 0.8f && p.g > 0.6f && p.b < 0.4f;
            }
        }
    }
    EXPECT_TRUE(gold) << "egg in its cell";
    // No ink on a cell still hidden.
    auto inkAround = [&](const SceneObject& object) {
        // Counts dark pixels in a square 0.6 of a cell wide about the centre, which leaves the
        // cell's border out.
        int ink = 0;
        for (float dy = -0.3f * cell; dy <= 0.3f * cell; dy += 1) {
            for (float dx = -0.3f * cell; dx <= 0.3f * cell; dx += 1) {
                const Color p = at(object.transform().position(), dx, dy);
                ink += p.r < 0.45f && p.g < 0.35f && p.b < 0.3f ? 1 : 0;
            }
        }
        return ink;
    };
    // A bought letter stands out in orange, unlike the found ones.
    const auto [hintWord, hintLetter] = Hints(h).at(0);
    const auto& hinted = *grid.allGridTiles()
                              .at(static_cast<std::size_t>(hintWord))
                              .second.at(static_cast<std::size_t>(hintLetter));
    // The green range of 0.35 to 0.6 ends where the egg's gold begins, so a pixel of an egg can
    // never count as orange here.
    int orange = 0;
    for (float dy = -0.3f * cell; dy <= 0.3f * cell; dy += 1) {
        for (float dx = -0.3f * cell; dx <= 0.3f * cell; dx += 1) {
            const Color p = at(hinted.gridTileObject->transform().position(), dx, dy);
            orange += p.r > 0.75f && p.g > 0.35f && p.g < 0.6f && p.b < 0.3f ? 1 : 0;
        }
    }
    // More than 20 pixels are wanted, so that a few blended ones at an edge do not pass for a
    // letter.
    EXPECT_GT(orange, 20) << "hinted letter";
    int hiddenCells = 0;
    for (const auto& entry : grid.allGridTiles()) {
        for (const auto& c : entry.second) {
            if (!c->displayed && !hasEgg(c)) {
                ++hiddenCells;
                EXPECT_EQ(inkAround(*c->gridTileObject), 0) << "hidden cell";
            }
        }
    }
    // Without a hidden cell the loop above would have checked nothing and still passed.
    EXPECT_GT(hiddenCells, 0);
    // The letter board's tiles are drawn where the state dump puts them.
    const float tile = h.scene->letterBoard->currentTileSize() * h.scene->canvas->scaleFactor();
    const Vector3 first = h.scene->letterBoard->GetLetterPosition(0);
    // Read 0.4 of a tile left of the centre, so that the sample lands on the face beside the
    // letter.
    const Color face = at(first, -0.4f * tile, 0);
    EXPECT_GT(face.r, 0.9f) << "cream tile face";
    EXPECT_GT(face.g, 0.85f);
}

TEST(ScriptedPlayTest, HeadlessScreenshotShowsTheLevelInPlay) {
    SceneHarness h;
    ExpectLevelInPlay(h);
}

// Runs in a real window; CI runs it under Xvfb with TILECROSS_REQUIRE_WINDOW=1, elsewhere it
// is skipped when no window can be opened.
TEST(ScriptedPlayTest, WindowScreenshotShowsTheLevelInPlay) {
    // The display is checked before the harness is built and the window after it, since only a
    // built harness can tell whether its window opened.
    TILECROSS_NEED_DISPLAY();
    SceneHarness h(SceneHarness::With([](auto& o) { o.window = true; }));
    TILECROSS_NEED_WINDOW(h.display);
    ExpectLevelInPlay(h);
}

TEST(ScriptedPlayTest, TheGameBinaryPlaysALevelFromAScript) {
    TempFolder dir;
    WriteSceneLevels(dir / "assets");
    WriteText(dir / "data" / "services.json", R"({"serviceSandboxes": true})");
    // The data folder holds no save, so the script first clicks its way through language choice
    // and the first level, and only then starts level 1 2 and takes the picture.
    WriteText(dir / "play.txt",
              "wait 0.5\nclick tr\nclick Confirm\nwait 1\nclick Continue\nwait 1\nclick close\n"
              "solve\nwait 1\nclick continue\nwait 1\n"
              "start 1 2\nwait 3\ndrag-tiles 4 5 6 7\nwait 1\nscreenshot " +
                  (dir / "shot.png").string() + "\n");
    // The assets folder goes in as an environment variable before the command, the rest as
    // options. Error output goes to a file in the test's own folder.
    const std::string cmd = "TILECROSS_ASSETS=" + (dir / "assets").string() + " " +
                            TILECROSS_BINARY + " --headless --data-dir " + (dir / "data").string() +
                            " --script " + (dir / "play.txt").string() + " --dump-state " +
                            (dir / "state.json").string() + " 2>" + (dir / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. WEXITSTATUS means something only after
    // WIFEXITED holds, so a run ended by a signal stops the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir / "state.json");
    std::stringstream text;
    text << in.rdbuf();
    const JsonNode state = JsonNode::Parse(text.str());
    EXPECT_EQ(state["screen"].Value(), "game");
    EXPECT_FALSE(state["savedBoards"].HasKey("1_0"));  // the first level was solved
    EXPECT_TRUE(state["activeBoard"]["foundWords"][0].AsBool());
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}
