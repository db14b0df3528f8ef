#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Bitmap.h"
#include "platform/system/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "popups/TutorialPopup.h"
#include "session/PopupData.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"
#include "support/WindowTest.h"

namespace {

TutorialPopup& Tutorial(const SceneHarness& h) {
    for (const PopupInfo& info : h.session().popups) {
        if (info.name == "Tutorial" && info.popupInstance) {
            return *info.popupInstance->GetComponent<TutorialPopup>();
        }
    }
    throw std::logic_error("the tutorial has not been opened");
}

bool Shown(const Ref<SceneObject>& object) {
    return object && object->activeInHierarchy();
}

// The title band, the hand and the message timer of a level's start.
struct LevelStart {
    bool title = false;
    bool hand = false;
    bool messageTimer = false;
};

LevelStart StartOf(const SceneHarness& h) {
    const UIScreenGame& game = *h.scene->gameScreen;
    return {Shown(game.categoryIndicator), game.hand->gameObject().activeInHierarchy(),
            game.messageTimer > 0};
}

// The game's own text tables next to the levels of a data folder for the binary.
void AddTextTables(const std::filesystem::path& assets) {
    std::filesystem::copy(std::filesystem::path(TILECROSS_ASSETS_DIR) / "XML", assets / "XML",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

// The tiles of the first word on the first level's board, as the hand traces it.
const char* const FirstWordDrag = "drag-tiles 0 2 1";

}  // namespace

TEST(TutorialPopupTest, PageButtonsShowOnePageAtATimeAndTurnRound) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.textTables = true; }));
    h.Run("wait 0.1");
    h.session().OpenPopup("Tutorial");
    TutorialPopup& tutorial = Tutorial(h);
    ASSERT_EQ(tutorial.PageCount(), 5);
    auto expectPage = [&](int page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(tutorial.head, page);
        for (int i = 0; i < 5; ++i) {
            const bool on = i == page;
            EXPECT_EQ(Shown(tutorial.images[i]), on);
            EXPECT_EQ(Shown(tutorial.texts[i]), on);
            EXPECT_EQ(Shown(tutorial.actives[i]), on);
            EXPECT_EQ(Shown(tutorial.passives[i]), !on);
        }
        EXPECT_EQ(Shown(tutorial.leftButton), page != 0);
        EXPECT_EQ(Shown(tutorial.rightButton), page != 4);
        const ui::Text* line = tutorial.texts[page]->GetComponentInChildren<ui::Text>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), Language::getText("tutorialPage_" + std::to_string(page + 1)));
    };
    expectPage(0);
    const int clicks = h.sounds->Count("Click");
    h.Run("click right\nclick right");
    expectPage(2);
    h.Run("click left");
    expectPage(1);
    h.Run("click right\nclick right\nclick right");
    expectPage(4);
    // The hidden buttons' actions still go round: right from the last page, left from the
    // first.
    tutorial.OnClick("right");
    expectPage(0);
    tutorial.OnClick("left");
    expectPage(4);
    tutorial.OnClick("nothing");
    expectPage(4);
    EXPECT_EQ(h.sounds->Count("Click"), clicks + 9);

    // "Got it" on the last page closes it; the next opening starts on page 0 again.
    h.Run("click close");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_FALSE(h.session().HasPopup());
    h.session().OpenPopup("Tutorial");
    expectPage(0);
}

TEST(TutorialPopupTest, TheCallbackRunsOnlyForTheFirstLevelsOpeningAndOnce) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.textTables = true; }));
    h.Run("wait 0.1\nclick Continue\nwait 1");
    ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Tutorial"});
    ASSERT_TRUE(Tutorial(h).callback);
    const LevelStart before = StartOf(h);
    EXPECT_FALSE(before.title || before.hand || before.messageTimer);

    h.Run("click right\nclick close");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_FALSE(Tutorial(h).callback);
    EXPECT_TRUE(StartOf(h).title);
    EXPECT_EQ(h.scene->gameScreen->categoryText->text(), "İlk Adım");
    h.Seconds(3);
    const LevelStart after = StartOf(h);
    EXPECT_FALSE(after.title);
    EXPECT_TRUE(after.hand);
    EXPECT_TRUE(after.messageTimer);

    // The help opening (pause, settings) gives no callback: its close starts nothing.
    h.session().OpenPopup("Tutorial");
    EXPECT_FALSE(Tutorial(h).callback);
    h.Run("click close\nwait 0.1");
    EXPECT_FALSE(StartOf(h).title);
    EXPECT_FALSE(h.scene->letterBoard->locked());
}

