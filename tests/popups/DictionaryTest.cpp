#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/scene/SceneKit.h"
#include "app/scene/ToastBuilder.h"
#include "board/DictionaryPanel.h"
#include "components/Toast.h"
#include "components/TweenStyle.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Share.h"
#include "platform/render/Bitmap.h"
#include "platform/text/Utf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "popups/DictionaryPopup.h"
#include "support/SceneHarness.h"
#include "support/ShotPixels.h"
#include "support/WindowTest.h"

namespace {

// Descriptions of some answers of the scene's levels; KEL and ORA have none. MASA's is
// long enough to be cut on the banner, and full of two-byte letters.
const char* const TrDictionary =
    "ARA\tİki şeyin arasındaki boşluk.\n"
    "MASA\tÜstünde yemek yenen, yazı yazılan düzlük; çalışma yeri.\n"
    "KAS\tVücudu hareket ettiren doku.\n"
    "SAL\tSuda yüzen tahta düzlük.\n";
const char* const EnDictionary =
    "DOG\tA friendly animal that barks, wags its tail and guards the home.\n"
    "LOG\tA thick piece of a tree trunk, cut for burning.\n";

// The 4 x 4 board's MASA, as a finger path.
constexpr const char* DragMasa = "drag-tiles 4 5 6 7";
// MASA's banner: its first 43 letters and "...".
constexpr const char* MasaBanner = "MASA : Üstünde yemek yenen, yazı yazılan dü...";

// The scene's levels with the shipped text tables and the descriptions above.
SceneHarness::Options WithDictionaries(std::string lang = "tr") {
    return SceneHarness::With([&](SceneHarness::Options& o) {
        o.lang = lang;
        o.assets = {{"Dictionary/tr.txt", TrDictionary}, {"Dictionary/en.txt", EnDictionary}};
        o.textTables = true;
    });
}

struct DictionaryTest : ::testing::Test {
    SceneHarness h{WithDictionaries()};

    // The 4 x 4 level in play, past its title.
    void StartBoard() { h.Run("wait 0.1\nstart 1 2\nwait 3"); }
    DictionaryPopup* Popup() const {
        const auto& open = h.session().activePopups();
        return open.empty() ? nullptr : open.back()->GetComponent<DictionaryPopup>();
    }
    static bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    static bool Shown(const Ref<ui::Text>& t) { return t && t->gameObject().activeInHierarchy(); }
    DictionaryPanel& Panel() const {
        return *h.scene->gameScreen->gameObject()
                    .FindChild("DictionaryPanel")
                    ->GetComponent<DictionaryPanel>();
    }
    const ui::CanvasGroup& Banner() const { return *Panel().group; }

