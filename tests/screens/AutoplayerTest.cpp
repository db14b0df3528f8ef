#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/storage/FileIO.h"
#include "screens/ProgressRing.h"
#include "screens/UIScreenMain.h"
#include "session/InterstitialPacing.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"

// The autoplayer (the script command play-through) on the scene tests' small levels: the
// road a player takes through the first categories, and the runs it must refuse.

namespace {

// A first start: no language chosen, no save file.
SceneHarness::Options FirstStart() {
    return SceneHarness::With([](SceneHarness::Options& o) {
        o.lang.clear();
        o.existingPlayer = false;
    });
}

// "category:level" of each level played.
std::vector<std::string> Ids(const std::vector<Autoplayer::Level>& levels) {
    std::vector<std::string> ids;
    for (const Autoplayer::Level& level : levels) {
        ids.push_back(std::to_string(level.categoryId) + ":" + std::to_string(level.levelIndex));
    }
    return ids;
}

}  // namespace

TEST(AutoplayerTest, PlaysFromTheMainScreenThroughTheTutorialTheCurtainAndTheVote) {
    SceneHarness h(FirstStart());
    h.Run("wait 0.5\nclick tr\nclick Confirm\nwait 1");
    ASSERT_EQ(h.State()["screen"].Value(), "main");
    Autoplayer player(*h.scene, h);
    // Category 1's six levels, then category 2's four: two category changes, the second of
    // them ending with the vote popup.
    player.Play(10);
    EXPECT_EQ(Ids(player.levels()), (std::vector<std::string>{"1:0", "1:1", "1:2", "1:3", "1:4",
                                                              "1:5", "2:0", "2:1", "2:2", "2:3"}));
    // The tutorial of the very first level was closed with its own button, the vote too.
    EXPECT_EQ(h.sounds->Count("Upgrade"), 2);
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_EQ(h.State()["screen"].Value(), "main");
    EXPECT_EQ(h.session().ActiveCategoryId(), 3);
    EXPECT_EQ(h.session().ActiveLevelIndex(), 0);
    EXPECT_FALSE(h.scene->mainScreen->progressRing->curtainContainer->activeSelf());
    // 5 a level in category 1 and 10 in category 2, and 1 to 9 an egg: one egg on level 3
    // of category 1, two on level 3 of category 2, each paid before that level's finish.
    const std::vector<Autoplayer::Level>& levels = player.levels();
    EXPECT_EQ(levels[0].golds, 100);
    EXPECT_GE(levels[3].golds - levels[2].golds - 5, 1);
    EXPECT_LE(levels[3].golds - levels[2].golds - 5, 9);
    EXPECT_EQ(levels[7].golds, levels[6].golds + 10);
    EXPECT_GE(levels[9].golds - levels[8].golds - 10, 2);
    EXPECT_LE(levels[9].golds - levels[8].golds - 10, 18);
    EXPECT_EQ(h.session().CurrentGolds(), levels[9].golds + 10);

    // The next run goes on from there to the main screen of category 5, whose levels the
    // game refuses to start: the run stops there and says so.
    player.Play(8);
    EXPECT_EQ(h.session().ActiveCategoryId(), 5);
    EXPECT_EQ(h.State()["screen"].Value(), "main");
    try {
        player.Play(1);
        FAIL() << "played a level that does not start";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("does not start level 0 of category 5"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(player.levels().size(), 18u);
}

TEST(AutoplayerTest, AHalfPlayedBoardIsFinishedAndTheScriptCommandCountsLevels) {
    SceneHarness h(SceneHarness::With([](SceneHarness::Options& o) {
        o.saveText =
            "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":3,"
            "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    }));
    h.Run("wait 0.5\nclick Continue\nwait 6\ndrag-tiles 4 5 6 7\nwait 0.5");
    ASSERT_EQ(h.session().StartLevelIndex(), 3);
    ASSERT_TRUE(h.session().ActiveBoardState()->foundWords.at(0));
    h.Run("play-through 2");
    EXPECT_EQ(h.session().ActiveCategoryId(), 1);
    EXPECT_EQ(h.session().ActiveLevelIndex(), 5);
    EXPECT_EQ(h.State()["screen"].Value(), "game");
    EXPECT_FALSE(h.scene->letterBoard->locked()) << "at rest: the next board takes input";
    EXPECT_THROW(h.Run("play-through"), ScriptError);
    EXPECT_THROW(h.Run("play-through -1"), ScriptError);
}

// A card over everything that is no popup of the session, as an advertisement's is: the
// autoplayer closes it where it offers a close button, and plays on.
TEST(AutoplayerTest, ClosesACardThatCoversTheGame) {
    SceneHarness h;
    h.Run("wait 0.5");
    Transform& top = h.scene->canvas->gameObject().transform();
    SceneObject& card = scene::Stretched(h.engine, "AdCard", top);
    scene::AddImage(card, "panel", Color::White(), true);
    scene::AddButton(h.engine, card.transform(), "close", {540, 300}, {120, 120}, "cross", "",
                     [ref = Ref<SceneObject>(card)] {
                         if (SceneObject* c = ref.get()) {
                             c->SetActive(false);
                         }
                     });
    h.RunFrames(1);
    EXPECT_THROW(h.Run("click Continue"), ScriptError) << "the card covers the play button";
    Autoplayer player(*h.scene, h);
    player.Play(1);
    EXPECT_FALSE(card.activeSelf());
    EXPECT_EQ(Ids(player.levels()), std::vector<std::string>{"1:0"});
}

// The sandbox's interstitial over the finish popup, from the seventh finished board on: the
// autoplayer waits for the card's own close button and taps it, not a close of the popups
// below the card.
TEST(AutoplayerTest, ClosesTheInterstitialOverTheFinishPopup) {
    SceneHarness h(SceneHarness::With([](SceneHarness::Options& o) {
        o.textTables = true;
        o.servicesJson = R"({"ads": {"appKey": "4f7a20d3", "loadSeconds": 0.5}})";
    }));
    // A player past the language's free completions.
    h.engine.settings().SetInt(InterstitialPacing::CountKey("tr"),
                               InterstitialPacing::FreeCompletions);
    h.Run("wait 2");
    Autoplayer player(*h.scene, h);
    const SandboxAds& ads = *h.scene->adService;
    player.Play(2);
    EXPECT_EQ(Ids(player.levels()), (std::vector<std::string>{"1:0", "1:1"}));
    EXPECT_FALSE(ads.interstitialShowing());
    EXPECT_EQ(h.session().StartLevelIndex(), 2);
    const std::string events = FileIO::ReadAll(h.dataDir() / "events.jsonl").value_or("");
    for (const char* event : {"InterstitialAdOpenedEvent", "InterstitialAdClosedEvent"}) {
        EXPECT_NE(events.find(std::string("\"name\":\"") + event + "\""), std::string::npos)
            << event;
    }
}

TEST(AutoplayerTest, RefusesWhatAPlayerCouldNotGetPast) {
    struct Case {
        std::string name;
        SceneHarness::Options options;
        std::string before;
        std::string message;
    };
    // A word whose letters are not next to each other on the board: the game refuses it.
    const auto untraceable = SceneHarness::With([](SceneHarness::Options& o) {
        o.assets = {{"Levels/tr/1/0.txt", "Başlangıç,7"},
                    {"Levels/tr/1/7.txt", "Çıkmaz A,B,C,D,E,F,G,H,I AC 3 0;1;2"}};
        o.saveText =
            "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":6,"
            "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    });
    // English has one category of two levels.
    const auto english = SceneHarness::With([](SceneHarness::Options& o) { o.lang = "en"; });
    const std::vector<Case> cases = {
        {"the language screen", FirstStart(), "wait 0.5", "once a language is chosen"},
        {"a level the game refuses", untraceable, "wait 0.5",
         "does not start level 6 of category 1"},
        {"nothing left to play", english, "wait 0.5\nplay-through 2", "no level left to play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneHarness h(c.options);
        h.Run(c.before);
        try {
            h.Run("play-through 1");
            ADD_FAILURE() << "the run went through";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