TEST(TutorialPopupTest, TheHelpTutorialOnAnotherLevelStartsNothing) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.textTables = true; }));
    h.Run("wait 0.1\nstart 1 2\nwait 3");
    ASSERT_TRUE(OpenPopups(h).empty());
    h.scene->gameScreen->ClearMessage();
    h.session().OpenPopup("Tutorial");
    h.Run("click close\nwait 0.1");
    EXPECT_EQ(StartOf(h).title, false);
    EXPECT_EQ(StartOf(h).messageTimer, false);
    EXPECT_FALSE(h.scene->letterBoard->locked());
}

// The back key closes the top popup without its "close" action; the first level must
// start all the same, with its board locked under the title band.
TEST(TutorialPopupTest, TheBackKeyOnTheFirstTutorialStillStartsTheLevel) {
    SceneHarness h(SceneHarness::With([](auto& o) { o.textTables = true; }));
    h.Run("wait 0.1\nclick Continue\nwait 1");
    ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Tutorial"});
    h.Run("key back\nwait 0.1");
    EXPECT_TRUE(OpenPopups(h).empty());
    EXPECT_TRUE(StartOf(h).title);
    EXPECT_TRUE(h.scene->letterBoard->locked());
    h.Run(std::string("wait 3\n") + FirstWordDrag + "\nwait 0.5");
    EXPECT_TRUE(h.session().ActiveBoardState()->foundWords.at(0));
}

TEST(TutorialPopupTest, AFirstStartInEitherLanguageIsTaughtBeforeTheFirstDrag) {
    struct Case {
        std::string lang;
        // The first level's name, which its title band shows.
        std::string title;
    };
    for (const Case& c : {Case{"tr", "İlk Adım"}, Case{"en", "Cat Nap"}}) {
        SCOPED_TRACE(c.lang);
        SceneHarness h(SceneHarness::With([](auto& o) {
            o.existingPlayer = false;
            o.textTables = true;
        }));
        h.Run("wait 0.1\nclick " + c.lang + "\nclick Confirm\nwait 1\nclick Continue");
        // While the game screen slides in, and then under the tutorial, a drag does nothing.
        ASSERT_TRUE(OpenPopups(h).empty());
        EXPECT_TRUE(h.scene->letterBoard->locked());
        h.Run(FirstWordDrag);
        EXPECT_FALSE(h.session().ActiveBoardState()->foundWords.at(0));
        h.Run("wait 1");
        ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Tutorial"});
        EXPECT_TRUE(h.scene->letterBoard->locked());
        h.Run(FirstWordDrag);
        EXPECT_FALSE(h.session().ActiveBoardState()->foundWords.at(0));
        const ui::Text* title =
            Tutorial(h).gameObject().FindChild("Title")->GetComponentInChildren<ui::Text>();
        EXPECT_EQ(title->text(), Language::getText("tutorialTitle"));

        h.Run("click close\nwait 0.2");
        EXPECT_TRUE(StartOf(h).title);
        EXPECT_EQ(h.scene->gameScreen->categoryText->text(), c.title);
        EXPECT_TRUE(h.scene->letterBoard->locked());
        h.Run("wait 3");
        EXPECT_TRUE(StartOf(h).hand);
        h.Run(std::string(FirstWordDrag) + "\nwait 0.5");
        EXPECT_TRUE(h.session().ActiveBoardState()->foundWords.at(0));
    }
}

