/*
 * Plays through the screens in a SceneHarness and checks where each one stands, what the top bar
 * shows and what the back key does. A screen's place is read from its anchored x: 0 is in view,
 * plus or minus one width is waiting to the right or left. Commands that start a slide are
 * followed by a wait before final places are compared, while a few frames are enough to catch a
 * slide midway. The later tests set the bar's screen, its gold or the window size directly and
 * read the result back from the scene or from the harness state.
 */
#include <gtest/gtest.h>

#include "board/UIScreenGame.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/GoldIcon.h"
#include "screens/TopBarController.h"
#include "screens/UIScreenController.h"
#include "screens/UIScreenLanguage.h"
#include "screens/UIScreenMain.h"
#include "session/Popup.h"
#include "support/SceneHarness.h"

namespace {

// Takes the base type, so a Ref to a derived screen converts on the call.
float X(const Ref<UIScreen>& screen) {
    return screen->RectT().anchoredPosition().x;
}

float Width(const Ref<UIScreen>& screen) {
    return screen->RectT().rect().width;
}

// Reads the object's own flag only; a hidden parent does not change the answer.
bool Shown(const Ref<SceneObject>& object) {
    return object->activeSelf();
}

// A popup that only has to exist: the back key and the pause button open and close it.
PopupInfo PlainPopup(const std::string& name) {
    // For "Pause" the template is named PausePopup. It has to contain the id, because popups are
    // closed by name.
    return PopupInfo{
        name,
        Prefab{name + "Popup", true, true, [](SceneObject& root) { root.AddComponent<Popup>(); }},
        nullptr};
}

}  // namespace

TEST(ScreenNavigationTest, FirstRunStartsOnTheLanguageScreenAndAChoiceLeadsToMain) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.existingPlayer = false; }));
    h.RunFrames(1);
    const GameScene& s = *h.scene;
    EXPECT_EQ(X(s.languageScreen), 0);
    // The explicit conversion gives both elements one type, without which the braced list could
    // not be deduced.
    for (const Ref<UIScreen>& other : {Ref<UIScreen>(s.mainScreen), s.categoriesScreen}) {
        EXPECT_EQ(X(other), -Width(other));
    }
    EXPECT_EQ(X(Ref<UIScreen>(s.gameScreen.get())), -Width(s.mainScreen));
    EXPECT_EQ(s.topBar->group->alpha(), 0);
    EXPECT_EQ(s.topBar->notchImage->color(), Color::White());
    // No categories are loaded until a language is chosen; after the choice below, the first one
    // has its English name.
    EXPECT_TRUE(h.session().CategoryInfos().empty());

    h.Run("click en\nclick Confirm\nwait 1");
    EXPECT_EQ(Language::GetLanguage(), "en");
    EXPECT_EQ(h.engine.settings().GetString("LANG"), "en");
    EXPECT_EQ(h.State()["screen"].Value(), "main");
    EXPECT_EQ(X(s.mainScreen), 0);
    EXPECT_EQ(X(s.languageScreen), -Width(s.languageScreen));
    EXPECT_EQ(s.topBar->group->alpha(), 1);
    EXPECT_EQ(h.session().CategoryInfos().at(0).name, "Animals");
    EXPECT_TRUE(std::filesystem::exists(GameManager::SaveDataPath(h.dataDir(), "en")));
}

TEST(ScreenNavigationTest, AStartWithASaveFileAndNoStoredLanguageTakesTurkish) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.lang = "en"; }));
    // The Turkish save is written and the stored language removed before the first frame, so the
    // start finds a save without a language. The harness was set up with "en", so ending on "tr"
    // shows that the missing key decided it.
    WriteText(GameManager::SaveDataPath(h.dataDir(), "tr"), SceneHarness::FreshSave());
    h.engine.settings().DeleteKey("LANG");
    h.RunFrames(1);
    EXPECT_EQ(Language::GetLanguage(), "tr");
    EXPECT_EQ(h.State()["screen"].Value(), "main");
    EXPECT_EQ(X(h.scene->mainScreen), 0);
    EXPECT_EQ(h.session().CategoryInfos().at(0).name, "Başlangıç");
    EXPECT_EQ(h.scene->topBar->group->alpha(), 1);
}

