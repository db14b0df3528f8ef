/*
 * Plays boards through a GameManager session and checks what a find, a hint or a completion does
 * to gold, saved progress, popups and the recorded calls to the parts around it. The tests share
 * one path: LanguageSet loads the session, StartLevel puts a board in play, OnWordFound or
 * DisplayNextHint changes it. In the tests that drag a board to its end, grid->Land() then ends
 * the word's flight and FinishBeat() lets the completion run out. Results are read after those
 * steps, as the board stays in play until then. The save file is read after a Frame().
 */
#include "app/ScriptCommands.h"
#include "app/SessionDump.h"
#include "platform/system/Log.h"
#include "support/SessionTestScene.h"

namespace {
// Starts level 1_1 (words EV, EŞ) with the given balance.
GameManager& Playing(GameManager& gm, int golds) {
    gm.LanguageSet();
    // Set after LanguageSet, which loads the session's own balance: without a save that is 100
    // gold, and it would replace a value set earlier.
    gm.SetCurrentGolds(golds);
    EXPECT_TRUE(gm.StartLevel(1, 1, true));
    return gm;
}
}  // namespace

TEST_F(SessionTest, FoundWordsAreMarkedSavedAndRemembered) {
    GameManager& gm = Playing(Build(), 0);
    auto state = gm.ActiveBoardState();
    // The board in play is edited in place. words and foundWords belong together by index, so the
    // flag list has to grow along with the word list.
    state->words = {u"EV", u"EŞ", u"EV"};  // a word listed twice
    state->foundWords = {false, false, false};
    ASSERT_EQ(board->listeners.size(), 1u);
    // Goes through the listener that the session registered on the letter board, so the link
    // between the two is tested as well. One call marks both copies of EV, entries 0 and 2, yet
    // reports a single find.
    board->listeners[0](u"EV", {}, false);
    EXPECT_EQ(state->foundWords, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(analytics->actions(), std::vector<std::string>{"WordFoundTime"});
    // The word counts as animating from the find until the grid lands it. Praise comes at the
    // landing, and it comes here because EŞ is still open and the board is not complete.
    EXPECT_TRUE(gm.AnimatingWord());
    EXPECT_EQ(grid->flown, std::vector<std::u16string>{u"EV"});
    grid->Land();
    EXPECT_EQ(praise->animations, 1);
    EXPECT_FALSE(gm.AnimatingWord());
    Frame();
    EXPECT_NE(ReadFile(SavePath()).find("\"foundWords\":[True,False,True]"), std::string::npos);

    // The first word found on a board is reported once; a board whose first word came from
    // a hint does not report the next dragged word.
    EXPECT_TRUE(gm.StartLevel(2, 0, true));  // EL, EM
    // EM is flagged by hand, as a hint would leave it. EL is then not the first word of this
    // board, and the one recorded event is still that of EV.
    gm.ActiveBoardState()->foundWords[1] = true;
    gm.OnWordFound(u"EL", {}, false);
    EXPECT_EQ(analytics->events.size(), 1u);

    // The list has a comma before and after every word. EV was marked at two places on the first
    // board and still stands in the list once.
    EXPECT_EQ(gm.FoundWords(), ",EV,EL,");
    EXPECT_TRUE(gm.StartLevel(1, 2, true));
    gm.OnWordFound(u"EV", {}, false);  // not on this board, already in the list
    gm.OnWordFound(u"DAK", {}, false);
    EXPECT_EQ(gm.FoundWords(), ",EV,EL,DAK,");
}

// Words found in Turkish are not English words the player found (the English dictionary
// would show them with English meanings); a list written before the languages were kept
// apart still reads in each language until that one has its own.
TEST_F(SessionTest, FoundWordsAreKeptPerLanguageAndAnEarlierSharedListStillReads) {
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "a shared list from before" : "a fresh store");
        // Both passes need an empty store, or the second would read the Turkish list that the
        // first one wrote.
        RestartEngine();
        engine->settings().DeleteAll();
        if (earlier) {
            engine->settings().SetString(GameManager::FoundWordsLegacyKey, ",SON,");
        }
        GameManager& gm = Playing(Build(), 0);
        const std::string before = earlier ? ",SON," : "";
        EXPECT_EQ(gm.FoundWords(), before);
        gm.OnWordFound(u"EV", {}, false);
        // The first find in a language takes over the shared list and adds to it: ",SON," becomes
        // ",SON,EV,". With nothing to take over, the list starts with its own comma: ",EV,".
        EXPECT_EQ(gm.FoundWords(), before.empty() ? ",EV," : before + "EV,");
        EXPECT_EQ(engine->settings().GetString(GameManager::FoundWordsKey("tr")), gm.FoundWords());
        Language::SetLanguage("en");
        // English has no list of its own yet, so it reads the shared one, which the Turkish find
        // has left as it was.
        EXPECT_EQ(gm.FoundWords(), before);
        // The language is set by a static call, not on the session, so it is put back for the next
        // pass, which expects the "tr" key.
        Language::SetLanguage("tr");
    }
}