    // What the open dictionary shows: the word, the counter and the paging buttons.
    struct Page {
        std::string word;
        std::string counter;
        bool left;
        bool right;
        bool operator==(const Page&) const = default;
    };
    Page Showing() const {
        const DictionaryPopup& p = *Popup();
        return {p.word->text(), p.title->text(), Shown(p.left), Shown(p.right)};
    }
};

void PrintTo(const DictionaryTest::Page& p, std::ostream* os) {
    *os << p.word << " " << p.counter << (p.left ? " <" : "") << (p.right ? " >" : "");
}

TEST_F(DictionaryTest, NoFoundWordWithADescriptionShowsTheNoWordsViewThenOneWordHasOnePage) {
    StartBoard();
    h.Run("click Dictionary");
    ASSERT_NE(Popup(), nullptr);
    const DictionaryPopup& p = *Popup();
    EXPECT_TRUE(Shown(p.noWords));
    for (const Ref<SceneObject>* hidden : {&p.left, &p.right, &p.dBackground, &p.tBackground}) {
        EXPECT_FALSE(Shown(*hidden));
    }
    EXPECT_FALSE(Shown(p.title));
    EXPECT_FALSE(Shown(p.word));
    EXPECT_FALSE(Shown(p.description));
    EXPECT_EQ(h.sounds->Count("Click"), 1);  // the dictionary button
    h.Run("click close");
    EXPECT_FALSE(h.session().HasPopup());
    EXPECT_EQ(h.sounds->Count("Click"), 2);

    // A found word the dictionary does not know adds no page.
    h.Run("find KEL\nwait 1\nclick Dictionary");
    EXPECT_TRUE(Shown(Popup()->noWords));
    h.Run("click close\nfind KAS\nwait 1\nclick Dictionary");
    EXPECT_FALSE(Shown(Popup()->noWords));
    EXPECT_EQ(Showing(), (Page{"KAS", "1/1", false, false}));
    EXPECT_EQ(Popup()->description->text(), "Vücudu hareket ettiren doku.");
    EXPECT_TRUE(Shown(Popup()->dBackground));
    EXPECT_TRUE(Shown(Popup()->tBackground));
}

TEST_F(DictionaryTest, PagesGoInTheOrderFoundAndOpenOnTheLastOne) {
    // ARA and ORA were found on an earlier level (in a store of an earlier version).
    h.engine.settings().SetString(GameManager::FoundWordsLegacyKey, ",ARA,ORA,");
    StartBoard();
    h.Run("find SAL\nwait 1\nfind KEL\nwait 1\nfind MASA\nwait 1");
    EXPECT_EQ(h.engine.settings().GetString(GameManager::FoundWordsKey("tr")),
              ",ARA,ORA,SAL,KEL,MASA,");

    h.Run("click Dictionary");
    EXPECT_EQ(Popup()->words, (std::vector<std::string>{"ARA", "SAL", "MASA"}));
    EXPECT_EQ(Showing(), (Page{"MASA", "3/3", true, false}));
    EXPECT_EQ(Popup()->description->text(),
              "Üstünde yemek yenen, yazı yazılan düzlük; çalışma yeri.");
    h.Run("click left");
    EXPECT_EQ(Showing(), (Page{"SAL", "2/3", true, true}));
    h.Run("click left");
    EXPECT_EQ(Showing(), (Page{"ARA", "1/3", false, true}));
    EXPECT_EQ(Popup()->description->text(), "İki şeyin arasındaki boşluk.");
    h.Run("click right");
    EXPECT_EQ(Showing(), (Page{"SAL", "2/3", true, true}));
    EXPECT_EQ(h.sounds->Count("Click"), 4);

    // Opened again, it starts over at the newest word.
    h.Run("click close\nclick Dictionary");
    EXPECT_EQ(Showing(), (Page{"MASA", "3/3", true, false}));
}

TEST_F(DictionaryTest, AFoundWordShowsItsBannerCutByLettersAndATapOpensItsPage) {
    h.engine.settings().SetString("FoundWords", ",SAL,");
    StartBoard();
    EXPECT_FLOAT_EQ(Banner().alpha(), 0);
    EXPECT_FALSE(Banner().interactable());

    h.Run(DragMasa);
    h.Run("wait 1");
    const std::string shown = Panel().text->text();
    EXPECT_EQ(shown, MasaBanner);
    EXPECT_EQ(Utf::ToUtf16(shown).size(), 46u);  // whole letters: it decodes
    EXPECT_FLOAT_EQ(Banner().alpha(), 1);
    EXPECT_TRUE(Banner().interactable());

    h.Run("click DictionaryPanel");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Showing(), (Page{"MASA", "2/2", true, false}));
    h.Run("click left");
    EXPECT_EQ(Showing(), (Page{"SAL", "1/2", false, true}));
    // The banner went as the dictionary opened.
    EXPECT_FLOAT_EQ(Banner().alpha(), 0);
    EXPECT_FALSE(Banner().interactable());
}

