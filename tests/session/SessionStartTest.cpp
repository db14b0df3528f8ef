#include "support/SessionTestScene.h"

#include "data/LevelFormatError.h"
#include "platform/system/Log.h"

namespace {
// A save document with the given progress and no boards.
std::string Progress(int category, int level, int lastWeekly = -1) {
    // The text has no checksum, unlike a save the session writes itself, and is still accepted:
    // the weekly test below depends on its category and level being read.
    return "{\"currentGolds\":7,\"activeCategory\":" + std::to_string(category) +
           ",\"activeLevelIndex\":" + std::to_string(level) +
           ",\"savedBoardStates\":[],\"lastWeeklyIndex\":" + std::to_string(lastWeekly) +
           ",\"weeklyLevel\":\"\"}";
}
}  // namespace

TEST_F(SessionTest, FirstStartOfALanguageWritesTheDefaults) {
    GameManager& gm = Build();
    EXPECT_EQ(board->initialized, 1);
    EXPECT_EQ(grid->initialized, 1);
    EXPECT_TRUE(board->locked);
    EXPECT_EQ(engine->targetFrameRate, 30);
    ASSERT_NE(gm.LetterTilePool(), nullptr);
    EXPECT_EQ(gm.LetterTilePool()->instantiatedObjects().size(), 16u);
    EXPECT_TRUE(gm.IsNew());

    gm.LanguageSet();
    // Waking the session locked the letter board; LanguageSet is what unlocks it.
    EXPECT_FALSE(board->locked);
    EXPECT_FALSE(background->activeSelf());
    EXPECT_EQ(gm.CategoryInfos().size(), 2u);
    EXPECT_EQ(gm.ActiveCategoryId(), 1);
    EXPECT_EQ(gm.ActiveLevelIndex(), 0);
    EXPECT_EQ(gm.CurrentGolds(), 100);
    EXPECT_TRUE(gm.SavedBoardStates().empty());
    EXPECT_EQ(gm.LastWeeklyIndex(), -1);
    EXPECT_FALSE(weeklyButton->activeSelf());
    EXPECT_EQ(analytics->timers, 1);

    Frame();
    EXPECT_EQ(analytics->attributes, std::vector<std::string>{"open:0"});
    EXPECT_FALSE(gm.IsNew());
    // The file is compared byte for byte, so a change in key order, spacing or number format fails
    // here, and so does one in the checksum.
    EXPECT_EQ(ReadFile(SavePath()),
              "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":0,"
              "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\","
              "\"checksum\":\"a4c7763a\"}");  // the CRC-32 of the text before it
}

// The cases sit on both sides of the limit: level index 2 in category 1 means two levels done and
// no request, index 3 means three and a request. Category 2 at index 0 asks too, so the index
// alone does not decide.
TEST_F(SessionTest, WeeklyCheckNeedsThreeLevelsDone) {
    struct Case {
        int category, level;
        bool asks;
    };
    for (const Case c : {Case{1, 2, false}, Case{1, 3, true}, Case{2, 0, true}}) {
        // A new server for each case starts its request count at zero.
        WeeklyServer server([](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"id\":-5}", "application/json");
        });
        // The endpoint and the progress are on disk before the session is built, and each case
        // gets a fresh engine so that no earlier scene runs beside it.
        UseEndpoint(server.BaseUrl());
        WriteFile(SavePath(), Progress(c.category, c.level));
        RestartEngine();
        GameManager& gm = Build();
        gm.LanguageSet();
        // With nothing pending this returns before a frame has run, so the request must already be
        // queued when LanguageSet returns. The result is ignored because a timeout shows up in the
        // checks below.
        FramesUntil([&] { return gm.web().PendingCount() == 0; }, 5);
        EXPECT_EQ(server.requests.load(), c.asks ? 1 : 0) << c.category << "/" << c.level;
        EXPECT_EQ(weeklyButton->activeSelf(), c.asks);
        if (c.asks) {
            EXPECT_EQ(server.lastLang, "tr");
        }
    }
}

