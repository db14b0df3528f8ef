/*
 * Drives a whole game scene through short scripts, one command per line, and checks what the pause
 * and settings popups leave behind. Each test builds its own PopupScene, runs it to the screen it
 * needs, opens a popup and presses its buttons. The results are read from the open popup ids, a
 * JSON picture of the state, the letter board's lock and the sound counts, and for a reset also
 * from the save file. State is read again after each script, since a node taken earlier describes
 * the earlier moment.
 */
#include <gtest/gtest.h>

#include "PopupScene.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"

namespace {

using Ids = std::vector<std::string>;

}  // namespace

// Leaves the popup by four routes in one scene. Exit comes last because it goes to the main
// screen, while the other routes need the game screen to open the popup again.
TEST(PausePopupTest, BackContinueCloseAndExit) {
    PopupScene s;
    SceneHarness& h = s.h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    ASSERT_EQ(h.State()["screen"].Value(), "game");

    h.Run("key back");
    EXPECT_EQ(s.OpenPopups(), Ids{"Pause"});
    EXPECT_TRUE(h.scene->letterBoard->locked());
    // Back closes the popup first and leaves the game screen as it was.
    h.Run("key back\nwait 0.5");
    EXPECT_TRUE(s.OpenPopups().empty());
    EXPECT_EQ(h.State()["screen"].Value(), "game");

    // Both buttons must end in the same state. The second pass also shows that the popup opens
    // again after being closed.
    for (const char* back : {"continue", "close"}) {
        SCOPED_TRACE(back);
        // The count runs on for the whole scene, so each pass takes its own starting value and
        // expects two more.
        const int clicks = h.sounds->Count("Click");
        h.Run(std::string("click Pause\nclick ") + back + "\nwait 0.5");
        EXPECT_TRUE(s.OpenPopups().empty());
        EXPECT_EQ(h.State()["screen"].Value(), "game");
        EXPECT_FALSE(h.scene->letterBoard->locked());
        EXPECT_EQ(h.sounds->Count("Click"), clicks + 2);  // the pause button and the popup's
    }

    // This wait is longer than the others because the screen changes as well as the popup.
    h.Run("click Pause\nclick exit\nwait 1");
    const JsonNode state = h.State();
    EXPECT_TRUE(s.OpenPopups().empty());
    EXPECT_EQ(state["screen"].Value(), "main");
    EXPECT_FALSE(h.scene->letterBoard->locked());
    // The board is kept: the level goes on where it was left.
    EXPECT_TRUE(state["savedBoards"].HasKey("1_2"));
}

TEST(PausePopupTest, ResetRestartsAHalfSolvedLevelWithoutEggs) {
    PopupScene s;
    SceneHarness& h = s.h;
    h.RunFrames(1);
    h.engine.random().Seed(3);
    // Level 3 of category 2, the player's current level, carries gold eggs; MASA (tiles 4 to
    // 7) is one of its four words.
    h.session().SetActiveCategoryId(2);
    h.session().SetActiveLevelIndex(3);
    h.Run("start 2 3\nwait 7\ndrag-tiles 4 5 6 7\nwait 2");
    JsonNode board = h.State()["activeBoard"];
    // Without a found word and an egg to begin with, the checks after the reset would pass even if
    // it cleared nothing.
    ASSERT_TRUE(board["foundWords"][0].AsBool());
    ASSERT_GT(board["eggIndexes"].Count(), 0u);
    // Read after the word was found, so the comparison below covers the reset alone: it must
    // neither give gold nor take it.
    const int golds = h.State()["currentGolds"].AsInt();

    h.Run("click Pause\nclick reset\nwait 4");
    const JsonNode state = h.State();
    EXPECT_TRUE(s.OpenPopups().empty());
    EXPECT_EQ(state["screen"].Value(), "game");
    EXPECT_EQ(state["currentGolds"].AsInt(), golds);
    // The live board and its stored copy, keyed by category and level as "2_3", must both be
    // fresh.
    for (const JsonNode& found : {state["activeBoard"], state["savedBoards"]["2_3"]}) {
        EXPECT_EQ(found["categoryId"].AsInt(), 2);
        EXPECT_EQ(found["levelIndex"].AsInt(), 3);
        // Asserted before the loop, which would check nothing if the list were empty.
        ASSERT_EQ(found["foundWords"].Count(), 4u);
        for (const JsonNode& word : found["foundWords"]) {
            EXPECT_FALSE(word.AsBool());
        }
        EXPECT_EQ(found["eggIndexes"].Count(), 0u);
    }
    // No cell of the word grid shows a letter or an egg.
    for (const JsonNode& cell : state["wordGrid"]["cells"]) {
        EXPECT_FALSE(cell["displayed"].AsBool());
        EXPECT_FALSE(cell["egg"].AsBool());
    }
    EXPECT_FALSE(h.scene->letterBoard->locked());

    // The save file holds the fresh board.
    h.session().FlushSaves();
    const JsonNode saved =
        JsonNode::Parse(FileIO::ReadAll(GameManager::SaveDataPath(h.dataDir(), "tr")).value_or(""));
    // In the file the boards form a list, so the entry is searched for by its two numbers. The
    // flag makes the test fail if no entry matches, when the checks inside would never run.
    bool found = false;
    for (const JsonNode& entry : saved["savedBoardStates"]) {
        if (entry["categoryId"].AsInt() == 2 && entry["levelIndex"].AsInt() == 3) {
            found = true;
            for (const JsonNode& word : entry["foundWords"]) {
                EXPECT_FALSE(word.AsBool());
            }
            EXPECT_EQ(entry["eggIndexes"].Count(), 0u);
        }
    }
    EXPECT_TRUE(found);
}