TEST(ScreenNavigationTest, ScreensSlideBothWaysAndAShowDuringASlideIsDropped) {
    SceneHarness h;
    h.RunFrames(1);
    GameScene& s = *h.scene;
    UIScreenController& controller = *s.screenController;
    const float w = Width(s.mainScreen);

    h.Run("click Category");
    // Three frames leave the slide under way, with the coming screen somewhere between one width
    // to the right and its place at 0.
    h.RunFrames(3);
    ASSERT_TRUE(controller.isAnimating());
    const float midway = X(s.categoriesScreen);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, w);
    // A second request while the first slide runs changes nothing.
    controller.Show("language", true, true);
    // The controller names the target as current while it is still sliding in, so this shows that
    // the second request did not replace it.
    EXPECT_EQ(controller.CurrentUIScreen()->id, "categories");
    h.Run("wait 0.5");
    EXPECT_FALSE(controller.isAnimating());
    EXPECT_EQ(X(s.categoriesScreen), 0);
    EXPECT_EQ(X(s.mainScreen), -w);  // forward: the old screen leaves to the left
    // The dropped request left the language screen where it was: had it been shown, it would stand
    // at 0.
    EXPECT_EQ(X(s.languageScreen), -w);
    EXPECT_TRUE(Shown(s.topBar->backButton));
    EXPECT_FALSE(Shown(s.topBar->categoryButton));

    // Back (the key on the categories screen, which clicks; the bar's button exits): main
    // comes in from the left.
    const int clicks = h.sounds->Count("Click");
    h.Run("key back");
    h.Run("wait 0.5");
    EXPECT_EQ(X(s.mainScreen), 0);
    EXPECT_EQ(X(s.categoriesScreen), w);
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);
    EXPECT_EQ(h.sounds->Count("Exit"), 0);
    EXPECT_TRUE(Shown(s.topBar->categoryButton));

    // Opening the language screen from main slides the way back does: main leaves to the right and
    // ends at plus one width.
    h.Run("click Language\nwait 0.5");
    EXPECT_EQ(X(s.languageScreen), 0);
    EXPECT_EQ(X(s.mainScreen), w);
    EXPECT_EQ(s.topBar->group->alpha(), 0);
}

TEST(ScreenNavigationTest, AScreenLeftOffPlaceIsPutBackOneWidthAway) {
    SceneHarness h;
    h.RunFrames(1);
    RectTransform& categories = h.scene->categoriesScreen->RectT();
    // The sign of x picks the side: -3 goes to minus one width and 7 to plus one width, each
    // within a frame. The y of 12 must survive the correction.
    categories.SetAnchoredPosition({-3, 12});
    h.RunFrames(1);
    EXPECT_EQ(categories.anchoredPosition(), (Vector2{-categories.rect().width, 12}));
    categories.SetAnchoredPosition({7, 12});
    h.RunFrames(1);
    EXPECT_EQ(categories.anchoredPosition(), (Vector2{categories.rect().width, 12}));
}

TEST(ScreenNavigationTest, BackKeyClosesAPopupFirstThenPauses) {
    SceneHarness h;
    // Registered before the game starts, so that both the pause button and the back key find a
    // popup of this id.
    h.session().popups.push_back(PlainPopup("Pause"));
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    ASSERT_EQ(h.State()["screen"].Value(), "game");

    h.Run("click Pause");
    ASSERT_TRUE(h.session().HasPopup());
    // The board is locked for as long as the popup is open and must be released by the back key as
    // well, or no word could be played after a pause.
    EXPECT_TRUE(h.scene->letterBoard->locked());
    h.Run("key back");
    EXPECT_FALSE(h.session().HasPopup());
    EXPECT_EQ(h.State()["screen"].Value(), "game");
    EXPECT_FALSE(h.scene->letterBoard->locked());

    // Without a popup the game screen's own back action opens the pause popup.
    const int clicks = h.sounds->Count("Click");
    h.Run("key back");
    EXPECT_TRUE(h.session().HasPopup());
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 1);
    EXPECT_FALSE(h.engine.quitRequested());
}