TEST_F(SessionTest, StartLevelMakesSavesAndShowsTheBoard) {
    GameManager& gm = Build();
    gm.LanguageSet();
    ASSERT_TRUE(gm.StartLevel(1, 1, true));
    EXPECT_EQ(gm.StartCategoryId(), 1);
    EXPECT_EQ(gm.StartLevelIndex(), 1);
    // Boards are keyed as category_level with levels counted from 0, so 1_1 is the second level of
    // category 1.
    ASSERT_TRUE(gm.SavedBoardStates().contains("1_1"));
    const auto state = gm.SavedBoardStates().at("1_1");
    // These compare shared pointers: the saved list, the session, the letter board and the grid
    // hold one object, so a change made through one is seen by the others.
    EXPECT_EQ(gm.ActiveBoardState(), state);
    EXPECT_EQ(board->setupWith, state);
    EXPECT_EQ(grid->board, state);
    EXPECT_EQ(screen->notifications, 1);
    EXPECT_EQ(topBar->title, "Ev Hali");
    EXPECT_EQ(screen->banners, std::vector<std::string>{"Ev Hali"});
    EXPECT_EQ(state->words, (std::vector<std::u16string>{u"EV", u"EŞ"}));
    EXPECT_EQ(state->tileLetters, u"EVŞA");
    EXPECT_EQ(state->version, 2);
    EXPECT_FALSE(state->eggsShown);
    Frame();
    EXPECT_NE(ReadFile(SavePath()).find("\"levelIndex\":1"), std::string::npos);

    // The very first level shows the tutorial instead of the banner.
    ASSERT_TRUE(gm.StartLevel(1, 0, false));
    // The one banner is still that of the first StartLevel. A new board's eggsShown is the
    // opposite of the last argument: true gave false above, false gives true here.
    EXPECT_EQ(screen->banners.size(), 1u);
    EXPECT_TRUE(gm.SavedBoardStates().at("1_0")->eggsShown);
}

TEST_F(SessionTest, StartLevelResumesAHalfDoneBoard) {
    GameManager& gm = Build();
    gm.LanguageSet();
    ASSERT_TRUE(gm.StartLevel(1, 2, true));
    auto state = gm.ActiveBoardState();
    // The change goes through the shared pointer into the session's own board, so the second
    // StartLevel must find it rather than make a new one.
    state->foundWords = {true, false};
    ASSERT_TRUE(gm.StartLevel(1, 2, false));
    EXPECT_EQ(gm.ActiveBoardState(), state);
    EXPECT_EQ(gm.ActiveBoardState()->foundWords, (std::vector<bool>{true, false}));
    EXPECT_FALSE(gm.ActiveBoardState()->eggsShown);  // createEgg has no effect on it
}

TEST_F(SessionTest, StartLevelFailures) {
    GameManager& gm = Build();
    gm.LanguageSet();
    ASSERT_TRUE(gm.StartLevel(1, 1, true));
    const auto before = gm.SavedBoardStates().size();
    try {
        gm.StartLevel(3, 0, true);
        ADD_FAILURE() << "no error for an unknown category";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Could not load WordBoard with the boardId: 3_0");
    }
    EXPECT_THROW(gm.StartLevel(1, 9, true), std::out_of_range);
    EXPECT_THROW(gm.StartLevel(-1, 4, true), LevelFormatError);  // no weekly puzzle
    EXPECT_EQ(gm.SavedBoardStates().size(), before);
    // The start ids are set before the board is made, so they hold the last failed request,
    // category -1, although no board was added.
    EXPECT_EQ(gm.StartCategoryId(), -1);  // the first step has taken effect

    board->failSetup = true;
    Log::Capture log;
    // An error while making the board reaches the caller, as above, but one thrown while the board
    // is being shown is caught, logged and turned into false, and the new board is taken out of
    // the saved list.
    EXPECT_FALSE(gm.StartLevel(2, 0, true));
    EXPECT_EQ(log.Count(Log::Level::Error, "GameManager.StartLevel Exception : "), 1);
    EXPECT_FALSE(gm.SavedBoardStates().contains("2_0"));
}

TEST_F(SessionTest, RemoteOverrideShowsInTheCategoryList) {
    GameManager& gm = Build();
    gm.LanguageSet();
    analytics->overrideCategory = 2;
    analytics->overrideLevel = 0;
    // The first field of the line is the level's name, which replaces the shipped one in the list
    // when the level starts.
    analytics->overrideLine = "Uzaktan X,Y,Z,W XY,XZ 2 0;1;2,0;2;1";
    ASSERT_TRUE(gm.StartLevel(2, 0, true));
    EXPECT_EQ(gm.GetCategoryInfo(2)->levelInfos[0].name, "Uzaktan");
    gm.LanguageSet();  // loading the categories again brings the shipped level back
    EXPECT_EQ(gm.GetCategoryInfo(2)->levelInfos[0].name, "Elma");
}

