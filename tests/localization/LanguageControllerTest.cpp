/*
 * Drives LanguageController on text and image objects, and LanguageButton on a small screen, then
 * reads the results back from the components they change. The fixture supplies a Turkish and an
 * English table before each test, so Language::SetLanguage moves between known texts. Where
 * controller fields must be in place before it first runs, the object is created inactive, filled
 * in and then activated. The button tests build on the same fixture and advance scene time so that
 * the arrow can move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalizationScene.h"
#include "components/Tween.h"
#include "localization/Language.h"
#include "localization/LanguageButton.h"
#include "localization/LanguageController.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The flag entry reads the same in both tables, so a picture that changes with the language does
// so because of the code, not the text.
struct LanguageControllerTest : ::testing::Test {
    LocalizationScene scene;
    void SetUp() override {
        scene.Table("tr",
                    "<texts><title>Ayarlar</title><gold>[1] altın</gold><flag>flag</flag></texts>");
        scene.Table("en",
                    "<texts><title>Settings</title><gold>[1] gold</gold><flag>flag</flag></texts>");
    }

    SceneObject& Object(const std::string& name, bool active = true) {
        return *scene.engine.CreateObject(name, nullptr, true, active);
    }
    // Starts the text as "as built", which is in neither table, so a table text seen later must
    // have come from the controller. ChangeTag looks the key up at once, which is why the tables
    // have to exist before this is called.
    LanguageController& Label(SceneObject& obj, const std::string& key) {
        obj.AddComponent<ui::Text>().SetText("as built");
        auto& controller = obj.AddComponent<LanguageController>();
        controller.ChangeTag(key, false);
        return controller;
    }
};

TEST_F(LanguageControllerTest, ALabelFollowsTheLanguageWhileActiveAndCatchesUpWhenEnabled) {
    SceneObject& shown = Object("Shown");
    Label(shown, "title");
    SceneObject& hidden = Object("Hidden");
    Label(hidden, "title");
    // Deactivated after its first lookup, so the stale text expected below is "Ayarlar" and not
    // "as built".
    hidden.SetActive(false);
    const auto text = [](SceneObject& obj) { return obj.GetComponent<ui::Text>()->text(); };
    EXPECT_EQ(text(shown), "Ayarlar");

    Language::SetLanguage("en");
    EXPECT_EQ(text(shown), "Settings");
    EXPECT_EQ(text(hidden), "Ayarlar") << "an inactive label is left for later";
    hidden.SetActive(true);
    EXPECT_EQ(text(hidden), "Settings");

    Language::SetLanguage("de");  // ignored: nothing refreshes
    // A marker that makes a refresh visible: if "xx" were accepted, the controller would overwrite
    // it.
    shown.GetComponent<ui::Text>()->SetText("touched");
    Language::SetLanguage("xx");
    EXPECT_EQ(text(shown), "touched");
    Language::SetLanguage("en");  // the same code refreshes
    EXPECT_EQ(text(shown), "Settings");
}

TEST_F(LanguageControllerTest, ValuesAndLiteralTextsAreFilledIn) {
    SceneObject& obj = Object("Gold");
    LanguageController& controller = Label(obj, "gold");
    ui::Text& label = *obj.GetComponent<ui::Text>();
    EXPECT_EQ(label.text(), "[1] altın");
    // New values show at once, without a language change or a frame in between.
    controller.ChangeValues({"25"});
    EXPECT_EQ(label.text(), "25 altın");
    controller.Change("[1] / [2]", {"3", "8"}, true);  // shown as it is, never looked up
    EXPECT_EQ(label.text(), "3 / 8");
    // The false argument returns the controller from literal text to table lookup.
    controller.ChangeTag("title", false);
    EXPECT_EQ(label.text(), "Ayarlar") << "the values stay; the title has no placeholder";
}

TEST_F(LanguageControllerTest, AnInactivatedControllerKeepsWhatItShows) {
    SceneObject& obj = Object("Fixed", false);
    obj.AddComponent<ui::Text>().SetText("Tilecross");
    auto& controller = obj.AddComponent<LanguageController>();
    // This flag is separate from the object's active state. It is cleared before activation, since
    // activating the object would otherwise show the title. Activation, a language change, a new
    // tag and a direct SetLanguage are then tried in turn.
    controller.activate = false;
    controller.languageTag = "title";
    obj.SetActive(true);
    Language::SetLanguage("en");
    controller.ChangeTag("gold", false);
    controller.SetLanguage();
    EXPECT_EQ(obj.GetComponent<ui::Text>()->text(), "Tilecross");
}

TEST_F(LanguageControllerTest, AnImageTakesTheVariantOfTheLanguage) {
    SceneObject& obj = Object("Flag", false);
    ui::Image& image = obj.AddComponent<ui::Image>();
    image.SetSprite(ui::Sprite("flag_plain"));
    auto& controller = obj.AddComponent<LanguageController>();
    controller.languageTag = "flag";
    // English is listed first while Turkish is selected, so the match has to be made by name and
    // not by position.
    controller.sprites = {ui::Sprite("flag_en"), ui::Sprite("flag_tr")};
    obj.SetActive(true);
    EXPECT_EQ(image.sprite().name(), "flag_tr");
    Language::SetLanguage("en");
    EXPECT_EQ(image.sprite().name(), "flag_en");

    controller.sprites = {ui::Sprite("flag_tr")};  // no English variant: the picture stays
    // Put back to a neutral picture so that a leftover flag_en cannot pass for the result. It also
    // shows that flag_tr is not used as a substitute.
    image.SetSprite(ui::Sprite("flag_plain"));
    controller.SetLanguage();
    EXPECT_EQ(image.sprite().name(), "flag_plain");
}

TEST_F(LanguageControllerTest, AnObjectWithTextAndImageOnlyGetsTheText) {
    SceneObject& obj = Object("Both", false);
    // The image is added before the text, so the text's priority does not come from being the
    // first component.
    ui::Image& image = obj.AddComponent<ui::Image>();
    image.SetSprite(ui::Sprite("button_orange"));
    ui::Text& label = obj.AddComponent<ui::Text>();
    auto& controller = obj.AddComponent<LanguageController>();
    controller.languageTag = "flag";
    // A variant for the current language is present, so the unchanged picture is due to the text
    // beside it and not to a missing sprite.
    controller.sprites = {ui::Sprite("flag_tr"), ui::Sprite("flag_en")};
    obj.SetActive(true);
    EXPECT_EQ(label.text(), "flag");
    EXPECT_EQ(image.sprite().name(), "button_orange");
}

// The language screen's two choices and their shared arrow.
struct LanguageButtonTest : LanguageControllerTest {
    // These stay null until Build has run, so a test calls Build before using them or ArrowY.
    RectTransform* arrow = nullptr;
    LanguageButton* turkish = nullptr;
    LanguageButton* english = nullptr;
    LanguageController* title = nullptr;

    // The arrow is created before the buttons because Button copies the pointer into each one; in
    // the other order they would receive null.
    void Build() {
        SceneObject& screen = Object("LanguageScreen");
        SceneObject& arrowObject = *scene.engine.CreateObject("Arrow", &screen.transform(), true);
        arrow = arrowObject.rectTransform();
        // Height 0 belongs to neither button (200 and -100), so reaching one of them proves that
        // the arrow moved.
        arrow->SetAnchoredPosition({-300, 0});
        turkish = &Button(screen, "tr", 200);
        english = &Button(screen, "en", -100);
        SceneObject& label = *scene.engine.CreateObject("Title", &screen.transform(), true);
        label.AddComponent<ui::Text>();
        title = &label.AddComponent<LanguageController>();
        title->ChangeTag("title", false);
    }
    LanguageButton& Button(SceneObject& screen, const std::string& tag, float y) {
        SceneObject& obj = *scene.engine.CreateObject(tag, &screen.transform(), true);
        obj.rectTransform()->SetAnchoredPosition({0, y});
        auto& button = obj.AddComponent<LanguageButton>();
        // The tag is the language code the button stands for, and it doubles as the object's name.
        button.tag = tag;
        button.arrow = arrow;
        return button;
    }
    float ArrowY() const { return arrow->anchoredPosition().y; }
};

TEST_F(LanguageButtonTest, TheButtonOfTheCurrentLanguageIsSelectedAtStart) {
    Build();
    scene.Frame();
    EXPECT_TRUE(turkish->isSelected);
    EXPECT_FALSE(english->isSelected);
    // Slightly longer than the one-second slide, so the arrow has come to rest.
    scene.RunSeconds(1.1);
    EXPECT_FLOAT_EQ(ArrowY(), 200);
}

TEST_F(LanguageButtonTest, AClickSwitchesTheLanguageAndSlidesTheArrowOverOneSecond) {
    Build();
    // Lets the opening slide finish first, so that the click starts the arrow from exactly 200.
    scene.RunSeconds(1.1);
    english->OnClick();
    EXPECT_EQ(Language::GetLanguage(), "en");
    EXPECT_EQ(title->GetComponent<ui::Text>()->text(), "Settings");
    EXPECT_TRUE(english->isSelected);
    EXPECT_FALSE(turkish->isSelected);

    Tween* tween = Tween::GetTween(&arrow->gameObject(), TweenType::PositionY);
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->tweenStyle, TweenStyle::EaseIn);
    EXPECT_FLOAT_EQ(tween->duration, 1000);  // milliseconds
    scene.RunSeconds(0.5);
    EXPECT_GT(ArrowY(), -100);
    EXPECT_LT(ArrowY(), 200);
    // Halfway in time, a linear slide from 200 to -100 would be at (200 - 100) / 2 = 50. Ease-in
    // has covered less than half the distance, so the arrow is still above that.
    EXPECT_GT(ArrowY(), 50) << "ease-in: slow at first";
    scene.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(ArrowY(), -100);
    EXPECT_EQ(scene.settings().GetString("LANG"), "") << "the choice is stored on confirming";
}

}  // namespace