TEST_F(SessionTest, HintsCostTenGold) {
    {
        // One gold short of the price: the balance stays at 9 and no letter is revealed.
        GameManager& gm = Playing(Build(), 9);
        gm.DisplayNextHint();
        EXPECT_EQ(gm.CurrentGolds(), 9);
        // Short of gold: said first, with the market to follow (the scene tests read it).
        EXPECT_EQ(OpenPopupIds(), std::vector<std::string>{"WarningPopup"});
        EXPECT_EQ(PopupOf("Warning").title, Language::getText("gameGoldShortMarket", {"10"}));
        EXPECT_EQ(PopupOf("Warning").keys, (std::vector<std::string>{"title", "callback"}));
        EXPECT_TRUE(gm.ActiveBoardState()->hintLettersShown.empty());
        // Closed here so that the empty popup list at the end shows that a paid hint opens none.
        gm.ClosePopup();

        // Exactly the price is enough: 10 - 10 leaves 0. The revealed pair is word index and
        // letter index, so {0, 0} is the E of EV.
        gm.SetCurrentGolds(10);
        gm.DisplayNextHint();
        EXPECT_EQ(gm.CurrentGolds(), 0);
        EXPECT_EQ(topBar->removed, std::vector<int>{10});
        EXPECT_EQ(analytics->actions(), std::vector<std::string>{"HintUsed"});
        EXPECT_EQ(gm.ActiveBoardState()->hintLettersShown,
                  (std::vector<std::pair<int, int>>{{0, 0}}));
        EXPECT_EQ(gm.ActiveBoardState()->nextHintIndex, 1);
        EXPECT_TRUE(OpenPopupIds().empty());
    }
}

TEST_F(SessionTest, HintOnTheLastLetterCompletesTheBoard) {
    GameManager& gm = Playing(Build(), 100);
    // EV is found and {1, 0}, the E of EŞ, is already shown. That leaves {1, 1} as the one hidden
    // letter, so a single hint finishes both the word and the board.
    gm.ActiveBoardState()->foundWords = {true, false};
    gm.ActiveBoardState()->hintLettersShown = {{1, 0}};
    gm.ActiveBoardState()->nextHintIndex = 1;
    gm.DisplayNextHint();  // reveals Ş, the last letter of EŞ
    EXPECT_EQ(gm.CurrentGolds(), 90);
    EXPECT_TRUE(OpenPopupIds().empty()) << "the revealed letter is seen first";
    FinishBeat();
    EXPECT_EQ(gm.ActiveBoardState(), nullptr);
    EXPECT_FALSE(gm.SavedBoardStates().contains("1_1"));
    EXPECT_EQ(OpenPopupIds(), std::vector<std::string>{"FinishPopup"});
    // The level reported is the one after the finished board: completing 1_1 gives {1, 2}.
    EXPECT_EQ(analytics->userLevels, (std::vector<std::pair<int, int>>{{1, 2}}));

    // Nothing left to reveal: no gold is taken.
    ASSERT_TRUE(gm.StartLevel(1, 1, true));
    EXPECT_EQ(gm.ActiveBoardState()->foundWords, (std::vector<bool>{false, false}));
    // Both lists are emptied, since their entries belong together. Without words there is no
    // letter to reveal, and the 50 gold must stay.
    gm.ActiveBoardState()->words = {};
    gm.ActiveBoardState()->foundWords = {};
    gm.SetCurrentGolds(50);
    gm.DisplayNextHint();
    EXPECT_EQ(gm.CurrentGolds(), 50);
}

