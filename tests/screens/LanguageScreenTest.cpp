/*
 * Drives the language screen by scripted taps in a full scene and checks which effects come with a
 * press and which wait for Confirm. A press switches the shown texts at once; the stored code, the
 * save file and the loaded categories follow only on Confirm, and going back restores the language
 * in play. LanguageScene fixes the locale before its harness starts and offers lookups by child
 * name, on which ExpectShown and the tests build. The waits in the scripts let the arrow and the
 * screens finish their slides before positions are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "localization/LanguageButton.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/FileIO.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "screens/CategoryListItem.h"
#include "screens/UIScreenCategories.h"
#include "screens/UIScreenLanguage.h"
#include "screens/UIScreenMain.h"
#include "session/IAnalytics.h"
#include "support/SceneHarness.h"
#include "support/ScopedEnv.h"
#include "support/SessionFakes.h"

namespace {

// The game on a system whose locale is `locale`: a first start (no save file, nothing
// stored) unless `options` say otherwise.
struct LanguageScene {
    // LANGUAGE, LC_ALL and LC_MESSAGES get no value because they rank above LANG in the usual
    // locale lookup; a value from the machine running the tests could otherwise decide the
    // language.
    explicit LanguageScene(const char* locale,
                           SceneHarness::Options options = SceneHarness::With([](auto& o) {
                               o.lang.clear();
                               o.existingPlayer = false;
                               o.textTables = true;
                           }))
        : language("LANGUAGE", std::nullopt),
          all("LC_ALL", std::nullopt),
          messages("LC_MESSAGES", std::nullopt),
          lang("LANG", std::string(locale)),
          h(options) {
        // The fake goes in after the harness is built, so it records only what is sent from then
        // on, beginning with the frames the test runs. The scene object holds the component;
        // `analytics` is a plain pointer to it.
        SceneObject& object = *h.engine.CreateObject("Analytics").get();
        analytics = &object.AddComponent<FakeAnalytics>();
        h.session().analytics = analytics;
    }

    // Throws with the child's name rather than handing out null, so the other lookups can use the
    // result unchecked.
    SceneObject& Child(const std::string& name) const {
        SceneObject* object = h.scene->languageScreen->gameObject().FindChild(name);
        if (object == nullptr) {
            throw std::runtime_error("the language screen has no " + name);
        }
        return *object;
    }
    // Searches the child and what lies below it, so it serves a plain title and a button with a
    // nested label alike. The child must have a text, as the result is not checked.
    std::string Caption(const std::string& name) const {
        return Child(name).GetComponentInChildren<ui::Text>()->text();
    }
    // Works because each button's object is named by its language code.
    LanguageButton& Choice(const std::string& code) const {
        return *Child(code).GetComponent<LanguageButton>();
    }
    // The arrow stands by the button of `code`.
    bool ArrowAt(const std::string& code) const {
        // Compares the heights exactly, which holds only when the slide has ended; callers run a
        // wait of 1.2 seconds first.
        return Child("Arrow").rectTransform()->anchoredPosition().y ==
               Child(code).rectTransform()->anchoredPosition().y;
    }
    std::string Stored() const { return h.engine.settings().GetString("LANG"); }
    bool SaveFile(const std::string& code) const {
        return std::filesystem::exists(GameManager::SaveDataPath(h.dataDir(), code));
    }
    std::string Screen() const { return h.State()["screen"].Value(); }

    // Members are built in the order of declaration and destroyed in reverse, so the environment
    // is set before the harness starts the game and stays set until the harness is gone. Keep
    // these above `h`.
    ScopedEnv language, all, messages, lang;
    SceneHarness h;
    FakeAnalytics* analytics = nullptr;
};

// The titles of the categories screen's entries, top to bottom.
std::vector<std::string> CategoryTitles(const SceneHarness& h) {
    // Casting to a reference throws if the scene holds another kind of screen, so no null check is
    // needed.
    const auto& screen = dynamic_cast<const UIScreenCategories&>(*h.scene->categoriesScreen);
    const SceneObject& list = screen.categoriesListContainer->gameObject();
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < list.childCount(); ++i) {
        const SceneObject& entry = list.child(i);
        // Children without an item component, and entries that are switched off, are not on show
        // and are left out.
        if (const CategoryListItem* item = entry.GetComponent<CategoryListItem>();
            item != nullptr && entry.activeSelf()) {
            titles.push_back(item->title->text());
        }
    }
    return titles;
}

struct Texts {
    const char* code;
    const char* title;
    const char* confirm;
};
constexpr Texts English{"en", "Choose your language", "Confirm"};
constexpr Texts Turkish{"tr", "Dilini seç", "Onayla"};

// Uses only non-fatal checks, so one call reports every caption that is wrong.
void ExpectShown(const LanguageScene& s, const Texts& t) {
    EXPECT_EQ(Language::GetLanguage(), t.code);
    EXPECT_EQ(s.Caption("Title"), t.title);
    EXPECT_EQ(s.Caption("Confirm"), t.confirm);
    // Each language is named in itself, whichever is selected.
    EXPECT_EQ(s.Caption("tr"), "Türkçe");
    EXPECT_EQ(s.Caption("en"), "English");
}

TEST(LanguageScreenTest, AFirstStartOffersTheSystemsLanguage) {
    // German is neither of the two languages on offer, so the third locale checks the fallback to
    // English.
    for (const auto& [locale, texts] :
         {std::pair{"en_US.UTF-8", English}, std::pair{"tr_TR.UTF-8", Turkish},
          std::pair{"de_DE.UTF-8", English}}) {
        SCOPED_TRACE(locale);
        LanguageScene s(locale);
        s.h.RunFrames(1);
        EXPECT_EQ(s.Screen(), "language");
        EXPECT_EQ(s.h.scene->languageScreen->RectT().anchoredPosition().x, 0);
        EXPECT_EQ(s.h.scene->topBar->group->alpha(), 0);
        EXPECT_FALSE(s.h.scene->topBar->group->interactable()) << "the hidden bar takes taps";
        ExpectShown(s, texts);
        s.h.Run("wait 1.2");  // the arrow's slide to the selected language
        // `code` is a `const char*`; without the conversion, == would compare addresses instead of
        // text.
        const std::string other = std::string(texts.code) == "tr" ? "en" : "tr";
        EXPECT_TRUE(s.Choice(texts.code).isSelected);
        EXPECT_FALSE(s.Choice(other).isSelected);
        EXPECT_TRUE(s.ArrowAt(texts.code));
        // Offering a language is not choosing it: nothing is stored and no save file is made
        // before Confirm.
        EXPECT_EQ(s.Stored(), "");
        EXPECT_FALSE(s.SaveFile("tr") || s.SaveFile("en"));
    }
}

TEST(LanguageScreenTest, APressedLanguageShowsAtOnceAndStoresNothing) {
    LanguageScene s("en_US.UTF-8");
    s.h.Run("wait 1.2\nclick tr");
    // Checked with no wait after the tap: texts and selection change at once, while the arrow gets
    // its wait further down.
    ExpectShown(s, Turkish);
    EXPECT_TRUE(s.Choice("tr").isSelected);
    EXPECT_FALSE(s.Choice("en").isSelected);
    s.h.Run("wait 1.2");
    EXPECT_TRUE(s.ArrowAt("tr"));

    s.h.Run("click en\nwait 0.1\nkey back\nwait 1.2");  // the back key leaves the screen alone
    ExpectShown(s, English);
    EXPECT_TRUE(s.ArrowAt("en"));
    EXPECT_EQ(s.Screen(), "language");
    EXPECT_FALSE(s.h.engine.quitRequested());
    EXPECT_EQ(s.Stored(), "");
    EXPECT_FALSE(s.SaveFile("tr") || s.SaveFile("en"));
    // The press changes texts only; no categories are loaded before Confirm.
    EXPECT_TRUE(s.h.session().CategoryInfos().empty());
    EXPECT_EQ(s.analytics->attributes, std::vector<std::string>{"open:0"});  // the start's
}

TEST(LanguageScreenTest, ConfirmStoresTheLanguageLoadsItAndShowsMain) {
    struct Case {
        const char* pressed;
        const char* firstCategory;
    };
    for (const Case c : {Case{"tr", "Başlangıç"}, Case{"en", "Animals"}}) {
        SCOPED_TRACE(c.pressed);
        // The system's language is the other one: the pressed button decides.
        LanguageScene s(std::string(c.pressed) == "tr" ? "en_GB.UTF-8" : "tr_TR.UTF-8");
        s.h.Run(std::string("wait 0.5\nclick ") + c.pressed + "\nclick Confirm\nwait 1");
        EXPECT_EQ(s.Stored(), c.pressed);
        EXPECT_EQ(Language::GetLanguage(), c.pressed);
        // Confirm makes a save file for the chosen language alone, even though the system's
        // language was on offer first.
        EXPECT_TRUE(s.SaveFile(c.pressed));
        EXPECT_FALSE(s.SaveFile(std::string(c.pressed) == "tr" ? "en" : "tr"));
        EXPECT_EQ(s.h.session().CategoryInfos().at(0).name, c.firstCategory);
        EXPECT_EQ(s.Screen(), "main");
        EXPECT_EQ(s.h.scene->mainScreen->RectT().anchoredPosition().x, 0);
        // Any place but the centre will do, so the check does not depend on the side to which the
        // screen slides out.
        EXPECT_NE(s.h.scene->languageScreen->RectT().anchoredPosition().x, 0);
        EXPECT_EQ(s.h.scene->topBar->group->alpha(), 1);
        // The first entry is the start's, the second comes with the confirmed language.
        EXPECT_EQ(s.analytics->attributes, (std::vector<std::string>{"open:0", "open:0"}));
    }
}

TEST(LanguageScreenTest, SwitchingFromMainAndBackKeepsEachLanguagesProgress) {
    // Both players are in category 1, so golds and level index are what tell the two files apart.
    auto save = [](int golds, int level) {
        return "{\"currentGolds\":" + std::to_string(golds) +
               ",\"activeCategory\":1,\"activeLevelIndex\":" + std::to_string(level) +
               ",\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    };
    // The system is English, yet the game comes up in Turkish: a returning player's language
    // outranks the locale.
    LanguageScene s("en_US.UTF-8", SceneHarness::With([&](auto& o) {
                        o.saveText = save(250, 3);
                        o.textTables = true;
                    }));
    // The harness's save text serves Turkish. The English file must be there before the first
    // switch, so that confirming English loads 40 golds and level index 1 instead of beginning a
    // new player.
    WriteText(GameManager::SaveDataPath(s.h.dataDir(), "en"), save(40, 1));
    GameManager& session = s.h.session();
    s.h.Run("wait 0.5\nclick Category\nwait 0.6");
    ASSERT_EQ(s.Screen(), "categories");
    // Kept for the comparison in the loop, where Turkish has to bring back exactly this list.
    const std::vector<std::string> turkishCategories = CategoryTitles(s.h);
    ASSERT_EQ(turkishCategories.size(), 5u);
    s.h.Run("click Back\nwait 0.6");
    ASSERT_EQ(s.Screen(), "main");
    ASSERT_EQ(session.CurrentGolds(), 250);

    struct Step {
        const char* press;  // nullptr: confirm the language shown
        const char* language;
        int golds;
        int level;
        const char* title;
        const char* category;
    };
    // The order matters, since each step starts in the language the one before left behind:
    // Turkish to English takes the golds from 250 to 40, the next step brings 250 back, and the
    // last confirms Turkish unchanged.
    for (const Step& step : {Step{"en", "en", 40, 1, "Choose your language", "Animals"},
                             Step{"tr", "tr", 250, 3, "Dilini seç", "Başlangıç"},
                             Step{nullptr, "tr", 250, 3, "Dilini seç", "Başlangıç"}}) {
        SCOPED_TRACE(step.press != nullptr ? step.press : "the same");
        const std::string before = Language::GetLanguage();
        s.h.Run("click Language\nwait 1.2");
        ASSERT_EQ(s.Screen(), "language");
        EXPECT_EQ(s.h.scene->topBar->group->alpha(), 0);
        // The screen opens on the language in play.
        EXPECT_TRUE(s.Choice(before).isSelected);
        EXPECT_TRUE(s.ArrowAt(before));
        if (step.press != nullptr) {
            s.h.Run(std::string("click ") + step.press);
        }
        // Read before Confirm, so it checks the preview; in the step without a press it is the
        // title of the language in play.
        EXPECT_EQ(s.Caption("Title"), step.title);
        s.h.Run("click Confirm\nwait 1");
        EXPECT_EQ(s.Screen(), "main");
        EXPECT_EQ(s.Stored(), step.language);
        EXPECT_EQ(Language::GetLanguage(), step.language);
        EXPECT_EQ(session.CurrentGolds(), step.golds);
        EXPECT_EQ(session.ActiveLevelIndex(), step.level);
        EXPECT_EQ(s.h.scene->topBar->goldText->text(), std::to_string(step.golds));
        // The main screen shows the place of that language's player.
        const UIScreenMain& main = *s.h.scene->mainScreen;
        EXPECT_EQ(main.categoryTitle->text(), step.category);
        EXPECT_EQ(main.levelTitle->text(), session.ActiveLevel()->name);
        // The categories screen lists that language's categories.
        s.h.Run("click Category\nwait 0.6");
        EXPECT_EQ(CategoryTitles(s.h), std::string(step.language) == "en"
                                           ? std::vector<std::string>{"Animals"}
                                           : turkishCategories);
        s.h.Run("click Back\nwait 0.6");
        // The next step taps Language from the main screen, so a failure here has to end the test.
        ASSERT_EQ(s.Screen(), "main");
    }
    // Each language's file still holds its own progress.
    for (const auto& [code, golds] : {std::pair{"tr", 250}, std::pair{"en", 40}}) {
        // Reads the files themselves, not the session, to prove that switching wrote neither
        // player's golds into the other's file.
        const std::optional<std::string> text =
            FileIO::ReadAll(GameManager::SaveDataPath(s.h.dataDir(), code));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(JsonNode::Parse(*text)["currentGolds"].AsInt(), golds) << code;
    }
}

}  // namespace

// Reached from the settings, the screen has a way back without choosing: the back button or
// the back key, each keeping the language in play even after another one was pressed.
TEST(LanguageScreenTest, FromTheSettingsBackKeepsTheLanguageInPlay) {
    // Both ways out run the same checks, each in a fresh scene, so the second does not inherit the
    // first one's state.
    for (const char* back : {"click Back", "key back"}) {
        SCOPED_TRACE(back);
        LanguageScene s("en_US.UTF-8", SceneHarness::With([](auto& o) { o.textTables = true; }));
        s.h.Run("wait 0.5\nclick Settings\nwait 0.5\nclick change\nwait 1");
        ASSERT_EQ(s.Screen(), "language");
        EXPECT_TRUE(s.Child("Back").activeSelf());
        // English is only previewed here. The checks after going back show that the preview is
        // undone and was never stored.
        s.h.Run("click en");
        ExpectShown(s, English);
        s.h.Run(std::string(back) + "\nwait 1");
        EXPECT_EQ(s.Screen(), "main");
        EXPECT_EQ(Language::GetLanguage(), "tr");
        EXPECT_EQ(s.Stored(), "tr");
        EXPECT_TRUE(s.Choice("tr").isSelected);
        // The main screen's texts are Turkish again.
        EXPECT_EQ(s.h.scene->mainScreen->categoryTitle->text(), "Başlangıç");
        // The language screen is off the main view by now, but its own texts must have returned to
        // Turkish too, ready for the next opening.
        EXPECT_EQ(s.Caption("Title"), Turkish.title);
    }
}