// Gold was spent on the hinted letters: the restarted board shows them again, and a word
// the hints completed stays found.
TEST(PausePopupTest, ResetKeepsTheLettersThatHintsPaidFor) {
    PopupScene s;
    SceneHarness& h = s.h;
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    const int golds = h.session().CurrentGolds();
    // Three hints must be affordable, or the counts below could not be reached.
    ASSERT_GE(golds, 3 * GameManager::HintPrice);
    h.Run("click Hint\nwait 0.5\nclick Hint\nwait 0.5\nclick Hint\nwait 1");
    // A copy, not a reference: the reset works on the session's board, and a reference could end
    // up comparing that board with itself.
    const BoardState before = *h.session().ActiveBoardState();
    ASSERT_EQ(before.hintLettersShown.size(), 3u);
    // Takes a new state on each call, so the same count serves before and after the reset.
    const auto shownCells = [&h] {
        int shown = 0;
        const JsonNode state = h.State();
        for (const JsonNode& cell : state["wordGrid"]["cells"]) {
            shown += cell["displayed"].AsBool() ? 1 : 0;
        }
        return shown;
    };
    const int shown = shownCells();
    ASSERT_EQ(shown, 3);

    h.Run("click Pause\nclick reset\nwait 3");
    const BoardState& after = *h.session().ActiveBoardState();
    EXPECT_EQ(after.hintLettersShown, before.hintLettersShown);
    EXPECT_EQ(after.nextHintIndex, before.nextHintIndex);
    EXPECT_EQ(after.foundWords, before.foundWords);
    EXPECT_EQ(shownCells(), shown);
    // The three hints are paid for once: the reset gives no refund and charges nothing again.
    EXPECT_EQ(h.session().CurrentGolds(), golds - 3 * GameManager::HintPrice);
    // The next hint goes on from there rather than paying for a shown letter again.
    h.Run("click Hint\nwait 1");
    // From 3 cells to 4. A hint spent on a letter already shown would leave the count at 3.
    EXPECT_EQ(shownCells(), shown + 1);
    h.session().FlushSaves();
    const JsonNode saved =
        JsonNode::Parse(FileIO::ReadAll(GameManager::SaveDataPath(h.dataDir(), "tr")).value_or(""));
    for (const JsonNode& entry : saved["savedBoardStates"]) {
        if (entry["categoryId"].AsInt() == 1 && entry["levelIndex"].AsInt() == 2) {
            // Three letters from before the reset and one from after it.
            EXPECT_EQ(entry["hintLetters"].Count(), 4u);
        }
    }
}

