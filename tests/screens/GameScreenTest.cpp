/*
 * Exercises the game screen inside a whole scene: the title overlay, message button, tutorial
 * hand, golden eggs, selected word, sharing and praise pictures. Scripts and pointer events drive
 * the harness, simulated time passes in frames of a thirtieth of a second, and the tests then read
 * the scene's own objects, its state dump, its sounds or a captured picture. Much of the timing
 * hangs on the title overlay, which holds for 1.5 s, fades for one more and keeps the board locked
 * meanwhile. That is why many scripts wait 3 s after starting a level before they touch a tile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "components/Toast.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Share.h"
#include "platform/render/Bitmap.h"
#include "platform/system/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/Popup.h"
#include "support/SceneHarness.h"

namespace {

UIScreenGame& Game(SceneHarness& h) {
    return *h.scene->gameScreen;
}

// Reads the positions at the moment of the call and keeps the order of the indices, so the result
// can be compared directly with the hand's path. After a window resize it has to be called again.
std::vector<Vector3> TilePositions(SceneHarness& h, const std::vector<int>& tiles) {
    std::vector<Vector3> result;
    for (int t : tiles) {
        result.push_back(h.scene->letterBoard->GetLetterPosition(t));
    }
    return result;
}

// Counts eggs in the scene's state dump, so an egg still flying from the panel is not included
// until a cell reports it.
int EggsInGrid(SceneHarness& h) {
    int eggs = 0;
    // The dump is held in a local because the loop walks references into it.
    const JsonNode state = h.State();
    for (const JsonNode& cell : state["wordGrid"]["cells"]) {
        eggs += cell["egg"].AsBool() ? 1 : 0;
    }
    return eggs;
}

// A "MESSAGE" stamp for a moment `agoMs` before the fake clock's now: UTC ticks since
// 0001-01-01 with the local-time mark in the top bit.
std::string MessageStamp(const SceneHarness& h, double agoMs) {
    // A millisecond is 10,000 ticks, and the constant moves the origin from 1970 to year 1. With
    // `agoMs` at 7,200,000 (two hours) the stamp lies 72,000,000,000 ticks before now; a negative
    // `agoMs` gives a stamp in the future.
    const auto ticks =
        static_cast<std::int64_t>((h.clock->NowMs() - agoMs) * 10000.0) + 621355968000000000LL;
    // The bit is set on the unsigned value because it is the sign bit of the signed one. The
    // stored text therefore starts with a minus sign, and the reader has to cope with that.
    return std::to_string(
        static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | 0x8000000000000000ULL));
}

}  // namespace

// A request to cut the overlay counts only near the end of its hold. The two calls below fall on
// either side of that limit, and each gets one frame to take effect before the check.
TEST(GameScreenTest, TitleOverlayLocksTheBoardForItsTimeAndCanBeCutShort) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2");
    UIScreenGame& game = Game(h);
    EXPECT_TRUE(game.isShowing);
    EXPECT_TRUE(game.categoryIndicator->activeSelf());
    EXPECT_EQ(game.categoryText->text(), "Dört Harf");
    EXPECT_TRUE(h.scene->letterBoard->locked());

    // 0.5 s in, 1.0 s left: too early to cut.
    h.Seconds(0.5f);
    game.RemoveCategory();
    h.RunFrames(1);
    EXPECT_TRUE(game.isShowing);
    // 1.0 s in, 0.5 s left: the next frame ends it.
    h.Seconds(0.5f);
    game.RemoveCategory();
    h.RunFrames(1);
    // An accepted cut skips the fade as well: the overlay is gone and the board free about 1.5 s
    // earlier than if it had run its course.
    EXPECT_FALSE(game.isShowing);
    EXPECT_FALSE(game.categoryIndicator->activeSelf());
    EXPECT_FALSE(h.scene->letterBoard->locked());
}

// Two things hold the lock here, the overlay and the popup. The end of the first must not release
// the board while the second is still open.
TEST(GameScreenTest, APopupOpenedDuringTheTitleOverlayKeepsTheBoardLocked) {
    struct Plain : Popup {};
    SceneHarness h;
    // Registered before the level starts, so that the name can be opened later. The builder adds a
    // bare popup component, which keeps any behaviour of a real pause popup out of the test.
    h.session().popups.push_back(PopupInfo{
        "Pause",
        Prefab{"PausePopup", true, true, [](SceneObject& root) { root.AddComponent<Plain>(); }},
        {}});
    h.Run("wait 0.1\nstart 1 2");
    h.Seconds(0.5f);
    h.session().OpenPopup("Pause");
    // A board whose eggs were placed before (or that gets none) unlocks straight away.
    h.session().ActiveBoardState()->eggsShown = true;
    // Together with the 0.5 s above this makes 2.5 s, the full length of hold and fade, so the
    // overlay ends while the popup is open.
    h.Seconds(2);
    EXPECT_FALSE(Game(h).isShowing);
    EXPECT_TRUE(h.scene->letterBoard->locked()) << "the overlay ended under the popup";
    h.session().ClosePopup();
    h.RunFrames(1);
    EXPECT_FALSE(h.scene->letterBoard->locked());
}

// Samples the overlay at 1.4 s (full), 2.0 s (about half way through the fade) and 2.6 s (gone).
// The board is still locked in the middle of the fade, not just during the hold.
TEST(GameScreenTest, TitleOverlayHoldsThenFades) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2");
    UIScreenGame& game = Game(h);
    h.Seconds(1.4f);
    EXPECT_EQ(game.categoryCanvas->alpha(), 1);
    h.Seconds(0.6f);
    EXPECT_GT(game.categoryCanvas->alpha(), 0.3f);
    EXPECT_LT(game.categoryCanvas->alpha(), 0.7f);
    EXPECT_TRUE(h.scene->letterBoard->locked());
    h.Seconds(0.6f);
    EXPECT_FALSE(game.isShowing);
    EXPECT_FALSE(h.scene->letterBoard->locked());
}

// Each case stores a different last-message value and checks whether the countdown to the message
// button runs. Missing, zero and unreadable values all count as no recent message.
TEST(GameScreenTest, MessageTimerStartsUnlessTheLastMessageIsUnderTwoHoursOld) {
    struct Case {
        std::string name;
        std::optional<double> agoMs;  // none: no value stored
        std::string literal;          // used when agoMs is none and this is not empty
        bool starts;
        bool waitForTheButton = false;
    };
    constexpr double Hour = 3600000.0;
    // The 25 and 48 hour cases catch a comparison that looks at the hours part alone, which would
    // be 1 and 0. The 1.99 hour case is 36 s short of the limit, more than the few seconds the
    // script plays. A stamp in the future must not block the timer, although its age is below two
    // hours.
    const std::vector<Case> cases = {
        {"no value", std::nullopt, "", true},
        {"zero", std::nullopt, "0", true},
        {"3 hours ago", 3 * Hour, "", true},
        {"1 day 1 hour ago", 25 * Hour, "", true},
        {"2 days ago", 48 * Hour, "", true},
        {"1 hour 59 minutes ago", 1.99 * Hour, "", false},
        {"30 minutes ago", 0.5 * Hour, "", false},
        {"3 hours ahead (the clock was set back)", -3 * Hour, "", true},
        {"damaged", std::nullopt, "12ab", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneHarness h;
        // Written before the script starts the level, so the screen finds the value whenever it
        // looks. With neither `agoMs` nor a literal the key stays absent, which is a different
        // case from a stored "0".
        if (c.agoMs) {
            h.engine.settings().SetString("MESSAGE", MessageStamp(h, *c.agoMs));
        } else if (!c.literal.empty()) {
            h.engine.settings().SetString("MESSAGE", c.literal);
        }
        h.Run("wait 0.1\nstart 1 2\nwait 3");
        UIScreenGame& game = Game(h);
        // After 3 s the overlay has ended, so the timer has had its chance to start, but the
        // button is not due yet.
        EXPECT_EQ(game.messageTimer > 0, c.starts) << game.messageTimer;
        EXPECT_FALSE(game.messageButton->activeSelf());
        EXPECT_FALSE(h.scene->letterBoard->locked());
        if (c.waitForTheButton) {
            h.Run("wait 30");
            EXPECT_EQ(game.messageButton->activeSelf(), c.starts);
        }
    }
}

TEST(GameScreenTest, MessageButtonOpensTheMessageAndHidesItself) {
    SceneHarness h;
    // Covers the title overlay and then the button's own delay.
    h.Run("wait 0.1\nstart 1 2\nwait 33");
    UIScreenGame& game = Game(h);
    ASSERT_TRUE(game.messageButton->activeSelf());
    h.Run("click Message");
    EXPECT_FALSE(game.messageButton->activeSelf());
    game.ClearMessage();
    // -1 means that no countdown is running; it also fails the `> 0` test used for a started timer
    // above.
    EXPECT_EQ(game.messageTimer, -1);
}

// The hand traces the first unfound word and moves on to the second once the first is found. Paths
// are tile indices in tracing order, and `firstWordTiles` repeats `first` in the form the drag
// script takes.
TEST(GameScreenTest, TutorialHandFollowsThePathsOfTheFirstTwoLevels) {
    struct Case {
        std::string lang;
        int level;
        std::vector<int> first, second;
        std::string firstWordTiles;
    };
    const std::vector<Case> cases = {
        {"en", 0, {0, 2, 1}, {3, 2, 1}, "0 2 1"},
        {"tr", 0, {0, 2, 1}, {3, 2, 1}, "0 2 1"},
        {"en", 1, {0, 1, 2}, {3, 1, 2}, "0 1 2"},
        {"tr", 1, {2, 0, 3}, {1, 3}, "2 0 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang + " level " + std::to_string(c.level));
        SceneHarness h(SceneHarness::With([&](auto& o) { o.lang = c.lang; }));
        h.Run("wait 0.1\nstart 1 " + std::to_string(c.level));
        UIScreenGame& game = Game(h);
        // Level index 0 needs one more step: no overlay runs until the popup is closed, so the 3 s
        // wait below has to come after that click.
        if (c.level == 0) {
            // The very first level opens on its tutorial; the popup's close starts the title.
            h.Run("wait 1");
            EXPECT_FALSE(game.isShowing);
            h.Run("click close");
            EXPECT_TRUE(game.isShowing);
        }
        h.Run("wait 3");
        ASSERT_TRUE(game.animating);
        EXPECT_TRUE(game.hand->gameObject().activeSelf());
        EXPECT_EQ(game.positions, TilePositions(h, c.first));

        h.Run("drag-tiles " + c.firstWordTiles);
        // Asserted first, because the hand has no reason to change its path unless the drag really
        // found the word.
        ASSERT_TRUE(h.session().ActiveBoardState()->foundWords.at(0));
        EXPECT_TRUE(game.animating);
        EXPECT_EQ(game.positions, TilePositions(h, c.second));

        // Once the second word is found no new path starts; the drag stopped the hand.
        h.Run("wait 0.5\nsolve\nwait 0.5");
        EXPECT_FALSE(game.animating);
        EXPECT_FALSE(game.hand->gameObject().activeSelf());
    }
}

// Checks two ways of interrupting the hand, each in a fresh scene because the first would leave it
// already stopped.
TEST(GameScreenTest, TutorialHandStopsForADragAndForLeavingThroughPause) {
    // Two tiles of the first path spell no answer, so their release starts no new path.
    for (const std::string script : {"drag-tiles 0 1", "click Pause\nclick exit\nwait 1"}) {
        SCOPED_TRACE(script);
        SceneHarness h(SceneHarness::With([](auto& o) { o.lang = "en"; }));
        h.Run("wait 0.1\nstart 1 1\nwait 3");
        UIScreenGame& game = Game(h);
        ASSERT_TRUE(game.animating);
        h.Run(script);
        // Shows that the interruption stopped the hand, not a found word.
        EXPECT_FALSE(h.session().ActiveBoardState()->foundWords.at(0));
        EXPECT_FALSE(game.animating);
        EXPECT_FALSE(game.hand->gameObject().activeSelf());
    }
}

// Follows one full round of the path: visible from tile to tile, invisible from the last tile back
// to the first.
TEST(GameScreenTest, TutorialHandGlidesToEachTileAndGoesBackUnseen) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 1\nwait 3");
    UIScreenGame& game = Game(h);
    game.CheckTutorialHint();  // from the start of the path
    ASSERT_TRUE(game.animating);
    auto& group = *game.hand->gameObject().GetComponent<ui::CanvasGroup>();
    EXPECT_EQ(game.head, 0);
    const Vector3 start = game.hand->position();
    h.RunFrames(1);
    const Vector3 moved = game.hand->position();
    // Straight-line distance covered in a single frame. At 30 frames a second it should be a
    // thirtieth of `HandSpeed`, whatever the direction of the first leg.
    const float step = std::hypot(moved.x - start.x, moved.y - start.y);
    EXPECT_NEAR(step, UIScreenGame::HandSpeed / 30.0f, 0.5f);
    int lastHead = 0;
    bool sawInvisible = false;
    // Ends once the hand has been invisible and is back at the start. The cap of 150 frames, 5 s,
    // keeps a stuck hand from looping for ever; the checks after the loop then fail.
    for (int frame = 0; frame < 150 && !(sawInvisible && game.head == 0); ++frame) {
        h.RunFrames(1);
        // `head` is the index of the path point last reached. In the frame where it changes the
        // hand must sit exactly on that point, with no overshoot carried into the next leg.
        if (game.head != lastHead) {
            EXPECT_EQ(game.hand->position(), game.positions.at(game.head));
            lastHead = game.head;
        }
        if (game.head == static_cast<int>(game.positions.size()) - 1) {
            EXPECT_EQ(group.alpha(), 0);
            sawInvisible = true;
        }
    }
    EXPECT_TRUE(sawInvisible);
    EXPECT_EQ(game.head, 0);
    EXPECT_EQ(group.alpha(), 1);
}

// Positions taken before a resize no longer match the tiles. The test resizes in mid-glide and
// requires the hand to stay within the board and to arrive on the tiles' new places.
TEST(GameScreenTest, TutorialHandKeepsToTheTilesWhenTheWindowIsResized) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 1\nwait 3");
    UIScreenGame& game = Game(h);
    ASSERT_TRUE(game.animating);
    // Kept as indices rather than positions, so that each arrival can be checked against where the
    // tile is now. It is the "tr" path of level index 1 from the test above.
    const std::vector<int> path = {2, 0, 3};
    h.RunFrames(5);  // on its way between two tiles
    for (const auto& [w, ht] : {std::pair{800, 800}, std::pair{400, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(ht));
        h.display.Resize(w, ht);
        // One frame lets the layout and the hand take up the new size before the tiles are
        // measured.
        h.RunFrames(1);
        const std::vector<Vector3> tiles = TilePositions(h, {0, 1, 2, 3});
        // The list form of `std::minmax` returns values, not references, so the results outlive
        // the temporary list.
        const auto [minX, maxX] = std::minmax({tiles[0].x, tiles[1].x, tiles[2].x, tiles[3].x});
        const auto [minY, maxY] = std::minmax({tiles[0].y, tiles[1].y, tiles[2].y, tiles[3].y});
        int arrivals = 0;
        int lastHead = game.head;
        for (int frame = 0; frame < 90; ++frame) {
            h.RunFrames(1);
            const Vector3 p = game.hand->position();
            ASSERT_TRUE(p.x > minX - 1 && p.x < maxX + 1 && p.y > minY - 1 && p.y < maxY + 1)
                << "the hand left the board at frame " << frame << ": " << p.x << ", " << p.y;
            if (game.head != lastHead) {
                lastHead = game.head;
                ++arrivals;
                const Vector3 tile = h.scene->letterBoard->GetLetterPosition(path.at(game.head));
                EXPECT_NEAR(p.x, tile.x, 0.5f);
                EXPECT_NEAR(p.y, tile.y, 0.5f);
            }
        }
        // The path has three points, so three arrivals in 90 frames (3 s) make a complete round,
        // including the way back.
        EXPECT_GE(arrivals, 3) << "the hand went round its path";
    }
}

// Level index 3 is the fourth level and the number of eggs depends on the category; index 2 stands
// for a level that gets none.
TEST(GameScreenTest, EggsComeOnEveryFourthLevelOnceForEachBoard) {
    struct Case {
        int category, levelIndex, eggs;
    };
    for (const Case c : {Case{1, 3, 1}, Case{2, 3, 2}, Case{4, 3, 3}, Case{2, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.levelIndex));
        SceneHarness h;
        h.RunFrames(1);
        h.session().SetActiveCategoryId(c.category);
        h.session().SetActiveLevelIndex(c.levelIndex);
        h.Run("start " + std::to_string(c.category) + " " + std::to_string(c.levelIndex));
        // Just past the overlay's 2.5 s, so the egg decision has been made but the panel is still
        // at work.
        h.Seconds(2.6f);  // the title ends
        LetterBoard& board = *h.scene->letterBoard;
        GoldPanel& panel = *h.scene->goldPanel;
        const auto state = h.session().ActiveBoardState();
        // Set even when the level gets no eggs: it records that the question is settled for this
        // board, not that eggs exist.
        EXPECT_TRUE(state->eggsShown);
        EXPECT_EQ(state->eggIndexes.size(), static_cast<std::size_t>(c.eggs));
        if (c.eggs == 0) {
            EXPECT_FALSE(panel.panelActive());
            EXPECT_FALSE(board.locked());
            continue;
        }
        EXPECT_TRUE(panel.panelActive());
        EXPECT_TRUE(board.locked());
        // "Come", 2 s, the eggs leave 0.2 s apart and fly 0.5 s, then "Go".
        h.Seconds(3.0f + 0.2f * c.eggs + 0.5f);
        // With three eggs the wait above is 3.0 + 0.6 + 0.5 = 4.1 s. By then the eggs must be in
        // cells, the panel away and the board free.
        EXPECT_EQ(EggsInGrid(h), c.eggs);
        EXPECT_FALSE(panel.panelActive());
        EXPECT_FALSE(board.locked());
        EXPECT_EQ(h.State()["goldPanelActive"].AsBool(), false);

        // Reopened, the board keeps its eggs and gets no new ones.
        const auto eggs = state->eggIndexes;
        h.Run("start " + std::to_string(c.category) + " " + std::to_string(c.levelIndex));
        h.Seconds(0.2f);
        // Only 0.2 s after reopening the overlay is still up, so these eggs were restored from the
        // board state and not flown in again.
        EXPECT_EQ(EggsInGrid(h), c.eggs);
        h.Seconds(2.5f);
        // Now 2.7 s after reopening, past the moment when the panel appeared the first time.
        EXPECT_FALSE(panel.panelActive());
        EXPECT_EQ(h.session().ActiveBoardState()->eggIndexes, eggs);
    }
}

TEST(GameScreenTest, BackWhileAFoundWordFliesDoesNothing) {
    SceneHarness h;
    h.session().popups.push_back(PopupInfo{
        "Pause",
        Prefab{"PausePopup", true, true, [](SceneObject& root) { root.AddComponent<Popup>(); }},
        nullptr});
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    // Taken after the level has started, so that only sounds from the key press can change the
    // count.
    const int clicks = h.sounds->Count("Click");
    // Release and the back key in the frames right after: the letters are still flying.
    h.Run("drag-tiles 4 5 6 7");
    // Without a word in flight the key press below would test nothing.
    ASSERT_TRUE(h.session().AnimatingWord());
    h.Run("key back");
    EXPECT_FALSE(h.session().HasPopup());
    EXPECT_EQ(h.sounds->Count("Click"), clicks);
    // The same key opens the popup once the letters have landed, which shows that it was ignored
    // before because of the flight.
    h.Run("wait 0.5\nkey back");
    EXPECT_TRUE(h.session().HasPopup());
}

// Traces MASA tile by tile and checks the mark after each new letter: MA and MAS show the cross,
// MASA the check.
TEST(GameScreenTest, SelectedWordShowsWithCheckOrCross) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    UIScreenGame& game = Game(h);
    EXPECT_FALSE(game.textbox->activeSelf());
    // M A S: an answer is not complete yet.
    const std::vector<int> masa = {4, 5, 6, 7};
    h.PointerDown(ScriptCommands::TileDesignCenter(*h.scene, masa[0]));
    h.RunFrames(1);
    for (std::size_t i = 1; i < masa.size(); ++i) {
        // The finger covers the way to the next tile in four moves, one frame each, as a real drag
        // would, instead of jumping.
        for (int step = 1; step <= 4; ++step) {
            h.PointerMove(Vector2::Lerp(ScriptCommands::TileDesignCenter(*h.scene, masa[i - 1]),
                                        ScriptCommands::TileDesignCenter(*h.scene, masa[i]),
                                        step / 4.0f));
            h.RunFrames(1);
        }
        const bool complete = i + 1 == masa.size();
        EXPECT_TRUE(game.textbox->activeSelf());
        EXPECT_EQ(game.textCheck->activeSelf(), complete);
        EXPECT_EQ(game.textWrong->activeSelf(), !complete);
    }
    EXPECT_EQ(game.selectedWordText->text(), "MASA");
    h.PointerUp(ScriptCommands::TileDesignCenter(*h.scene, masa.back()));
    h.RunFrames(1);
    // Release empties the box even though the word was an answer.
    EXPECT_FALSE(game.textbox->activeSelf());
    EXPECT_EQ(game.selectedWordText->text(), "");
}

TEST(GameScreenTest, ALongSelectionStaysInsideItsBoxAndClearOfItsMark) {
    SceneHarness h;
    // Every tile of the 4 x 4 board, row by row in a snake: sixteen letters, the finger still
    // down (a release would clear a selection that begins no answer).
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    // Each step goes to a neighbouring tile, also where the row changes (3 to 7, 4 to 8, 11 to
    // 15), so the selection never breaks off.
    const std::vector<int> snake = {0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11, 15, 14, 13, 12};
    h.PointerDown(ScriptCommands::TileDesignCenter(*h.scene, snake.front()));
    h.RunFrames(1);
    for (std::size_t i = 1; i < snake.size(); ++i) {
        h.PointerMove(ScriptCommands::TileDesignCenter(*h.scene, snake[i]));
        h.RunFrames(1);
    }
    UIScreenGame& game = Game(h);
    // Asserted before measuring: a shorter selection could fit the box and let the pixel checks
    // pass for the wrong reason.
    ASSERT_EQ(game.selectedWordText->text(), "KELİASAMYOLUZRET");
    ASSERT_TRUE(game.textWrong->activeSelf());
    const render::Bitmap shot = h.display.Capture();
    // Screen pixels (y up) of a rect transform's corners.
    auto bounds = [](const RectTransform& rt) {
        // The corners go through the transform because the rect is in local units, while the
        // picture is measured in pixels.
        const Rect r = rt.rect();
        const Vector3 lo = rt.TransformPoint({r.x, r.y, 0});
        const Vector3 hi = rt.TransformPoint({r.x + r.width, r.y + r.height, 0});
        return std::pair{lo, hi};
    };
    const auto [boxLo, boxHi] = bounds(*game.textbox->rectTransform());
    const auto [markLo, markHi] = bounds(*game.textWrong->rectTransform());
    int inkInside = 0;
    int inkOutside = 0;
    // Rows stop 2 pixels short of the box's edges to leave its border out, but columns run across
    // the whole window, so that letters spilling out at either side are counted.
    for (int y = static_cast<int>(boxLo.y) + 2; y < static_cast<int>(boxHi.y) - 2; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // Bitmap rows count from the top and the bounds from the bottom, hence the flipped
            // row.
            const Color p = shot.GetPixel(x, shot.height() - 1 - y);
            if (p.r > 0.45f || p.g > 0.35f || p.b > 0.3f) {
                continue;  // not the word's dark ink
            }
            const bool inBox = x > boxLo.x && x < boxHi.x;
            // Two pixels of margin on each side of the mark, so letters that merely touch it count
            // as overlapping.
            const bool onMark = x >= markLo.x - 2 && x <= markHi.x + 2;
            (inBox && !onMark ? inkInside : inkOutside) += 1;
        }
    }
    // Guards the next check, which would also hold if no word were drawn at all.
    EXPECT_GT(inkInside, 100) << "the word is drawn";
    EXPECT_EQ(inkOutside, 0) << "ink outside the box or over the mark";
}

TEST(GameScreenTest, SharingWritesTheScreenshotAndOverwritesTheLastOne) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    const std::filesystem::path file = h.cacheDir() / "shared img.png";
    // Puts a file in the way, so that the first share already has something to overwrite.
    WriteText(file, "an older picture");
    h.Run("click Share\nwait 0.1");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 8u);
    // A PNG starts with an eight-byte signature whose second to fourth bytes spell its name; the
    // size check above asks for more than that signature.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    const auto shared = Share::last();
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(shared->file, file);

    const auto firstSize = std::filesystem::file_size(file);
    h.Run("drag-tiles 4 5 6 7\nwait 1\nclick Share\nwait 0.1");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(std::filesystem::file_size(file), firstSize);  // the new picture replaced it
    // Counts the folder's entries: two shares leave one file, so pictures do not pile up.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(h.cacheDir()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(GameScreenTest, SharingSaysSoInAToastThatGoesAway) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3\nclick Share\nwait 0.5");
    Toast* toast = Toast::instance();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isShowing());
    // Shown for 3 seconds, then hidden within 1 more.
    h.Run("wait 4");
    EXPECT_FALSE(toast->isShowing());
}

TEST(GameScreenTest, ASharingFailureIsLoggedAndHidesTheLoadingIndicator) {
    SceneHarness h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    UIScreenGame& game = Game(h);
    // The parent folder does not exist either, so the screenshot cannot be written there.
    game.cacheDir = h.cacheDir() / "missing" / "folder";
    h.session().Load();
    // The capture has to be in place before the share, or the error would be missed.
    Log::Capture log;
    game.OnShareClicked();
    h.RunFrames(2);
    EXPECT_EQ(log.Count(Log::Level::Error, "Ex : "), 1);
    EXPECT_FALSE(h.session().loading->activeSelf());
}

// Swaps in small sets of pictures and collects what appears over 200 tries. Comparing the sets
// catches both a picture of another language and one that never gets its turn.
TEST(GameScreenTest, PraiseShowsEveryPictureOfItsLanguage) {
    struct Case {
        std::vector<std::string> sprites;
        std::set<std::string> possible;
    };
    const std::vector<Case> cases = {
        {{"praise_great_en", "praise_harika_tr"}, {"praise_great_en"}},
        {{"praise_great_en", "praise_super_en", "praise_harika_tr"},
         {"praise_great_en", "praise_super_en"}},
        {{"praise_great_en", "praise_super_en", "praise_awesome_en"},
         {"praise_great_en", "praise_super_en", "praise_awesome_en"}},
        {{"praise_harika_tr"}, {}},
    };
    for (const Case& c : cases) {
        SceneHarness h(SceneHarness::With([](auto& o) { o.lang = "en"; }));
        h.RunFrames(1);
        SuccessWord& praise = *h.scene->successWord;
        // Both lists are emptied so that none of the scene's own pictures can turn up. The case's
        // names go into `images` alone, and the choice by language has to follow from them.
        praise.images.clear();
        praise.langImages.clear();
        for (const std::string& name : c.sprites) {
            praise.images.emplace_back(name);
        }
        // A fixed seed makes the counts below the same on every run.
        h.engine.random().Seed(7);
        std::set<std::string> shown;
        int shows = 0;
        for (int i = 0; i < 200; ++i) {
            praise.Animate();
            if (praise.gameObject().activeSelf()) {
                ++shows;
                shown.insert(praise.image->sprite().name());
                EXPECT_TRUE(praise.animator->enabled());
                // Ends the animation by hand. A picture left visible would be counted again in the
                // next round, even if `Animate` had chosen to show nothing.
                praise.AnimationFinished();
                EXPECT_FALSE(praise.gameObject().activeSelf());
            }
        }
        EXPECT_EQ(shown, c.possible);
        if (!c.possible.empty()) {
            // Half of 200 tries is 100 with a standard deviation of about 7, so the limits lie
            // more than five deviations away and fail only if the odds themselves change.
            EXPECT_GT(shows, 60);  // about half of the words
            EXPECT_LT(shows, 140);
        }
    }
}

TEST(GameScreenTest, PraiseAnimationEndsByItself) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.lang = "en"; }));
    h.RunFrames(1);
    SuccessWord& praise = *h.scene->successWord;
    // A single call may show nothing, so it is repeated until a picture appears; at even odds, 50
    // misses in a row are practically impossible.
    for (int i = 0; i < 50 && !praise.gameObject().activeSelf(); ++i) {
        praise.Animate();
    }
    ASSERT_TRUE(praise.gameObject().activeSelf());
    // Nothing here calls `AnimationFinished`, so the picture has to hide itself and switch its
    // animator off as the frames run.
    h.Seconds(1.5f);
    EXPECT_FALSE(praise.gameObject().activeSelf());
    EXPECT_FALSE(praise.animator->enabled());
}