TEST_F(SessionTest, CompletionWaitsForTheGoldPanel) {
    GameManager& gm = Playing(Build(), 0);
    // A busy gold panel holds the completion back: all words are found, but the board stays in
    // play and no popup opens. CheckBoardComplete answers true all the same, so true does not mean
    // that the board is gone.
    panel->busy = true;
    gm.OnWordFound(u"EV", {}, false);
    gm.OnWordFound(u"EŞ", {}, true);
    grid->Land();
    EXPECT_NE(gm.ActiveBoardState(), nullptr);
    EXPECT_TRUE(OpenPopupIds().empty());
    EXPECT_EQ(praise->animations, 0);  // postponed counts as completed: no praise
    EXPECT_TRUE(gm.CheckBoardComplete());

    // With the panel free, the next check starts the postponed completion. The screen is stopped
    // and cleared once in all, although the check has answered true twice.
    panel->busy = false;
    EXPECT_TRUE(gm.CheckBoardComplete());
    FinishBeat();
    EXPECT_EQ(gm.ActiveBoardState(), nullptr);
    EXPECT_EQ(screen->stops, 1);
    EXPECT_EQ(screen->clears, 1);
    const RecordingPopup& finish = PopupOf("Finish");
    // The board's words go with the popup, which names them once the board is gone.
    EXPECT_EQ(finish.keys,
              (std::vector<std::string>{"ActiveCategoryId", "ActiveLevelIndex", "startCategoryId",
                                        "startLevelIndex", "words"}));
    EXPECT_FALSE(gm.CheckBoardComplete());  // no board in play any more
}

TEST_F(SessionTest, CompletionsCountToSixForPushAndTenBeforeAnInterstitial) {
    GameManager& gm = Build();
    gm.LanguageSet();
    std::vector<int> pushes, interstitials, counts;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(gm.StartLevel(1, 1, true));
        gm.OnWordFound(u"EV", {}, false);
        gm.OnWordFound(u"EŞ", {}, true);
        grid->Land();
        FinishBeat();
        gm.ClosePopup();
        pushes.push_back(analytics->pushRegistrations);
        interstitials.push_back(ads->interstitials);
        counts.push_back(engine->settings().GetInt("END_GAME"));
    }
    // END_GAME counts up to 6 and stays there. Push is registered at completions 5 and 6, so its
    // total goes to 1, then 2, and no further. END_GAME reads 6 at the tenth completion and at the
    // eleventh, so it cannot by itself decide when the interstitial comes.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6, 6}));
    EXPECT_EQ(pushes, (std::vector<int>{0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 2}));
    // The 11th shows one; the 12th comes within three minutes of it.
    EXPECT_EQ(interstitials, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

// Switched off in the settings popup, notifications stay off through completions 5 and 6.
TEST_F(SessionTest, TheNotificationsSwitchOffKeepsCompletionsFromRegisteringPush) {
    // Stored before the session is built. Seven rounds go past both completions that would
    // register, and the counter still reaches 6: the switch holds back the registration, not the
    // counting.
    engine->settings().SetInt(GameManager::NotificationKey, 0);
    GameManager& gm = Build();
    gm.LanguageSet();
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(gm.StartLevel(1, 1, true));
        gm.OnWordFound(u"EV", {}, false);
        gm.OnWordFound(u"EŞ", {}, true);
        grid->Land();
        FinishBeat();
        gm.ClosePopup();
    }
    EXPECT_EQ(engine->settings().GetInt("END_GAME"), 6);
    EXPECT_EQ(analytics->pushRegistrations, 0);
}