TEST_F(SessionTest, CategoryAndLevelQueries) {
    GameManager& gm = Build();
    gm.LanguageSet();
    EXPECT_TRUE(gm.HasCategory(2));
    EXPECT_FALSE(gm.HasCategory(3));
    ASSERT_NE(gm.ActiveCategory(), nullptr);
    EXPECT_EQ(gm.ActiveLevel()->name, "Kedi ve Köpek");

    {
        // Just past the last level is where every finished category stands: no error line.
        Log::Capture log;
        gm.SetActiveLevelIndex(4);  // the count of category 1's list
        EXPECT_EQ(gm.ActiveLevel(), nullptr);
        EXPECT_EQ(
            log.Count(Log::Level::Info,
                      "ActiveLevel Exception : level 4 is outside the 4 levels of category 1"),
            1);
        gm.SetActiveLevelIndex(7);
        EXPECT_EQ(gm.ActiveLevel(), nullptr);
        EXPECT_EQ(log.Count(Log::Level::Warning, "ActiveLevel Exception : level 7"), 1);
        EXPECT_EQ(log.Count(Log::Level::Error), 0);
    }

    gm.SetActiveCategoryId(2);
    // This call also fills the category cache that the check after ChangeCategory relies on.
    ASSERT_EQ(gm.ActiveCategory()->id, 2);
    int changes = 0;
    gm.onLevelChanged.push_back([&] { ++changes; });
    gm.ChangeCategory();  // past the last category
    EXPECT_EQ(changes, 1);
    // The id moves from 2 to 3 although no category 3 exists.
    EXPECT_EQ(gm.ActiveCategoryId(), 3);
    EXPECT_EQ(gm.ActiveLevelIndex(), 0);
    ASSERT_NE(gm.ActiveCategory(), nullptr);
    EXPECT_EQ(gm.ActiveCategory()->id, 2);  // the cached category stays

    gm.SetActiveCategoryId(9);
    gm.LanguageSet();  // the cache is dropped by the set-up
    gm.SetActiveCategoryId(9);
    // With the cache empty an unknown id gives null, whereas id 3 above still gave category 2.
    EXPECT_EQ(gm.ActiveCategory(), nullptr);

    EXPECT_FALSE(gm.RemoveBoard(1, 1));
    ASSERT_TRUE(gm.StartLevel(1, 1, true));
    EXPECT_TRUE(gm.RemoveBoard(1, 1));
    EXPECT_TRUE(gm.SavedBoardStates().empty());

    gm.Load();
    EXPECT_TRUE(loading->activeSelf());
    gm.UnLoad();
    EXPECT_FALSE(loading->activeSelf());
}

TEST_F(SessionTest, RestartBoardClearsFoundWordsOnly) {
    GameManager& gm = Build();
    gm.LanguageSet();
    ASSERT_TRUE(gm.StartLevel(1, 1, true));
    auto state = gm.ActiveBoardState();
    state->foundWords = {true, false};
    state->hintLettersShown = {{1, 0}};
    gm.RestartBoard();
    // The flags are reset in place and keep their count, one for each word.
    EXPECT_EQ(state->foundWords, (std::vector<bool>{false, false}));
    EXPECT_EQ(state->hintLettersShown.size(), 1u);
    // One notification comes from StartLevel and one from RestartBoard.
    EXPECT_EQ(screen->notifications, 2);
}

TEST_F(SessionTest, WordDescriptionsFollowTheLanguage) {
    // Capturing starts before the session is built so that a warning given while the descriptions
    // load is counted.
    Log::Capture capture;
    GameManager& gm = Build();
    gm.LanguageSet();
    EXPECT_EQ(gm.dict.size(), 2u);
    EXPECT_EQ(gm.dict.at("DAL"), "Ağacın gövdesinden çıkan kol.");
    EXPECT_EQ(capture.Count(Log::Level::Warning, "1 lines of Dictionary/tr"), 1);

    // A language without descriptions has an empty dictionary, not the last one's.
    Language::SetLanguage("en");
    gm.LanguageSet();
    EXPECT_TRUE(gm.dict.empty());
}