// On the main screen the back key asks first; the same key again (it also closes popups)
// keeps the game, "quit" ends it. At the first start the language screen has no back.
TEST(ScreenNavigationTest, BackKeyAsksBeforeQuittingOnMainAndDoesNothingOnTheLanguageScreen) {
    {
        // The inner block ends this harness before the one for the existing player is made.
        SceneHarness h(SceneHarness::With([](auto& o) { o.existingPlayer = false; }));
        h.Run("wait 0.1\nkey back\nwait 0.1");
        EXPECT_FALSE(h.engine.quitRequested());
        EXPECT_EQ(h.State()["screen"].Value(), "language");
        // The scene holds this screen by its base type, so the cast is needed to reach its back
        // button.
        EXPECT_FALSE(static_cast<UIScreenLanguage*>(h.scene->languageScreen.get())
                         ->backButton->activeSelf());
    }
    SceneHarness h;
    h.Run("wait 0.1\nkey back\nwait 0.5");
    EXPECT_FALSE(h.engine.quitRequested());
    ASSERT_TRUE(h.session().HasPopup());
    // A find result of 0 means the name starts with QuitPopup; whatever follows it is accepted.
    EXPECT_EQ(h.session().activePopups().back()->name().find("QuitPopup"), 0u);
    h.Run("key back\nwait 0.5");
    EXPECT_FALSE(h.session().HasPopup());
    EXPECT_FALSE(h.engine.quitRequested());
    // The popup's close button has to end the same way as the second back key: no popup, and the
    // game still running.
    h.Run("key back\nwait 0.5\nclick close\nwait 0.5");
    EXPECT_FALSE(h.session().HasPopup());
    EXPECT_FALSE(h.engine.quitRequested());
    h.Run("key back\nwait 0.5\nclick quit");
    EXPECT_TRUE(h.engine.quitRequested());
}

