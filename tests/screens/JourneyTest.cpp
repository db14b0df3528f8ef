#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/SceneKit.h"
#include "localization/LanguageController.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Bitmap.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/storage/FileIO.h"
#include "platform/ui/Image.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "popups/FinishPopup.h"
#include "screens/Character.h"
#include "screens/ProgressRing.h"
#include "screens/UIScreenMain.h"
#include "session/InterstitialPacing.h"
#include "support/HarnessQueries.h"
#include "support/Numbered.h"
#include "support/SceneHarness.h"
#include "support/ScopedEnv.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"
#include "support/WindowTest.h"

// A new player's road through the shipped game, with nothing but what a player does: the
// language screen, the main screen's play button, dragging the words and the finish popup's
// continue, across the end of the first category and a restart of the game.

namespace {

// Every category of the shipped levels has this many.
constexpr int LevelsPerCategory = 25;

// The system's locale for the scope.
struct Locale {
    explicit Locale(const char* locale)
        : language("LANGUAGE", std::nullopt),
          all("LC_ALL", std::nullopt),
          messages("LC_MESSAGES", std::nullopt),
          lang("LANG", std::string(locale)) {}
    ScopedEnv language, all, messages, lang;
};

// The shipped game on an empty data folder (or on the folder of an earlier start), with no
// language chosen in advance.
SceneHarness::Options FreshStart() {
    return SceneHarness::With([](SceneHarness::Options& o) {
        o.lang.clear();
        o.existingPlayer = false;
        o.shippedAssets = true;
    });
}

// The boards of the language completed so far, as the interstitials' pacing counts them (up
// to its ten free ones).
int CompletionsOfLanguage(const SceneHarness& h) {
    return h.engine.settings().GetInt(InterstitialPacing::CountKey(Language::GetLanguage()));
}

// An interstitial may come over a finish popup once the language has had its ten free
// completions: the player waits for its close button and closes it. `completionsBefore` is
// CompletionsOfLanguage before this board.
void CloseInterstitialIfDue(SceneHarness& h, int completionsBefore) {
    const SandboxAds& ads = *h.scene->adService;
    if (completionsBefore < InterstitialPacing::FreeCompletions) {
        ASSERT_FALSE(ads.interstitialShowing());
    }
    if (ads.interstitialShowing()) {
        h.Run("wait 2.1\nclick AdClose");
    }
}

std::string Screen(const SceneHarness& h) {
    return h.State()["screen"].Value();
}

// The play button's upper caption: its key and the text shown.
std::pair<std::string, std::string> PlayCaption(const SceneHarness& h) {
    const LanguageController& caption = *h.scene->mainScreen->continueBtnTopText;
    return {caption.languageTag, caption.gameObject().GetComponent<ui::Text>()->text()};
}

int ShownGold(const SceneHarness& h) {
    return h.State()["topBar"]["gold"].AsInt();
}

std::vector<bool> FoundWords(const JsonNode& board) {
    std::vector<bool> found;
    for (const JsonNode& flag : board["foundWords"]) {
        found.push_back(flag.AsBool());
    }
    return found;
}

// Frames until the finish popup is open; throws when it does not open.
FinishPopup& WaitForFinish(SceneHarness& h) {
    if (h.loop.SecondsUntil([&] { return h.session().HasPopup(); }, 10) < 0) {
        throw std::runtime_error("the finish popup did not open");
    }
    FinishPopup* popup = h.session().activePopups().back()->GetComponent<FinishPopup>();
    if (popup == nullptr) {
        throw std::runtime_error("the open popup is not the finish popup");
    }
    return *popup;
}

// Drags the first word of the board in play, as a finger would; returns it.
std::u16string DragFirstWord(SceneHarness& h) {
    WaitForBoard(h);
    const BoardState& board = *h.session().ActiveBoardState();
    const std::u16string word = board.words.at(0);
    const std::optional<std::vector<int>> path = ScriptCommands::FindPath(board, word);
    if (!path) {
        throw std::runtime_error("the first word cannot be traced");
    }
    std::string line = "drag-tiles";
    for (int tile : *path) {
        line += Numbered(" ", tile);
    }
    h.Run(line + "\nwait 1");
    return word;
}

// A first start: the language screen, `code` pressed and confirmed, then the main screen.
void ChooseLanguage(SceneHarness& h, const std::string& code) {
    h.RunFrames(1);
    ASSERT_EQ(Screen(h), "language");
    EXPECT_FALSE(std::filesystem::exists(GameManager::SaveDataPath(h.dataDir(), code)));
    h.Run("wait 0.5\nclick " + code + "\nclick Confirm\nwait 1");
    ASSERT_EQ(Screen(h), "main");
    EXPECT_EQ(Language::GetLanguage(), code);
    EXPECT_EQ(h.engine.settings().GetString("LANG"), code);
    EXPECT_EQ(PlayCaption(h), std::pair(std::string("start"), Language::getText("start")));
    EXPECT_EQ(h.scene->mainScreen->progressRing->percent, 0);
    EXPECT_EQ(h.scene->mainScreen->levelTitle->text(), h.session().ActiveLevel()->name);
}

// Plays levels `first` to `last` of category 1 from the game screen: each is dragged to its
// end, pays 5 in the finish popup, moves the ring on by one level and, on "continue", the
// next level comes up (the main screen after the category's last).
void PlayCategoryOne(SceneHarness& h, int first, int last) {
    for (int level = first; level <= last; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(Screen(h), "game");
        ASSERT_EQ(h.session().StartCategoryId(), 1);
        ASSERT_EQ(h.session().StartLevelIndex(), level);
        // The very first level explains the game first.
        EXPECT_EQ(WaitForBoard(h), level == 0 ? 1 : 0);
        // The coins of the last reward have reached the balance shown.
        EXPECT_EQ(ShownGold(h), h.session().CurrentGolds());
        const int completions = CompletionsOfLanguage(h);
        h.Run("solve");
        FinishPopup& popup = WaitForFinish(h);
        CloseInterstitialIfDue(h, completions);
        // Eggs of the level may have paid on the way.
        const int golds = h.session().CurrentGolds();
        EXPECT_EQ(popup.gold(), 5);
        EXPECT_EQ(popup.goldValue->text(), "5");
        EXPECT_FALSE(popup.toBack() || popup.isWeekly());
        EXPECT_EQ(popup.changeCategory(), level == LevelsPerCategory - 1);
        EXPECT_EQ(h.session().ActiveLevelIndex(), level + 1);
        const auto& ring = static_cast<const ProgressRing&>(*popup.ring.get());
        const float done = static_cast<float>(level + 1) / LevelsPerCategory;
        EXPECT_FLOAT_EQ(ring.target, done);
        h.Seconds(0.2f);
        EXPECT_FLOAT_EQ(ring.percent, done);
        EXPECT_EQ(ring.upgrade->sprite(),
                  level == LevelsPerCategory - 1 ? ring.upgradeBlue : ring.upgradeGrey);

        h.Run("click continue");
        EXPECT_EQ(h.session().CurrentGolds(), golds + 5);
        EXPECT_TRUE(OpenPopups(h).empty());
        if (level < LevelsPerCategory - 1) {
            h.Run("wait 1");
        }
    }
}

}  // namespace