TEST_F(SessionTest, GoldAndProgress) {
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.AddGold(7, {1, 2, 3});
    // A session without a save starts with 100 gold, so 100 + 7 gives 107.
    EXPECT_EQ(gm.CurrentGolds(), 107);
    EXPECT_EQ(sounds->played, std::vector<std::string>{"Purchased"});
    EXPECT_EQ(topBar->added, std::vector<int>{7});
    gm.OnCompleteScreenShown();
    EXPECT_EQ(gm.ActiveLevelIndex(), 1);
    Frame();
    const std::string text = ReadFile(SavePath());
    // The three fields are searched as one piece of text, which also pins their order in the file.
    EXPECT_NE(text.find("\"currentGolds\":107,\"activeCategory\":1,\"activeLevelIndex\":1"),
              std::string::npos);
}

TEST_F(SessionTest, ScriptFindReportsOnlyOpenAnswers) {
    GameManager& gm = Build();
    gm.LanguageSet();
    EXPECT_FALSE(ScriptCommands::FindAnswer(gm, "ev"));  // no board in play
    ASSERT_TRUE(gm.StartLevel(1, 1, true));
    EXPECT_FALSE(ScriptCommands::FindAnswer(gm, "EVE"));
    // Case does not matter to the command: "ev" finds EV and "eş" finds EŞ. A found answer counts
    // as a find in play, so the second one completes the board.
    EXPECT_TRUE(ScriptCommands::FindAnswer(gm, "ev"));
    EXPECT_FALSE(ScriptCommands::FindAnswer(gm, "EV"));  // found already
    EXPECT_TRUE(ScriptCommands::FindAnswer(gm, "eş"));
    grid->Land();
    FinishBeat();
    EXPECT_EQ(OpenPopupIds(), std::vector<std::string>{"FinishPopup"});

    const JsonNode dump = JsonNode::Parse(SessionDump::Text(gm));
    EXPECT_EQ(dump["language"].Value(), "tr");
    // The dump names the popup without the "Popup" ending that OpenPopupIds gives.
    EXPECT_EQ(dump["popups"][std::size_t{0}].Value(), "Finish");
    EXPECT_TRUE(dump["activeBoard"].IsNull());
    EXPECT_EQ(dump["categories"].Count(), 2u);
    EXPECT_EQ(dump["categories"][std::size_t{0}]["levels"].AsInt(), 4);
    EXPECT_EQ(dump["startLevelIndex"].AsInt(), 1);
    EXPECT_TRUE(dump["savedBoards"].IsObject());
    ASSERT_TRUE(gm.StartLevel(1, 2, true));
    const JsonNode playing = JsonNode::Parse(SessionDump::Text(gm));
    EXPECT_EQ(playing["activeBoard"]["words"][std::size_t{0}].Value(), "DENİZ");
    EXPECT_EQ(playing["savedBoards"]["1_2"]["eggsShown"].Value(), "false");
}

TEST_F(SessionTest, GoldAndWeeklyIdsAtTheIntegerLimitDoNotOverflow) {
    // The gold is 7 below the largest int and the weekly index is at it. Adding 50 would pass the
    // limit, so the balance stops at 2147483647.
    WriteFile(SavePath(),
              "{\"currentGolds\":2147483640,\"activeCategory\":1,\"activeLevelIndex\":0,"
              "\"savedBoardStates\":[],\"lastWeeklyIndex\":2147483647,"
              "\"weeklyLevel\":\"Haftalık A,B,C,D AB,AC 2 0;1;2,0;2;1\"}");
    GameManager& gm = Build();
    gm.LanguageSet();
    gm.AddGold(50, {});
    EXPECT_EQ(gm.CurrentGolds(), 2147483647);
    ASSERT_TRUE(gm.StartLevel(-1, gm.LastWeeklyIndex(), true));
    gm.OnWordFound(u"AB", {}, false);
    gm.OnWordFound(u"AC", {}, true);
    grid->Land();
    FinishBeat();
    // A completion reports the level index plus one, which does not fit here, so the index stays
    // at the limit. Category -1 is the weekly puzzle.
    EXPECT_EQ(analytics->userLevels, (std::vector<std::pair<int, int>>{{-1, 2147483647}}));
}