TEST(ScreenNavigationTest, TallScreensGetTheTallLayout) {
    struct Case {
        int width, height;
        bool tallCanvas;  // canvas width / height below 0.47
        bool wideTitle;   // screen width / height below 0.5
    };
    // The heights sit around both limits. 540 / 1080 is exactly 0.5 and so not below it; 540 /
    // 1148 is about 0.4704 and 540 / 1150 about 0.4696, on either side of 0.47. The 1148 case gets
    // the wide title without the tall canvas, which shows that the two rules work apart.
    for (const Case c :
         {Case{540, 960, false, false}, Case{540, 1080, false, false}, Case{540, 1148, false, true},
          Case{540, 1150, true, true}, Case{540, 1200, true, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SceneHarness h(SceneHarness::With([&](auto& o) {
            o.width = c.width;
            o.height = c.height;
        }));
        h.RunFrames(1);
        const GameScene& s = *h.scene;
        RectTransform& grid = *s.screenController->wordGird;
        // Comparing the result of == with the flag checks both directions: a case that is not tall
        // fails if it takes the tall value.
        EXPECT_EQ(grid.rect().height == 540, c.tallCanvas);
        EXPECT_EQ(s.topBar->gameObject().rectTransform()->anchoredPosition().y == -60,
                  c.tallCanvas);
        ui::Text& title = *s.topBar->text;
        EXPECT_EQ(title.rectTransform().rect().width == 496, c.wideTitle);
        EXPECT_EQ(title.fontSize() == 60, c.wideTitle);
    }
}

TEST(ScreenNavigationTest, TopBarShowsTheButtonsOfEachScreen) {
    SceneHarness h;
    h.RunFrames(1);
    TopBarController& bar = *h.scene->topBar;
    // Pointers to the bar's own Refs, each paired with the one screen that shows it. No entry
    // names "language", so all of them must be hidden there.
    const std::vector<std::pair<const Ref<SceneObject>*, std::string>> elements = {
        {&bar.categoryButton, "main"}, {&bar.settingsButton, "main"},
        {&bar.shareButton, "main"},    {&bar.languageButton, "main"},
        {&bar.pauseButton, "game"},    {&bar.backButton, "categories"}};
    for (const std::string screen : {"main", "categories", "game", "language"}) {
        SCOPED_TRACE(screen);
        // Set is called directly, without a slide, so the bar is checked apart from the screen
        // controller. The order also takes it from each screen's buttons to the next, so buttons
        // left over from the screen before would show up.
        bar.Set(screen);
        for (const auto& [element, shownOn] : elements) {
            EXPECT_EQ((*element)->activeSelf(), screen == shownOn) << (*element)->name();
        }
        EXPECT_EQ(bar.text->gameObject().activeSelf(), screen == "game");
        EXPECT_FALSE(bar.weeklyButton->activeSelf());  // not the weekly puzzle
        EXPECT_EQ(bar.group->alpha(), screen == "language" ? 0 : 1);
        const float grey = TopBarController::NotchGrey;
        const Color notch = screen == "language" ? Color::White() : Color{grey, grey, grey, 1};
        EXPECT_EQ(bar.notchImage->color(), notch);
    }
}

TEST(ScreenNavigationTest, WeeklyButtonShowsWhileTheWeeklyPuzzleIsPlayed) {
    SceneHarness h(SceneHarness::With([](auto& o) {
        o.saveText =
            "{\"currentGolds\":100,\"activeCategory\":1,"
            "\"activeLevelIndex\":3,\"savedBoardStates\":[],"
            "\"lastWeeklyIndex\":7,"
            "\"weeklyLevel\":\"Haftalık A,A,R,O ARA,ORA 3 2;1;1,6;2;2\"}";
    }));
    h.Run("wait 0.1\nclick Weekly\nwait 1");
    ASSERT_EQ(h.State()["screen"].Value(), "game");
    // The weekly puzzle belongs to no category, which the session reports as -1.
    EXPECT_EQ(h.session().StartCategoryId(), -1);
    EXPECT_TRUE(h.scene->topBar->weeklyButton->activeSelf());
    // The title is the first word of the saved weeklyLevel text.
    EXPECT_EQ(h.State()["topBar"]["title"].Value(), "Haftalık");
}

TEST(ScreenNavigationTest, GoldFliesAtMostTenCoins) {
    // Pairs of gold added and coins expected, the smaller of the amount and 10: 3 gives 3 coins,
    // 50 gives 10.
    for (const auto& [value, coins] : {std::pair{3, 3}, std::pair{10, 10}, std::pair{50, 10}}) {
        SCOPED_TRACE(value);
        SceneHarness h;
        h.RunFrames(1);
        TopBarController& bar = *h.scene->topBar;
        bar.AddGoldAnimation(value, {100, 100, 0});
        // Coins vanish as they land, so the highest count over 30 frames is taken instead of the
        // count in one frame. For it to equal the expected number, all the coins have to exist
        // together in at least one frame.
        std::size_t most = 0;
        for (int frame = 0; frame < 30; ++frame) {
            h.RunFrames(1);
            most = std::max(
                most, bar.CoinParent().gameObject().GetComponentsInChildren<GoldIcon>().size());
        }
        EXPECT_EQ(most, static_cast<std::size_t>(coins));
        // Each coin lands on the balance and removes itself.
        EXPECT_TRUE(bar.CoinParent().gameObject().GetComponentsInChildren<GoldIcon>().empty());
    }
}

TEST(ScreenNavigationTest, TheBalanceShowsTheSessionsGold) {
    SceneHarness h;
    h.RunFrames(1);
    // The gold is set on the session with no coins flying, and one frame is enough for the bar to
    // take it over.
    h.session().SetCurrentGolds(1234);
    h.RunFrames(1);
    EXPECT_EQ(h.State()["topBar"]["gold"].AsInt(), 1234);
}