TEST(JourneyTest, ANewTurkishPlayerFinishesCategoryOneAndComesBackToAHalfPlayedBoard) {
    const Locale locale("en_US.UTF-8");
    const TempFolder data;
    std::map<int, std::string> shownBefore;
    std::vector<bool> foundBefore;
    std::vector<std::pair<int, int>> eggsBefore;
    int goldsBefore = 0;
    {
        SceneHarness h(FreshStart(), &data.path());
        ChooseLanguage(h, "tr");
        EXPECT_EQ(PlayCaption(h).second, "Başla");
        const int startingGolds = h.session().CurrentGolds();
        EXPECT_EQ(ShownGold(h), startingGolds);

        h.Run("click Continue\nwait 0.5");
        PlayCategoryOne(h, 0, 2);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        // Home in the middle of the category (the back key pauses, the pause popup leaves):
        // the ring at 3 of 25, "continue" with the next level's name; play goes on there.
        h.Run("wait 0.5\nkey back\nwait 0.5\nclick exit\nwait 1");
        ASSERT_EQ(Screen(h), "main");
        EXPECT_FLOAT_EQ(h.scene->mainScreen->progressRing->percent, 3.0f / LevelsPerCategory);
        EXPECT_EQ(PlayCaption(h), std::pair(std::string("continue"), std::string("Devam")));
        EXPECT_EQ(h.scene->mainScreen->levelTitle->text(), h.session().ActiveLevel()->name);
        EXPECT_EQ(h.session().ActiveLevelIndex(), 3);
        h.Run("click Continue\nwait 0.5");
        PlayCategoryOne(h, 3, LevelsPerCategory - 1);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        EXPECT_GE(h.session().CurrentGolds(), startingGolds + 5 * LevelsPerCategory);

        // Home, with the category done: the curtain covers the full ring and the session
        // moves on to category 2, whose mascot enters.
        UIScreenMain& main = *h.scene->mainScreen;
        ProgressRing& ring = *main.progressRing;
        ASSERT_GE(h.loop.SecondsUntil([&] { return ring.curtainContainer->activeSelf(); }, 2), 0);
        EXPECT_EQ(Screen(h), "main");
        EXPECT_EQ(ring.percent, 1);
        EXPECT_EQ(ring.upgrade->sprite(), ring.upgradeBlue);
        EXPECT_TRUE(ring.progressBlack->activeSelf());
        EXPECT_EQ(main.categoryTitle->text(), "");
        EXPECT_EQ(main.levelTitle->text(), "");
        EXPECT_EQ(main.character->characterId, 1);
        EXPECT_EQ(h.sounds->Count("Upgrade"), 0);
        ASSERT_GE(h.loop.SecondsUntil([&] { return main.character->characterId == 2; }, 5), 0);
        EXPECT_EQ(main.character->skeleton->current().animationName, "Character_2_Start");
        EXPECT_EQ(h.sounds->Count("Upgrade"), 1);
        ASSERT_GE(h.loop.SecondsUntil([&] { return !ring.curtainContainer->activeSelf(); }, 5), 0);
        EXPECT_FALSE(ring.progressBlack->activeSelf());
        h.RunFrames(1);
        EXPECT_EQ(ring.percent, 0);
        EXPECT_EQ(ring.upgrade->sprite(), ring.upgradeGrey);
        EXPECT_EQ(h.session().ActiveCategoryId(), 2);
        EXPECT_EQ(h.session().ActiveLevelIndex(), 0);
        EXPECT_EQ(main.categoryTitle->text(), h.session().ActiveCategory()->name);
        EXPECT_EQ(main.levelTitle->text(), h.session().ActiveLevel()->name);
        EXPECT_EQ(PlayCaption(h), std::pair(std::string("continue"), std::string("Devam")));
        // Reaching the second category asks for a vote, once the curtain has gone and the new
        // mascot is seen.
        EXPECT_TRUE(OpenPopups(h).empty());
        h.Seconds(ProgressRing::VoteDelaySeconds);
        ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Vote"});
        h.Run("click close\nwait 0.5");
        EXPECT_TRUE(OpenPopups(h).empty());
        EXPECT_EQ(h.sounds->Count("Upgrade"), 1);

        // The first word of category 2's first level, then the game ends.
        h.Run("click Continue\nwait 0.5");
        ASSERT_EQ(Screen(h), "game");
        ASSERT_EQ(h.session().StartCategoryId(), 2);
        ASSERT_EQ(h.session().StartLevelIndex(), 0);
        DragFirstWord(h);
        const JsonNode state = h.State();
        foundBefore = FoundWords(state["activeBoard"]);
        ASSERT_EQ(foundBefore.front(), true);
        ASSERT_EQ(std::count(foundBefore.begin(), foundBefore.end(), true), 1);
        shownBefore = Displayed(state);
        ASSERT_FALSE(shownBefore.empty());
        eggsBefore = h.session().ActiveBoardState()->eggIndexes;
        goldsBefore = h.session().CurrentGolds();
    }

    // The second start: the language chosen, the progress, the gold and the board as left.
    SceneHarness h(FreshStart(), &data.path());
    h.RunFrames(1);
    EXPECT_EQ(Screen(h), "main");
    EXPECT_EQ(Language::GetLanguage(), "tr");
    EXPECT_EQ(h.session().ActiveCategoryId(), 2);
    EXPECT_EQ(h.session().ActiveLevelIndex(), 0);
    EXPECT_EQ(h.session().CurrentGolds(), goldsBefore);
    EXPECT_EQ(ShownGold(h), goldsBefore);
    EXPECT_EQ(PlayCaption(h), std::pair(std::string("continue"), std::string("Devam")));
    EXPECT_EQ(h.scene->mainScreen->categoryTitle->text(), h.session().ActiveCategory()->name);
    EXPECT_TRUE(OpenPopups(h).empty()) << "the vote is not asked again";

    h.Run("click Continue\nwait 0.5");
    ASSERT_EQ(Screen(h), "game");
    WaitForBoard(h);
    JsonNode state = h.State();
    EXPECT_EQ(state["startCategoryId"].AsInt(), 2);
    EXPECT_EQ(state["startLevelIndex"].AsInt(), 0);
    EXPECT_EQ(FoundWords(state["activeBoard"]), foundBefore);
    EXPECT_EQ(Displayed(state), shownBefore);
    EXPECT_EQ(h.session().ActiveBoardState()->eggIndexes, eggsBefore);

    // The rest of it pays the second category's reward.
    h.Run("solve");
    FinishPopup& popup = WaitForFinish(h);
    CloseInterstitialIfDue(h, CompletionsOfLanguage(h));
    EXPECT_EQ(popup.gold(), 10);
    const int golds = h.session().CurrentGolds();
    h.Run("click continue\nwait 1");
    EXPECT_EQ(h.session().CurrentGolds(), golds + 10);
    state = h.State();
    EXPECT_EQ(state["screen"].Value(), "game");
    EXPECT_EQ(state["activeLevelIndex"].AsInt(), 1);
    EXPECT_EQ(state["activeBoard"]["levelIndex"].AsInt(), 1);
}

