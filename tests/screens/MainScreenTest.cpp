/*
 * Starts the game from save files that put a player at a chosen category and level, then checks
 * what the main screen makes of it: captions, progress ring, mascot, weekly and gift buttons, and
 * the popups it asks for. SaveAt writes the save text, Player turns it into harness options, and
 * the tests go on by scripted taps or frame by frame. RecordPopups replaces popups with recorders
 * that share one log; it has to run before the step that may open a popup, as earlier openings are
 * not logged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "localization/Language.h"
#include "localization/LanguageController.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "screens/Character.h"
#include "screens/ProgressRing.h"
#include "screens/UIScreenMain.h"
#include "session/Popup.h"
#include "session/PopupData.h"
#include "support/SceneHarness.h"

namespace {

// The openings of the popups that the main screen asks for, with the title they were given.
struct Opening {
    std::string id;
    std::string title;
};
using Openings = std::vector<Opening>;

// Writes a line to the log when it is prepared and shows nothing of its own. `id` and `log` must
// be set before Prepare runs, because `log` is used unchecked. The log is shared, so it stays
// readable after the popup object is gone.
class RecordingPopup : public Popup {
public:
    void Prepare(const PopupData* data) override {
        // Both the data and its title are optional; without either, the entry gets an empty title.
        const std::string* title = data != nullptr ? data->Get<std::string>("title") : nullptr;
        log->push_back({id, title != nullptr ? *title : std::string()});
    }
    std::string id;
    std::shared_ptr<Openings> log;
};

// Puts recording stand-ins for `ids` into the session's popup list, in place of any there.
std::shared_ptr<Openings> RecordPopups(GameManager& session, const std::vector<std::string>& ids) {
    auto log = std::make_shared<Openings>();
    for (const std::string& id : ids) {
        // Any entry of the same name goes first, so a lookup by name can find only the recorder.
        std::erase_if(session.popups, [&](const PopupInfo& info) { return info.name == id; });
        session.popups.push_back(PopupInfo{id,
                                           Prefab{id + "Popup", true, true,
                                                  [id, log](SceneObject& root) {
                                                      auto& popup =
                                                          root.AddComponent<RecordingPopup>();
                                                      // Filled in while the prefab builds its object,
                                                      // because Prepare needs both. The lambda holds
                                                      // copies of `id` and the shared pointer, as it runs
                                                      // long after this function has returned.
                                                      popup.id = id;
                                                      popup.log = log;
                                                  }},
                                           nullptr});
    }
    return log;
}

int Count(const Openings& log, const std::string& id) {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const Opening& o) { return o.id == id; }));
}

// Has the same letters, words and puzzles as the board from WeeklyBoard; change the two together.
const std::string WeeklyLevel = "Haftalık A,B,C,D AB,AC 2 0;1;2,0;2;1";

// A saved board with no word found yet. Category -1 is what marks it as the weekly puzzle, and
// `id` takes the place of the level index.
std::string WeeklyBoard(int id) {
    return "{\"categoryId\":-1,\"levelIndex\":" + std::to_string(id) +
           ",\"wordBoardSize\":2,\"puzzleDimension\":2,"
           "\"version\":2,\"words\":[\"AB\",\"AC\"],\"puzzles\":[\"0;1;2\",\"0;2;1\"],"
           "\"foundWords\":[false,false],\"tileLetters\":[\"A\",\"B\",\"C\",\"D\"]}";
}

// Categories count from one and levels from zero, so SaveAt(1, 0) is the very first level.
// `boards` goes into the JSON list as it stands and may be empty, giving []. `weekly` is put
// between quotes without escaping, so it must not contain quotes or backslashes.
std::string SaveAt(int category, int level, int lastWeekly = -1, const std::string& boards = "",
                   const std::string& weekly = "") {
    return "{\"currentGolds\":100,\"activeCategory\":" + std::to_string(category) +
           ",\"activeLevelIndex\":" + std::to_string(level) + ",\"savedBoardStates\":[" + boards +
           "],\"lastWeeklyIndex\":" + std::to_string(lastWeekly) + ",\"weeklyLevel\":\"" + weekly +
           "\"}";
}

UIScreenMain& Main(const SceneHarness& h) {
    return *h.scene->mainScreen;
}

// A player with that save file, and the shipped text tables.
SceneHarness::Options Player(const std::string& save, const std::string& lang = "tr") {
    return SceneHarness::With([&](SceneHarness::Options& o) {
        o.lang = lang;
        o.saveText = save;
        o.textTables = true;
    });
}

// Needs a scene whose session already has its weekly button; neither the button nor the child is
// checked for null.
SceneObject& Badge(const SceneHarness& h) {
    return *h.session().weeklyButton->FindChild("Notification");
}

}  // namespace

// The scene's levels: tr category 1 has six levels, categories 2 to 4 four each, category 5
// two; en has one category of two levels.
TEST(MainScreenTest, ShowingTheScreenSetsCaptionRingAndTitlesFromTheActiveLevel) {
    struct Case {
        int category;
        int level;
        std::string tag;
        std::string caption;
        float fill;
    };
    // The fill is the level index over the category's level count: 3 of 6 gives 0.5, 1 of 4 gives
    // 0.25. Category 2 at level 0 has an empty ring too, yet reads "continue", since only the
    // first level of the first category counts as a start.
    for (const Case& c : std::vector<Case>{{1, 0, "start", "Başla", 0},
                                           {1, 3, "continue", "Devam", 0.5f},
                                           {2, 0, "continue", "Devam", 0},
                                           {2, 1, "continue", "Devam", 0.25f}}) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.level));
        SceneHarness h(Player(SaveAt(c.category, c.level)));
        h.RunFrames(1);
        UIScreenMain& main = Main(h);
        ASSERT_EQ(h.State()["screen"].Value(), "main");
        EXPECT_EQ(main.continueBtnTopText->languageTag, c.tag);
        EXPECT_EQ(main.continueBtnTopText->gameObject().GetComponent<ui::Text>()->text(),
                  c.caption);
        // Exact comparison works here because 0, 0.25 and 0.5 have exact binary forms.
        EXPECT_EQ(main.progressRing->percent, c.fill);
        EXPECT_EQ(main.progressRing->levelBar->fillAmount(), c.fill);
        EXPECT_EQ(main.progressRing->upgrade->sprite(), main.progressRing->upgradeGrey);
        EXPECT_EQ(main.categoryTitle->text(), h.session().ActiveCategory()->name);
        EXPECT_EQ(main.levelTitle->text(), h.session().ActiveLevel()->name);
        EXPECT_TRUE(main.playButton->activeSelf());
        EXPECT_FALSE(main.comingSoon->activeSelf());
    }
}

TEST(MainScreenTest, ContinueStartsTheActiveLevelOnTheGameScreen) {
    SceneHarness h(Player(SaveAt(2, 1)));
    h.Run("wait 0.1\nclick Continue\nwait 0.5");
    const JsonNode state = h.State();
    EXPECT_EQ(state["screen"].Value(), "game");
    // The saved place, category 2 and level index 1, must reach the game screen unchanged.
    EXPECT_EQ(state["startCategoryId"].AsInt(), 2);
    EXPECT_EQ(state["startLevelIndex"].AsInt(), 1);
    EXPECT_EQ(h.sounds->Count("Continue"), 1);
}

TEST(MainScreenTest, TheRingGlidesUpAtOneRingASecondAndTurnsBlueOnlyWhenFull) {
    SceneHarness h(Player(SaveAt(2, 1)));
    h.RunFrames(1);
    ProgressRing& ring = *Main(h).progressRing;
    ASSERT_EQ(ring.percent, 0.25f);
    ring.ChangeProgress(1);
    // Each pass advances a quarter of a second, so the ring climbs from 0.25 to 0.5, 0.75 and 1.
    // The sprite is checked before the step, which proves it grey at every value short of full.
    for (const float expected : {0.5f, 0.75f, 1.0f}) {
        EXPECT_EQ(ring.upgrade->sprite(), ring.upgradeGrey);
        // The clock is moved by hand so that a single frame covers exactly 0.25 seconds and the
        // fill can be compared without a tolerance.
        h.clock->AdvanceSeconds(0.25);
        h.engine.RunFrame();
        EXPECT_EQ(ring.percent, expected);
        EXPECT_EQ(ring.levelBar->fillAmount(), expected);
    }
    EXPECT_EQ(ring.upgrade->sprite(), ring.upgradeBlue);
    // Down it goes at once.
    ring.ChangeProgress(0.5f);
    // One frame is enough to tell a jump from a glide, which would need half a second for this
    // distance.
    h.RunFrames(1);
    EXPECT_EQ(ring.percent, 0.5f);
    EXPECT_EQ(ring.upgrade->sprite(), ring.upgradeGrey);
}

TEST(MainScreenTest, AfterTheLastCategoryTheComingSoonSignAndTheWarningOnlyOnce) {
    // The only English category has two levels, so index 2 is one past its end and there is no
    // category to move on to.
    SceneHarness h(Player(SaveAt(1, 2), "en"));
    // Has to come before the first frame, which already opens the warning.
    const auto popups = RecordPopups(h.session(), {"Warning"});
    h.RunFrames(1);
    UIScreenMain& main = Main(h);
    EXPECT_EQ(main.categoryTitle->text(), "");
    EXPECT_EQ(main.levelTitle->text(), "");
    EXPECT_FALSE(main.playButton->activeSelf());
    EXPECT_TRUE(main.comingSoon->activeSelf());
    // The ring stays full, as the finished category has no successor to reset it.
    EXPECT_EQ(main.progressRing->percent, 1);
    ASSERT_EQ(popups->size(), 1u);
    EXPECT_EQ(popups->at(0).id, "Warning");
    EXPECT_EQ(popups->at(0).title, Language::getText("newLevels"));

    // Away and back twice: the warning does not open by itself again.
    for (int i = 0; i < 2; ++i) {
        h.session().ClosePopup();
        h.Run("click Category\nwait 0.5\nclick Back\nwait 0.5");
        ASSERT_EQ(h.State()["screen"].Value(), "main");
    }
    EXPECT_EQ(popups->size(), 1u);
    // Play with nothing to play gives it every time.
    main.OnContinueButtonClicked();
    EXPECT_EQ(Count(*popups, "Warning"), 2);
    EXPECT_EQ(popups->back().title, Language::getText("newLevels"));
    EXPECT_EQ(h.State()["screen"].Value(), "main");
}

TEST(MainScreenTest, ADoneCategoryMovesOnBehindTheCurtainOnce) {
    struct Case {
        int category;
        int levels;
        bool vote;
    };
    // `levels` is the category's level count, so the saved index lies one past the last level and
    // the category counts as done. Only finishing category 1 is expected to ask for a vote.
    for (const Case& c : std::vector<Case>{{1, 6, true}, {2, 4, false}}) {
        SCOPED_TRACE(c.category);
        SceneHarness h(Player(SaveAt(c.category, c.levels)));
        const auto popups = RecordPopups(h.session(), {"Warning", "Vote"});
        int changes = 0;
        // Counts the session's level changes; a second curtain later on would show up as a second
        // change.
        h.session().onLevelChanged.push_back([&changes] { ++changes; });
        h.RunFrames(1);
        UIScreenMain& main = Main(h);
        ProgressRing& ring = *main.progressRing;
        Character& character = *main.character;
        EXPECT_EQ(ring.percent, 1);
        EXPECT_EQ(main.categoryTitle->text(), "");
        EXPECT_TRUE(main.playButton->activeSelf());
        EXPECT_TRUE(ring.curtainContainer->activeSelf());
        EXPECT_TRUE(ring.progressBlack->activeSelf());
        EXPECT_EQ(character.skeleton->current().animationName,
                  Character::StartAnimation(c.category));

        // A tap on the ring while the category changes does nothing.
        h.RunFrames(20);
        // The tap below proves something only while the change is running, so the test stops here
        // if it is already over.
        ASSERT_TRUE(ring.changing);
        h.Run("click ProgressRing");
        EXPECT_EQ(Count(*popups, "Warning"), 0);

        // Allows the change up to five seconds; a negative result counts as not having finished.
        ASSERT_GE(h.loop.SecondsUntil([&] { return !ring.changing; }, 5), 0);
        h.RunFrames(1);
        const int next = c.category + 1;
        EXPECT_EQ(changes, 1);
        // The session moves to the start of the next category: a save at category 1, index 6 ends
        // up at category 2, index 0.
        EXPECT_EQ(h.session().ActiveCategoryId(), next);
        EXPECT_EQ(h.session().ActiveLevelIndex(), 0);
        EXPECT_FALSE(ring.curtainContainer->activeSelf());
        EXPECT_FALSE(ring.progressBlack->activeSelf());
        EXPECT_FALSE(ring.changing);
        EXPECT_EQ(ring.percent, 0);
        EXPECT_EQ(main.categoryTitle->text(), h.session().ActiveCategory()->name);
        EXPECT_EQ(main.levelTitle->text(), h.session().ActiveLevel()->name);
        EXPECT_EQ(character.characterId, next);
        EXPECT_EQ(h.sounds->Count("Upgrade"), 1);
        const std::string shown = character.skeleton->current().animationName;
        // The entrance may already have given way to the idle animation by now, so either name
        // passes.
        EXPECT_TRUE(shown == Character::StartAnimation(next) ||
                    shown == Character::IdleAnimation(next))
            << shown;
        // The vote comes after the curtain, once the new mascot is seen, not on the curtain.
        EXPECT_EQ(Count(*popups, "Vote"), 0);
        // Takes the delay from the ring's own constant, so the test follows if that value changes.
        h.Seconds(ProgressRing::VoteDelaySeconds);
        EXPECT_EQ(Count(*popups, "Vote"), c.vote ? 1 : 0);
        h.Run("wait 1");
        h.session().ClosePopup();

        // Shown again, the screen plays no second curtain.
        h.Run("click Category\nwait 0.5\nclick Back\nwait 2");
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(ring.curtainContainer->activeSelf());
        EXPECT_EQ(h.session().ActiveCategoryId(), next);

        // The same tap that did nothing during the change now opens the warning, because the ring
        // is at rest.
        h.Run("click ProgressRing");
        ASSERT_EQ(Count(*popups, "Warning"), 1);
        EXPECT_EQ(popups->back().title, Language::getText("upgradeToImprove"));
    }
}

TEST(MainScreenTest, TheMascotEntersThenIdlesAndASecondSetDoesNothing) {
    SceneHarness h(Player(SaveAt(3, 1)));
    h.RunFrames(1);
    Character& character = *Main(h).character;
    ui::Skeleton& skeleton = *character.skeleton;
    EXPECT_TRUE(character.isSet);
    EXPECT_TRUE(skeleton.enabled());
    EXPECT_EQ(skeleton.current().animationName, "Character_3_Start");
    // Three seconds are enough for the entrance to end; the idle animation that follows it loops.
    h.Run("wait 3");
    ASSERT_EQ(skeleton.current().animationName, "Character_3_Idle");
    EXPECT_TRUE(skeleton.current().loop);

    // No frame runs between this reading and the check after Set, so even a restart of the same
    // animation would show as a different track time.
    const float time = skeleton.current().trackTime;
    // An unchanged count shows that the second Set did not subscribe again, which would make the
    // mascot answer each level change twice.
    const std::size_t listeners = h.session().onLevelChanged.size();
    character.Set();
    EXPECT_EQ(skeleton.current().animationName, "Character_3_Idle");
    EXPECT_EQ(skeleton.current().trackTime, time);
    EXPECT_EQ(h.session().onLevelChanged.size(), listeners);
    EXPECT_EQ(h.sounds->Count("Upgrade"), 0);
}

// Another language is other progress: the main screen wears the figure of that language's
// category, as a first start there would, without the upgrade's sound.
TEST(MainScreenTest, TheMascotFollowsTheCategoryOfTheLanguageChosen) {
    SceneHarness h(Player(SaveAt(2, 1)));
    h.Run("wait 3");
    const ui::Skeleton& skeleton = *Main(h).character->skeleton;
    ASSERT_EQ(skeleton.current().animationName, "Character_2_Idle");
    // The wait after Confirm is kept short so that the entrance is still playing when its name is
    // read; the longer wait that follows reaches the idle animation.
    h.Run("click Language\nwait 0.5\nclick en\nclick Confirm\nwait 0.2");
    ASSERT_EQ(h.session().ActiveCategoryId(), 1);
    EXPECT_EQ(skeleton.current().animationName, "Character_1_Start");
    h.Run("wait 3");
    EXPECT_EQ(skeleton.current().animationName, "Character_1_Idle");
    h.Run("click Language\nwait 0.5\nclick tr\nclick Confirm\nwait 0.2");
    EXPECT_EQ(skeleton.current().animationName, "Character_2_Start");
    EXPECT_EQ(h.sounds->Count("Upgrade"), 0);
}

TEST(MainScreenTest, TheWeeklyPuzzleStartsFromTheMainScreen) {
    // Index 5 stands both as the last weekly index and in the saved board, and the game screen has
    // to report it back together with category -1.
    SceneHarness h(Player(SaveAt(1, 3, 5, WeeklyBoard(5), WeeklyLevel)));
    h.RunFrames(1);
    EXPECT_TRUE(h.session().weeklyButton->activeSelf());
    EXPECT_TRUE(Badge(h).activeSelf());
    h.Run("click Weekly\nwait 0.5");
    const JsonNode state = h.State();
    EXPECT_EQ(state["screen"].Value(), "game");
    EXPECT_EQ(state["startCategoryId"].AsInt(), -1);
    EXPECT_EQ(state["startLevelIndex"].AsInt(), 5);
    EXPECT_EQ(h.sounds->Count("Continue"), 1);
}

// Mended: with no puzzle, or one that cannot be loaded, the weekly button only wrote a log
// line; it now gives the puzzle up and says that new puzzles are on their way.
TEST(MainScreenTest, AWeeklyPuzzleThatCannotStartIsGivenUpWithAWarning) {
    struct Case {
        std::string name;
        std::string boards;
        std::string level;
    };
    // The broken puzzle has a name and letters but no words or layout. Its saved board carries
    // index 4, the same as the save's last weekly index.
    for (const Case& c : std::vector<Case>{{"no puzzle", "", ""},
                                           {"a broken puzzle", WeeklyBoard(4), "Bozuk A,B"}}) {
        SCOPED_TRACE(c.name);
        SceneHarness h(Player(SaveAt(1, 3, 4, c.boards, c.level)));
        const auto popups = RecordPopups(h.session(), {"Warning"});
        h.RunFrames(1);
        ASSERT_TRUE(h.session().weeklyButton->activeSelf());
        // Capturing begins after the first frame, so messages from the start do not enter the
        // counts below.
        Log::Capture log;
        h.Run("click Weekly\nwait 0.5");
        EXPECT_EQ(h.State()["screen"].Value(), "main");
        ASSERT_EQ(popups->size(), 1u);
        EXPECT_EQ(popups->at(0).id, "Warning");
        EXPECT_EQ(popups->at(0).title, Language::getText("newPuzzles"));
        // Giving up clears the puzzle's text but keeps index 4, so the save still tells which
        // weekly puzzle came last.
        EXPECT_EQ(h.session().WeeklyLevel(), "");
        EXPECT_EQ(h.session().LastWeeklyIndex(), 4);
        EXPECT_FALSE(Badge(h).activeSelf());
        // Having no puzzle is ordinary, and says so at info level; a broken one is an error.
        const Log::Level level = c.level.empty() ? Log::Level::Info : Log::Level::Error;
        EXPECT_EQ(log.Count(level, "UIScreenMain.OnWeeklyClicked Exception : "), 1);
        // The total at error level equals the one expected entry, so nothing else failed along the
        // way.
        EXPECT_EQ(log.Count(Log::Level::Error), c.level.empty() ? 0 : 1);
        EXPECT_EQ(h.sounds->Count("Continue"), 0);
    }
}

// Mended: the badge stayed on in a language without a waiting puzzle, and the weekly button
// stayed hidden after coming back to the language whose puzzle waits.
TEST(MainScreenTest, TheWeeklyButtonAndBadgeFollowTheLanguageShown) {
    SceneHarness h(Player(SaveAt(1, 3, 5, WeeklyBoard(5), WeeklyLevel)));
    h.RunFrames(1);
    SceneObject& weekly = *h.session().weeklyButton;
    ASSERT_TRUE(weekly.activeSelf());
    ASSERT_TRUE(Badge(h).activeSelf());

    h.Run("click Language\nwait 0.5\nclick en\nclick Confirm\nwait 1");
    ASSERT_EQ(Language::GetLanguage(), "en");
    ASSERT_EQ(h.State()["screen"].Value(), "main");
    EXPECT_FALSE(Badge(h).activeSelf());
    EXPECT_FALSE(weekly.activeSelf());  // a new player in English

    h.Run("click Language\nwait 0.5\nclick tr\nclick Confirm\nwait 1");
    ASSERT_EQ(Language::GetLanguage(), "tr");
    EXPECT_TRUE(weekly.activeSelf());
    EXPECT_TRUE(Badge(h).activeSelf());
    // Showing the button again is not enough: the waiting puzzle must still start after the trip
    // through the other language.
    h.Run("click Weekly\nwait 0.5");
    EXPECT_EQ(h.State()["screen"].Value(), "game");
    EXPECT_EQ(h.session().StartCategoryId(), -1);
}

TEST(MainScreenTest, TheGiftButtonShowsOnceReferralsRunAndOpensTheGiftPopup) {
    SceneHarness h(Player(SceneHarness::FreshSave()));
    h.RunFrames(1);
    UIScreenMain& main = Main(h);
    EXPECT_FALSE(main.giftButton->activeSelf());
    const auto popups = RecordPopups(h.session(), {UIScreenMain::GiftPopupId});
    // The gift button is off at the first showing. Leaving for the categories and coming back
    // shows the main screen anew, and by then the button is there to be tapped.
    h.Run("click Category\nwait 0.5\nclick Back\nwait 0.5\nclick Gift");
    EXPECT_TRUE(main.giftButton->activeSelf());
    ASSERT_EQ(popups->size(), 1u);
    EXPECT_EQ(popups->at(0).id, UIScreenMain::GiftPopupId);
}

// After a level file that could not be found, a level's own index runs ahead of its place in
// the list: Continue plays the level at the player's place, each once, in order.
TEST(MainScreenTest, AfterAMissingLevelFileContinuePlaysEveryLevelOnceInOrder) {
    SceneHarness h(Player(SaveAt(1, 2)));
    // Removed before the first frame runs. Of six files, 1, 2, 4, 5 and 6 remain at places 0 to 4,
    // so place 2 now holds the level from 4.txt.
    std::filesystem::remove(Resources::Root() / "Levels/tr/1/3.txt");
    h.Run("wait 0.5");
    // Two of the five remaining levels are done, giving 0.4, which has no exact float form and so
    // needs a tolerance.
    EXPECT_NEAR(Main(h).progressRing->percent, 2.0f / 5.0f, 1e-4f);
    for (const int place : {2, 3, 4}) {
        SCOPED_TRACE(place);
        h.Run("click Continue\nwait 3");
        ASSERT_EQ(h.State()["screen"].Value(), "game");
        // Start index and active index must both be the place in the list; using the level's own
        // index would skip a level on each pass.
        EXPECT_EQ(h.session().StartLevelIndex(), place);
        EXPECT_EQ(h.session().ActiveLevelIndex(), place);
        h.Run("solve\nwait 6");
        // Solving moves the player on by exactly one place; the last pass ends at 5, one past the
        // five levels.
        EXPECT_EQ(h.session().ActiveLevelIndex(), place + 1);
        // Closes any popup and returns to the main screen directly, so that the next pass can tap
        // Continue.
        h.session().ClosePopup();
        h.scene->screenController->Show(UIScreenController::MainScreenId, true, true);
        h.Run("wait 1");
    }
}