// The pause popup over the game screen and the settings popup over the main screen.
TEST(PausePopupTest, ShareAndHelpLeaveThePopupOpen) {
    // One row pairs a language with a popup: the script that opens it, its id and the text
    // expected to be shared. Two rows thus cover both languages and both popups.
    struct Case {
        const char* lang;
        const char* open;
        const char* id;
        const char* downloadApp;
    };
    for (const Case& c :
         {Case{"tr", "wait 0.1\nstart 1 2\nwait 3\nclick Pause", "Pause",
               "Tilecross adlı kelime bulmacasını oynuyorum. Sen de indir, birlikte oynayalım!"},
          Case{"en", "wait 0.1\nclick Settings", "Settings",
               "I'm playing Tilecross, a word puzzle game. Get it and play with me!"}}) {
        SCOPED_TRACE(c.id);
        PopupScene s(c.lang);
        SceneHarness& h = s.h;
        h.Run(c.open);
        ASSERT_EQ(s.OpenPopups(), Ids{c.id});
        const int clicks = h.sounds->Count("Click");

        h.Run("click share\nwait 0.5");
        EXPECT_EQ(s.OpenPopups(), Ids{c.id});
        // The last share is static, not part of the scene, so it could outlive a case. The texts
        // differ by language, so one left from the first case would fail the text check in the
        // second.
        ASSERT_TRUE(Share::last().has_value());
        EXPECT_EQ(Share::last()->subject, "Tilecross");
        EXPECT_EQ(Share::last()->text, c.downloadApp);
        EXPECT_EQ(s.analytics->Count("ShareUsed"), 1);
        EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);

        // Help clicks twice and opens the tutorial over the popup, which stays open under it.
        h.Run("click help\nwait 0.5");
        // The ids are listed from the bottom popup up. The extra parentheses keep the macro from
        // splitting its arguments at the comma inside the braces.
        EXPECT_EQ(s.OpenPopups(), (Ids{c.id, "Tutorial"}));
        // One click from share and two from help make three.
        EXPECT_EQ(h.sounds->Count("Click"), clicks + 3);
        h.session().ClosePopup("Tutorial");
        EXPECT_EQ(s.OpenPopups(), Ids{c.id});
        // Closing the tutorial must not free the board while the popup beneath it is still open.
        EXPECT_TRUE(h.scene->letterBoard->locked());
    }
}

TEST(PausePopupTest, CaptionsComeFromTheTables) {
    struct Case {
        const char* lang;
        const char* open;
        // Pairs of an object's path inside the popup and the text it must show.
        std::vector<std::pair<std::string, std::string>> labels;
    };
    const std::vector<Case> cases = {
        {"tr",
         "start 1 2\nwait 3\nclick Pause",
         {{"Title/Text", "Duraklatıldı"},
          {"continue/Caption", "Devam et"},
          {"reset/Caption", "Yeniden başla"},
          {"exit/Caption", "Ana menü"},
          {"share/Caption", "Paylaş"},
          {"help/Caption", "Yardım"}}},
        {"en",
         "start 1 1\nwait 3\nclick Pause",
         {{"Title/Text", "Paused"},
          {"continue/Caption", "Resume"},
          {"reset/Caption", "Restart"},
          {"exit/Caption", "Main menu"},
          {"share/Caption", "Share"},
          {"help/Caption", "Help"}}},
        {"tr",
         "click Settings",
         {{"Title/Text", "Ayarlar"},
          {"SoundRow/Text", "Ses efektleri"},
          {"NotificationRow/Text", "Bildirimler"},
          {"LanguageRow/Text", "Dil"},
          {"change/Caption", "Türkçe"},
          {"share/Caption", "Paylaş"},
          {"help/Caption", "Yardım"}}},
        {"en",
         "click Settings",
         {{"Title/Text", "Settings"},
          {"SoundRow/Text", "Sound effects"},
          {"NotificationRow/Text", "Notifications"},
          {"LanguageRow/Text", "Language"},
          {"change/Caption", "English"},
          {"share/Caption", "Share"},
          {"help/Caption", "Help"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.open);
        PopupScene s(c.lang);
        // Starts after the scene is built and before the script runs, so it catches what is logged
        // while the popup opens.
        Log::Capture log;
        s.h.Run(std::string("wait 0.1\n") + c.open + "\nwait 0.5");
        for (const auto& [path, text] : c.labels) {
            EXPECT_EQ(s.TextOf(path), text) << path;
        }
        // Also catches a failed text lookup for a label that the table above does not list.
        EXPECT_EQ(log.Count(Log::Level::Error, "Language.getText"), 0);
    }
}