// In English, and ended for real: the second start is the game's own binary on the same
// data folder, on a Turkish system.
TEST(JourneyTest, ANewEnglishPlayerComesBackInEnglishToTheSameBoard) {
    const Locale locale("tr_TR.UTF-8");
    const TempFolder data;
    std::map<int, std::string> shownBefore;
    std::vector<bool> foundBefore;
    int goldsBefore = 0;
    {
        SceneHarness h(FreshStart(), &data.path());
        ChooseLanguage(h, "en");
        EXPECT_EQ(PlayCaption(h).second, "Start");
        h.Run("click Continue\nwait 0.5");
        PlayCategoryOne(h, 0, 1);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(h.session().StartLevelIndex(), 2);
        DragFirstWord(h);
        const JsonNode state = h.State();
        foundBefore = FoundWords(state["activeBoard"]);
        ASSERT_EQ(std::count(foundBefore.begin(), foundBefore.end(), true), 1);
        shownBefore = Displayed(state);
        goldsBefore = h.session().CurrentGolds();
    }

    const TempFolder run;
    WriteText(run / "again.txt",
              "wait 0.5\ndump " + (run / "home.json").string() + "\nclick Continue\nwait 1.5\n");
    const std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=tr_TR.UTF-8 " +
                            std::string(TILECROSS_BINARY) + " --headless --data-dir " +
                            data.path().string() + " --script " + (run / "again.txt").string() +
                            " --dump-state " + (run / "game.json").string() + " 2>" +
                            (run / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << FileIO::ReadAll(run / "stderr.txt").value_or("");

    const JsonNode home = JsonNode::Parse(FileIO::ReadAll(run / "home.json").value_or(""));
    EXPECT_EQ(home["screen"].Value(), "main");
    EXPECT_EQ(home["language"].Value(), "en");
    EXPECT_EQ(home["activeCategoryId"].AsInt(), 1);
    EXPECT_EQ(home["activeLevelIndex"].AsInt(), 2);
    EXPECT_EQ(home["currentGolds"].AsInt(), goldsBefore);
    EXPECT_EQ(home["topBar"]["gold"].AsInt(), goldsBefore);
    EXPECT_EQ(FoundWords(home["savedBoards"]["1_2"]), foundBefore);

    const JsonNode game = JsonNode::Parse(FileIO::ReadAll(run / "game.json").value_or(""));
    EXPECT_EQ(game["screen"].Value(), "game");
    EXPECT_EQ(game["startLevelIndex"].AsInt(), 2);
    EXPECT_EQ(FoundWords(game["activeBoard"]), foundBefore);
    EXPECT_EQ(Displayed(game), shownBefore);
}

namespace {
// The rectangle's share of pixels that `match`.
template <class F>
float Share(const render::Bitmap& shot, Vector2 centre, Vector2 size, F match) {
    const int all = Count(shot, centre, size, [](Color) { return true; });
    return static_cast<float>(Count(shot, centre, size, match)) / static_cast<float>(all);
}

bool IsGreen(Color c) {
    return c.g > c.r + 0.25f && c.g > c.b + 0.2f;
}
bool IsOrange(Color c) {
    return c.r > 0.85f && c.g > 0.35f && c.g < 0.75f && c.b < 0.35f;
}
bool IsBlue(Color c) {
    return c.b > c.r + 0.3f;
}
bool IsInk(Color c) {
    return c.r < 0.4f && c.g < 0.3f && c.b < 0.25f;
}
bool IsCream(Color c) {
    return c.r > 0.93f && c.g > 0.9f && c.b > 0.82f;
}
bool IsWhite(Color c) {
    return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;
}
// The mascot's brown body.
bool IsBrown(Color c) {
    return c.r > 0.45f && c.r < 0.9f && c.g > 0.3f && c.g < c.r - 0.15f && c.b < c.g - 0.1f;
}
// Any part of the mascot, its dark outline and crest too: warmer than the cream panel.
bool IsMascot(Color c) {
    return c.r > c.g + 0.08f && c.g > c.b;
}
// The empty part of a progress ring.
bool IsTrack(Color c) {
    return c.r > 0.84f && c.r < 0.93f && c.g > 0.78f && c.g < 0.88f && c.b > 0.68f && c.b < 0.8f;
}
// The lock of a level not yet open.
bool IsSlate(Color c) {
    return c.b > c.r + 0.1f && c.r > 0.4f && c.r < 0.7f;
}
bool IsRed(Color c) {
    return c.r > 0.8f && c.g < 0.45f && c.b < 0.45f;
}
// The dark plate of the finish popup's reward.
bool IsDarkBrown(Color c) {
    return c.r > 0.3f && c.r < 0.55f && c.g > 0.22f && c.g < c.r && c.b < c.g;
}
// The game behind a popup, under its dark cover.
bool IsDimmed(Color c) {
    return c.r < 0.6f && c.g < 0.6f && c.b < 0.6f;
}

// Every caption that `root` shows through the text tables is a text of the tables, not a key.
void ExpectTranslated(const SceneObject& root) {
    int captions = 0;
    for (const LanguageController* label : root.GetComponentsInChildren<LanguageController>()) {
        const ui::Text* text = label->gameObject().GetComponent<ui::Text>();
        if (text == nullptr || label->languaged || !label->activate) {
            continue;
        }
        ++captions;
        EXPECT_NE(text->text(), label->languageTag) << "untranslated in " << root.name();
        EXPECT_EQ(text->text(), Language::getText(label->languageTag));
    }
    EXPECT_GT(captions, 0) << root.name();
}

}  // namespace

// Runs in a real window (the ctest test presentation_window runs it under Xvfb); the PNGs
// are kept under the build folder.
TEST(JourneyTest, WindowScreenshotsOfTheScreensAndTheFinishPopupInBothLanguages) {
    TILECROSS_NEED_DISPLAY();
    for (const std::string code : {"tr", "en"}) {
        SCOPED_TRACE(code);
        const Locale locale("en_US.UTF-8");
        SceneHarness::Options options = FreshStart();
        options.window = true;
        SceneHarness h(options);
        TILECROSS_NEED_WINDOW(h.display);
        auto shoot = [&](const std::string& name) {
            render::Bitmap shot = h.display.Capture();
            EXPECT_EQ(shot.width(), 540);
            EXPECT_EQ(shot.height(), 960);
            SaveScreenshot(shot, "journey", name + "_" + code);
            return shot;
        };
        const bool turkish = code == "tr";
        constexpr Vector2 TopBar{540, 85};
        constexpr Vector2 TopBarSize{1080, 150};

        // The language screen with the arrow at the language pressed, no top bar.
        h.Run("wait 0.5\nclick " + code + "\nwait 1.2");
        render::Bitmap shot = shoot("journey_language");
        ExpectTranslated(h.scene->languageScreen->gameObject());
        const float chosenY = turkish ? 960 : 1210;
        const float otherY = turkish ? 1210 : 960;
        EXPECT_GT(Share(shot, {170, chosenY}, {60, 60}, IsOrange), 0.5f) << "the arrow";
        EXPECT_EQ(Count(shot, {170, otherY}, {130, 130}, IsOrange), 0);
        EXPECT_GT(Count(shot, {590, 960}, {500, 100}, IsInk), 100) << "Türkçe";
        EXPECT_GT(Count(shot, {590, 1210}, {500, 100}, IsInk), 100) << "English";
        EXPECT_GT(Share(shot, {540, 1580}, {500, 60}, IsGreen), 0.3f) << "the confirm button";
        EXPECT_GT(Count(shot, {540, 1580}, {400, 100}, IsWhite), 50) << "its caption";
        EXPECT_GT(Count(shot, {540, 720}, {960, 110}, IsInk), 150) << "the title";
        // "Choose your language" reaches far to the left, "Dilini seç" does not.
        EXPECT_EQ(Count(shot, {180, 720}, {160, 100}, IsInk) > 20, !turkish) << "the title";
        EXPECT_EQ(Count(shot, TopBar, TopBarSize, IsBlue), 0) << "no top bar";

        // The main screen of a new player: an empty ring, "start" on the play button.
        h.Run("click Confirm\nwait 3");
        shot = shoot("journey_main");
        ExpectTranslated(h.scene->mainScreen->gameObject());
        EXPECT_GT(Count(shot, {400, 85}, {400, 150}, IsBlue), 500) << "the top bar's buttons";
        EXPECT_GT(Count(shot, {900, 85}, {260, 100}, IsOrange), 300) << "the balance";
        EXPECT_GT(Count(shot, {540, 330}, {960, 140}, IsOrange), 150) << "the category";
        EXPECT_GT(Count(shot, {540, 770}, {560, 560}, IsTrack), 3000) << "the ring";
        EXPECT_EQ(Count(shot, {540, 770}, {560, 560}, IsGreen), 0) << "nothing done yet";
        EXPECT_GT(Share(shot, {540, 1250}, {600, 200}, IsGreen), 0.5f) << "the play button";
        EXPECT_GT(Count(shot, {540, 1210}, {560, 100}, IsWhite), 100) << "its caption";
        EXPECT_GT(Count(shot, {540, 1630}, {300, 400}, IsBrown), 1000) << "the mascot";

        // The categories: the first entry open, its continue button, its levels locked.
        h.Run("click Category\nwait 1");
        shot = shoot("journey_categories");
        ExpectTranslated(h.scene->categoriesScreen->gameObject());
        EXPECT_GT(Count(shot, {90, 85}, {120, 120}, IsBlue), 200) << "the back button";
        EXPECT_EQ(Count(shot, {400, 85}, {400, 150}, IsBlue), 0) << "only the back button";
        EXPECT_GT(Count(shot, {540, 250}, {500, 100}, IsInk), 150) << "the heading";
        EXPECT_GT(Count(shot, {160, 450}, {150, 150}, IsBrown), 150) << "the entry's mascot";
        EXPECT_GT(Count(shot, {884, 482}, {200, 80}, IsGreen), 200) << "its continue button";
        EXPECT_GT(Count(shot, {968, 1200}, {70, 1000}, IsSlate), 300) << "the locks";
        EXPECT_GT(Count(shot, {300, 1200}, {300, 1000}, IsSlate), 300) << "the level names";

        // The finish popup of the first level over the dimmed board.
        h.Run("click-path Category_1/Continue\nwait 0.5");
        WaitForBoard(h);
        h.Run("solve");
        FinishPopup& popup = WaitForFinish(h);
        h.Run("wait 1");
        shot = shoot("journey_finish");
        ExpectTranslated(popup.gameObject());
        EXPECT_GT(Share(shot, {40, 1000}, {60, 800}, IsDimmed), 0.9f) << "the game dimmed";
        EXPECT_GT(Share(shot, {220, 1250}, {120, 120}, IsCream), 0.9f) << "the panel";
        EXPECT_GT(Count(shot, {540, 490}, {500, 100}, IsOrange), 150) << "the category";
        EXPECT_GT(Count(shot, {540, 580}, {500, 80}, IsInk), 100) << "the level";
        EXPECT_GT(Count(shot, {400, 820}, {330, 330}, IsTrack), 1000) << "the ring";
        EXPECT_GT(Count(shot, {400, 820}, {330, 330}, IsGreen), 10) << "one level done";
        EXPECT_GT(Count(shot, {730, 840}, {300, 350}, IsBrown), 1000) << "the mascot";
        EXPECT_GT(Count(shot, {540, 1166}, {400, 90}, IsDarkBrown), 300) << "the reward";
        EXPECT_GT(Share(shot, {540, 1380}, {420, 100}, IsGreen), 0.4f) << "continue";
        EXPECT_GT(Count(shot, {930, 424}, {90, 90}, IsRed), 100) << "close";
        // The mascot, whatever its pose, keeps below the praise and above the reward's title.
        for (int frame = 0; frame < 40; ++frame) {
            h.Run("wait 0.1");
            const render::Bitmap pose = h.display.Capture();
            EXPECT_EQ(Count(pose, {540, 660}, {700, 80}, IsMascot), 0)
                << "the mascot over the praise at frame " << frame;
            EXPECT_EQ(Count(pose, {540, 1075}, {500, 60}, IsBrown), 0)
                << "the mascot over the reward's title at frame " << frame;
        }
    }
}

// Runs in a real window: the frames a first level shows, each redrawn only where it changed,
// are what a whole new frame shows, through the tutorial, a wrong drag, a word found twice,
// the jar, the finish popup, the next level, the pause popup's way to the main screen, the
// categories scrolled, the gift popup and the quit question.
TEST(JourneyTest, WindowPartlyRedrawnFramesOfAFirstLevelShowWhatWholeFramesShow) {
    TILECROSS_NEED_DISPLAY();
    const Locale locale("en_US.UTF-8");
    SceneHarness::Options options = FreshStart();
    options.window = true;
    SceneHarness h(options);
    TILECROSS_NEED_WINDOW(h.display);
    if (h.display.rendererName() != "software") {
        GTEST_SKIP() << "only the software renderer redraws a frame in parts";
    }
    // Pixels that differ by more than an eye can tell: a stretched picture drawn from its
    // cached copy may round its edge a few levels apart from one drawn afresh.
    auto differing = [&](const std::string& when) {
        const render::Bitmap shown = h.display.ShownPixels();
        const render::Bitmap whole = h.display.Capture();
        int count = 0;
        for (std::size_t i = 0; i + 3 < shown.byteSize(); i += 4) {
            for (std::size_t c = 0; c < 3; ++c) {
                if (std::abs(int{shown.data()[i + c]} - int{whole.data()[i + c]}) > 8) {
                    ++count;
                    break;
                }
            }
        }
        if (count > 0) {
            SaveScreenshot(shown, "journey", "redraw_shown_" + when);
            SaveScreenshot(whole, "journey", "redraw_whole_" + when);
        }
        return count;
    };
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"language", "wait 0.5\nclick en\nwait 0.5"},
        {"main", "click Confirm\nwait 0.4"},
        {"main_still", "wait 1.5"},
        {"tutorial", "click Continue\nwait 1.2"},
        {"tutorial_page", "click right\nwait 0.7"},
        {"title", "click close\nwait 0.6"},
        {"board", "wait 2"},
        {"shake", "drag-tiles 0 3\nwait 0.15"},
        {"found", "wait 1\ndrag-tiles 0 2 1\nwait 0.5"},
        {"already_found", "wait 1.2\ndrag-tiles 0 2 1\nwait 0.3"},
        {"extra_word", "wait 1.5\ndrag-tiles 2 0 1\nwait 0.4"},
        {"jar_popup", "wait 1.5\nclick ExtraWords\nwait 0.6"},
        {"jar_closing", "click close\nwait 0.2"},
        {"finishing", "wait 0.5\ndrag-tiles 3 2 1\nwait 0.8"},
        {"finish_popup", "wait 2.5"},
        {"next_level", "click continue\nwait 1.5"},
        {"pause", "wait 1.5\nclick Pause\nwait 0.5"},
        {"main_again", "click exit\nwait 0.7"},
        {"categories", "click Category\nwait 1"},
        {"scrolled", "drag 540 1500 540 1200 540 900\nwait 0.4"},
        {"back_to_main", "key back\nwait 1"},
        {"gift_popup", "click Gift\nwait 0.6"},
        {"gift_closing", "key back\nwait 0.2"},
        {"quit_question", "wait 1\nkey back\nwait 0.6"},
    };
    for (const auto& [name, script] : steps) {
        h.Run(script);
        EXPECT_EQ(differing(name), 0) << name;
        // The next frames are partly redrawn again from the whole one.
        h.Run("wait 0.1");
    }
}
