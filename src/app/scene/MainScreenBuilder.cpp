/*
 * Assembles the main screen, inactive, from the category title at the top down to the mascot and
 * the two corner buttons. Presses on play, weekly and gift go to the screen component through one
 * shared Ref. Parts whose text or visibility can change are stored in that component's fields as
 * they are made, with the category and level texts left empty until then. The weekly button is
 * handed to the caller instead.
 */
#include "app/scene/MainScreenBuilder.h"

#include "app/scene/ProgressRingBuilder.h"
#include "app/scene/SceneKit.h"
#include "localization/LanguageController.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "screens/Character.h"
#include "screens/ProgressRing.h"
#include "screens/UIScreenController.h"
#include "screens/UIScreenMain.h"

namespace scene {

namespace {

// The caption under a round button of the screen's lower corners: two lines where one is
// too long, so that both corners' captions keep one size.
void AddSideCaption(Engine& engine, ui::Button& button, const std::string& key) {
    // The box is 110 high and centred 145 below the button's middle, so its top edge lies at 90,
    // exactly the lower edge of a 180-unit button. A different button size needs a different
    // offset.
    SceneObject& below = Node(engine, "Label", button.transform(), {540, 960 + 145}, {280, 110});
    ui::Text& text = AddLocalizedLabel(engine, below, "Text", key, 42, Ink);
    text.SetWrap(true);
    text.SetAlignment(ui::TextAnchor::UpperCenter);
    text.SetBestFit(true, 34);
}

}  // namespace

MainScreenParts BuildMainScreen(Engine& engine, Transform& parent) {
    SceneObject& object = Stretched(engine, "MainScreen", parent, false);
    Transform& t = object.transform();
    auto& screen = object.AddComponent<UIScreenMain>();
    screen.id = UIScreenController::MainScreenId;
    const Ref<UIScreenMain> self(screen);

    SceneObject& category = Node(engine, "CategoryTitle", t, {540, 330}, {960, 140});
    screen.categoryTitle = &AddLabel(engine, category, "Text", "", 96, Accent);
    screen.categoryTitle->SetBestFit(true, 40);

    screen.progressRing = &BuildProgressRing(engine, t, {540, 770}, 560, true);

    // The button's own caption is empty because two labels are placed on it below.
    ui::Button& play = AddButton(engine, t, "Continue", {540, 1250}, {660, 240}, "button_green", "",
                                 Call(self, &UIScreenMain::OnContinueButtonClicked));
    // The upper box reaches from 95 above the button's middle to 15 below it, and the level's box
    // from 20 to 90 below, so the two lines keep 5 units apart inside the 240-high button.
    SceneObject& upper = Node(engine, "Caption", play.transform(), {540, 960 - 40}, {600, 110});
    ui::Text& caption = AddLocalizedLabel(engine, upper, "Text", "continue", 88, Color::White());
    caption.SetBestFit(true, 36);
    // The screen keeps the caption's LanguageController rather than its text, so this has to stay
    // a localized label.
    screen.continueBtnTopText = caption.gameObject().GetComponent<LanguageController>();
    SceneObject& lower = Node(engine, "Level", play.transform(), {540, 960 + 55}, {600, 70});
    screen.levelTitle = &AddLabel(engine, lower, "Text", "", 52, Color::Hex(0xe8fbe9));
    screen.levelTitle->SetBestFit(true, 28);
    screen.playButton = &play.gameObject();

    // Shares the play button's centre and height and starts inactive. The screen holds both
    // objects, so one can be shown in place of the other.
    SceneObject& soon = Node(engine, "ComingSoon", t, {540, 1250}, {760, 240}, false);
    AddImage(soon, "panel");
    ui::Text& soonText = AddLocalizedLabel(engine, soon, "Text", "comingSoon", 64, Ink);
    // The insets leave 680 by 200 units of the panel for the wrapped text.
    soonText.rectTransform().SetOffsetMin({40, 20});
    soonText.rectTransform().SetOffsetMax({-40, -20});
    soonText.SetWrap(true);
    screen.comingSoon = &soon;

    // Below the play button with room for the crest of its tallest look.
    SceneObject& figure = Node(engine, "Mascot", t, {540, 1610}, {280, 370});
    auto& skeleton = figure.AddComponent<ui::Skeleton>();
    // Drawn only once Set has chosen the category's figure (and read its mascot file).
    skeleton.SetEnabled(false);
    // The character works on the skeleton beside it, which stays disabled until a figure is
    // chosen.
    auto& character = figure.AddComponent<Character>();
    character.skeleton = &skeleton;
    screen.character = &character;

    constexpr Vector2 SideButton{180, 180};
    // The corner buttons sit 350 to either side of the screen's middle. Their captions, 280 wide,
    // end at 330 and begin again at 750, clear of the mascot's box from 400 to 680.
    ui::Button& weekly = AddButton(engine, t, "Weekly", {190, 1560}, SideButton, "button_round",
                                   "\u2605", Call(self, &UIScreenMain::OnWeeklyClicked));
    // Centred 62 right of and above the button's middle, the 64-unit badge reaches 4 units past
    // the button's box at the upper right corner. It starts inactive.
    SceneObject& badge =
        Node(engine, "Notification", weekly.transform(), {540 + 62, 960 - 62}, {64, 64}, false);
    AddImage(badge, "disc", Color::Hex(0xe04f4f));
    AddLabel(engine, badge, "Mark", "!", 46, Color::White());
    AddSideCaption(engine, weekly, "mainWeekly");

    ui::Button& gift = AddButton(engine, t, "Gift", {890, 1560}, SideButton, "button_round",
                                 "\u2726", Call(self, &UIScreenMain::OnGiftClicked));
    AddSideCaption(engine, gift, "mainGift");
    screen.giftButton = &gift.gameObject();
    // The weekly button's object is returned because no field of the screen is given it here,
    // unlike the gift button.
    return {&screen, &weekly.gameObject()};
}

}  // namespace scene