// The game itself, started with --lang on a fresh data folder.
TEST(TutorialPopupTest, TheGameBinaryTeachesTheFirstLevelWithLang) {
    for (const std::string lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        TempFolder dir;
        WriteSceneLevels(dir / "assets");
        AddTextTables(dir / "assets");
        const auto during = dir / "during.json";
        const auto after = dir / "after.json";
        // --lang chooses the language, so the game opens on the main screen.
        WriteText(dir / "play.txt",
                  "wait 0.5\nclick Continue\nwait 1\ndrag-tiles 0 2 1\nwait 0.5\n"
                  "dump " +
                      during.string() + "\nclick close\nwait 4\n" +
                      "drag-tiles 0 2 1\nwait 0.5\ndump " + after.string() + "\n");
        const std::string cmd = "TILECROSS_ASSETS=" + (dir / "assets").string() + " " +
                                TILECROSS_BINARY + " --headless --lang " + lang + " --data-dir " +
                                (dir / "data").string() + " --script " +
                                (dir / "play.txt").string() + " 2>" + (dir / "stderr.txt").string();
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        auto read = [](const std::filesystem::path& file) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            return JsonNode::Parse(text.str());
        };
        const JsonNode first = read(during);
        EXPECT_EQ(first["language"].Value(), lang);
        ASSERT_EQ(first["popups"].Count(), 1u);
        EXPECT_EQ(first["popups"][0].Value(), "Tutorial");
        EXPECT_TRUE(first["letterBoard"]["locked"].AsBool());
        EXPECT_FALSE(first["activeBoard"]["foundWords"][0].AsBool());
        const JsonNode second = read(after);
        EXPECT_EQ(second["popups"].Count(), 0u);
        EXPECT_TRUE(second["activeBoard"]["foundWords"][0].AsBool());
    }
}

// A picture of each page in each language, in a real window; the PNGs are kept in the
// build folder's "screenshots".
TEST(TutorialPopupTest, WindowTutorialPagesInBothLanguages) {
    TILECROSS_NEED_DISPLAY();
    for (const std::string lang : {"tr", "en"}) {
        SCOPED_TRACE(lang);
        SceneHarness h(SceneHarness::With([&](auto& o) {
            o.window = true;
            o.lang = lang;
            o.textTables = true;
        }));
        TILECROSS_NEED_WINDOW(h.display);
        h.Run("wait 0.1\nclick Continue\nwait 1");
        ASSERT_EQ(OpenPopups(h), std::vector<std::string>{"Tutorial"});
        TutorialPopup& tutorial = Tutorial(h);
        const float scale = h.scene->canvas->scaleFactor();
        for (int page = 0; page < 5; ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            h.RunFrames(2);
            const render::Bitmap shot = h.display.Capture();
            ASSERT_EQ(shot.width(), 540);
            ASSERT_EQ(shot.height(), 960);
            SaveScreenshot(shot, "", "tutorial_" + lang + "_" + std::to_string(page + 1));
            // Design points (1080 x 1920, y down) to pixels of the shot.
            auto at = [&](float x, float y) {
                return shot.GetPixel(static_cast<int>(shot.width() / 2.0f + (x - 540) * scale),
                                     static_cast<int>(shot.height() / 2.0f + (y - 960) * scale));
            };
            // Outside the panel the screen is dimmed; the panel's face is light.
            const Color dim = at(40, 960);
            // Beside the page markers, under the text.
            const Color panel = at(200, 1320);
            EXPECT_LT(dim.r + dim.g + dim.b, 1.2f);
            EXPECT_GT(panel.r + panel.g + panel.b, 2.4f);
            // The picture's backdrop, the active page marker (orange) beside grey ones.
            const Color frame = at(170, 790);
            EXPECT_GT(frame.r, 0.9f);
            EXPECT_GT(frame.r, frame.b + 0.1f);
            const float marker = 540 + 64 * (static_cast<float>(page) - 2.0f);
            const Color active = at(marker, 1350);
            EXPECT_GT(active.r, active.b + 0.3f) << "active marker";
            // Dark ink of the page's text.
            int ink = 0;
            for (float x = 160; x < 920; x += 2) {
                for (float y = 1110; y < 1250; y += 2) {
                    const Color p = at(x, y);
                    ink += p.r < 0.4f && p.g < 0.35f ? 1 : 0;
                }
            }
            EXPECT_GT(ink, 50) << "page text";
            if (page < 4) {
                h.Run("click right");
            }
        }
        EXPECT_EQ(tutorial.head, 4);
    }
}