TEST_F(DictionaryTest, TheBannerStaysThreeSecondsFadesForHalfASecondAndOnlyForKnownWords) {
    StartBoard();
    h.Run("drag-tiles 0 1 2");  // KEL: no description, no banner
    h.Run("wait 0.5");
    EXPECT_FLOAT_EQ(Banner().alpha(), 0);
    EXPECT_FALSE(Banner().interactable());

    h.Run(DragMasa);
    h.Seconds(2.9f);
    EXPECT_FLOAT_EQ(Banner().alpha(), 1);
    h.Seconds(0.35f);  // 0.25 s left: half faded
    EXPECT_GT(Banner().alpha(), 0.3f);
    EXPECT_LT(Banner().alpha(), 0.7f);
    EXPECT_TRUE(Banner().interactable());
    h.Seconds(0.3f);
    EXPECT_FLOAT_EQ(Banner().alpha(), 0);
    EXPECT_FALSE(Banner().interactable());
    EXPECT_FLOAT_EQ(Panel().timer, -1);
    EXPECT_THROW(h.Run("click DictionaryPanel"), ScriptError);

    // A word found while a banner shows takes its place for a full time.
    h.Run("drag-tiles 6 5 10\nwait 2");  // SAL
    h.Run("drag-tiles 0 5 6\nwait 2");   // KAS
    EXPECT_EQ(Panel().text->text(), "KAS : Vücudu hareket ettiren doku.");
    EXPECT_FLOAT_EQ(Banner().alpha(), 1);
}

// The banner's cut, letter by letter: Turkish letters take two bytes each.
TEST(DictionaryPanelText, CutsAfterFortyFiveLettersNotBytes) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += s;
        }
        return out;
    };
    struct Case {
        std::string word;
        std::string description;
        std::string shown;
    };
    const std::vector<Case> cases{
        // 45 letters in 87 bytes: shown whole.
        {"ŞİŞ", repeat("ğ", 39), "ŞİŞ : " + repeat("ğ", 39)},
        // 46 letters: 43 and "...".
        {"ŞİŞ", repeat("ğ", 40), "ŞİŞ : " + repeat("ğ", 37) + "..."},
        {"ABC", repeat("x", 60), "ABC : " + repeat("x", 37) + "..."},
        // A letter beyond the basic plane across the cut goes whole or not at all.
        {"A", repeat("b", 38) + "\U0001F600cc", "A : " + repeat("b", 38) + "..."},
        {"", "", " : "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DictionaryPanel::BannerText(c.word, c.description), c.shown) << c.description;
    }
    EXPECT_THROW(DictionaryPanel::BannerText("KAS", "bozuk \xC4"), std::invalid_argument);
}
bool IsCream(Color c) {
    return c.r > 0.93f && c.g > 0.9f && c.b > 0.82f;
}
bool IsBlue(Color c) {
    return c.b > c.r + 0.3f;
}
bool IsOrange(Color c) {
    return c.r > 0.85f && c.g > 0.35f && c.g < 0.75f && c.b < 0.35f;
}
bool IsInk(Color c) {
    return c.r < 0.4f && c.g < 0.3f && c.b < 0.25f;
}
bool IsDark(Color c) {
    return c.r < 0.35f && c.g < 0.35f && c.b < 0.4f;
}

// The toast's plate, dark across its width, ends 60 units beyond the text's sides (the
// plate follows the text's width as drawn).
void ExpectToastPlate(const render::Bitmap& shot) {
    const Toast& toast = *Toast::instance();
    const float width = toast.backgroundTransform->sizeDelta().x;
    const ui::Text& label = *toast.messageTransform->gameObject().GetComponent<ui::Text>();
    EXPECT_FLOAT_EQ(width, label.fittedWidth() + Toast::PlateMargin);
    const float y = scene::DesignHeight - scene::ToastShownY - scene::ToastHeight / 2;
    for (float side : {-1.0f, 1.0f}) {
        EXPECT_TRUE(IsDark(At(shot, 540 + side * (width / 2 - 24), y))) << "plate, side " << side;
        EXPECT_FALSE(IsDark(At(shot, 540 + side * (width / 2 + 16), y))) << "past the plate";
        EXPECT_TRUE(IsDark(At(shot, 540 + side * (label.fittedWidth() / 2 + 14), y)))
            << "the margin beside the text";
    }
    EXPECT_GT(Count(shot, {540, y}, {label.fittedWidth(), 50},
                    [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }),
              20)
        << "white letters";
}

// Runs in a real window; CI runs it under Xvfb with TILECROSS_REQUIRE_WINDOW=1, elsewhere it
// is skipped when no window can be opened. The shots are kept under the build folder.
TEST(DictionaryWindow, WindowScreenshotsOfTheDictionaryTheBannerAndTheToast) {
    TILECROSS_NEED_DISPLAY();
    struct Case {
        std::string lang;
        std::string level;
        std::string foundBefore;
        std::string drag;
    };
    for (const Case& c :
         {Case{"tr", "1 2", ",SAL,", DragMasa}, Case{"en", "1 1", ",LOG,", "drag-tiles 0 1 2"}}) {
        SCOPED_TRACE(c.lang);
        SceneHarness::Options options = WithDictionaries(c.lang);
        options.window = true;
        // Without referrals, the top bar's share opens the share sheet and its toast.
        options.servicesJson = "{\"referral\": {\"sessionError\": \"offline\"}}";
        SceneHarness h(options);
        TILECROSS_NEED_WINDOW(h.display);
        Share::SetClipboard(nullptr);
        auto shoot = [&](const std::string& name) {
            render::Bitmap shot = h.display.Capture();
            EXPECT_EQ(shot.width(), 540);
            EXPECT_EQ(shot.height(), 960);
            SaveScreenshot(shot, "dictionary", name + "_" + c.lang);
            return shot;
        };

        // The top bar's share on the main screen.
        h.Run("wait 0.5\nclick Share\nwait 0.5");
        ExpectToastPlate(shoot("toast_main"));
        h.Run("wait 3.6\nstart " + c.level + "\nwait 3\nclick Dictionary\nwait 0.5");

        render::Bitmap shot = shoot("dictionary_empty");
        EXPECT_TRUE(IsCream(At(shot, 150, 960))) << "the panel";
        EXPECT_FALSE(IsCream(At(shot, 40, 960))) << "the game dimmed around it";
        EXPECT_TRUE(IsBlue(At(shot, 480, 860))) << "the no-words badge";
        EXPECT_GT(Count(shot, {540, 1130}, {700, 220}, IsInk), 40) << "the no-words note";
        EXPECT_GT(Count(shot, {540, 550}, {600, 90}, IsOrange), 40) << "the heading";
        EXPECT_TRUE(IsCream(At(shot, 450, 660))) << "no counter";
        EXPECT_TRUE(IsCream(At(shot, 270, 1335))) << "no paging";

        h.engine.settings().SetString("FoundWords", c.foundBefore);
        h.Run("click close\n" + c.drag + "\nwait 1");
        shot = shoot("banner");
        EXPECT_TRUE(IsBlue(At(shot, 64, 1712))) << "the banner's badge";
        EXPECT_GT(Count(shot, {570, 1712}, {820, 70}, IsInk), 60) << "the banner's text";
        EXPECT_TRUE(IsCream(At(shot, 700, 1674))) << "the banner's plate";

        h.Run("click DictionaryPanel\nwait 0.5");
        shot = shoot("dictionary_words");
        const Color counter = At(shot, 450, 660);
        EXPECT_TRUE(counter.r > 0.9f && counter.g > 0.75f && counter.g < 0.9f && counter.b < 0.75f)
            << "the counter's plate";
        EXPECT_GT(Count(shot, {540, 660}, {120, 50}, IsInk), 10) << "the counter";
        EXPECT_GT(Count(shot, {540, 780}, {700, 110}, IsOrange), 100) << "the word";
        EXPECT_GT(Count(shot, {540, 1030}, {680, 240}, IsInk), 100) << "the description";
        EXPECT_TRUE(IsOrange(At(shot, 540 - 190 - 70, 1325))) << "the left button";
        EXPECT_TRUE(IsCream(At(shot, 540 + 190 + 70, 1325))) << "no right button";

        h.Run("click close\nclick Share\nwait 0.5");
        ExpectToastPlate(shoot("toast_game"));
    }
}

}  // namespace
