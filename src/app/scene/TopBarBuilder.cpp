/*
 * Assembles the top strip of the screen and wires it to one TopBarController. The controller is
 * added first, because every button's click handler is bound to a Ref to it. Each part made after
 * that is stored in a field of the controller, so the controller is complete only when the
 * function returns.
 */
#include "app/scene/TopBarBuilder.h"

#include "app/scene/GoldIconBuilder.h"
#include "app/scene/SceneKit.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/TopBarController.h"

namespace scene {

TopBarController& BuildTopBar(Engine& engine, Transform& parent, Transform* hint) {
    SceneObject& barObject = *engine.CreateObject("TopBar", &parent, true).get();
    RectTransform& barRect = *barObject.rectTransform();
    // The anchors span the parent's top edge, so a width delta of 0 means exactly the parent's
    // width. With the pivot at the top, the 170 of height hangs down from that edge.
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetAnchoredPosition({0, 0});
    barRect.SetSizeDelta({0, 170});
    auto& barGroup = barObject.AddComponent<ui::CanvasGroup>();
    auto& bar = barObject.AddComponent<TopBarController>();
    const Ref<TopBarController> barRef(bar);
    ui::Image& notch = AddImage(Stretched(engine, "Notch", barObject.transform()), "",
                                Color{TopBarController::NotchGrey, TopBarController::NotchGrey,
                                      TopBarController::NotchGrey, 1});
    // Bar positions are measured in a 1080 x 170 strip.
    auto barAt = [](float x) { return Vector2{x, DesignHeight / 2}; };
    Transform& barT = barObject.transform();
    // The icon buttons stand a little high, their caption under them inside the strip.
    constexpr Vector2 BarButton{110, 110};
    // Makes one round button with its caption and returns the button's object, which the
    // controller keeps. Design y grows downwards, so the minus 16 raises the button above the
    // strip's middle.
    auto icon = [&](const std::string& name, float x, const char* glyph,
                    void (TopBarController::*handler)(), const char* key) -> SceneObject& {
        ui::Button& button = AddButton(engine, barT, name, {x, DesignHeight / 2 - 16}, BarButton,
                                       "button_round", glyph, Call(barRef, handler));
        AddIconCaption(engine, button, key, 64, {144, 30}, 26);
        return button.gameObject();
    };
    // Buttons given the same x cover each other: Category, Back and Pause at 90, Settings and
    // Weekly at 240. At most one of each group can be shown at a time. The title, 390 wide around
    // 515, runs from 320 to 710 and so also covers the places of Share and Language.
    bar.categoryButton =
        &icon("Category", 90, "\u2261", &TopBarController::OnCategoryClicked, "topBarCategories");
    bar.backButton = &icon("Back", 90, "\u2190", &TopBarController::OnBackClicked, "topBarBack");
    bar.pauseButton = &icon("Pause", 90, "II", &TopBarController::OnPauseClicked, "topBarPause");
    bar.settingsButton =
        &icon("Settings", 240, "\u2699", &TopBarController::OnSettingsClicked, "topBarSettings");
    bar.weeklyButton =
        &icon("Weekly", 240, "\u2605", &TopBarController::OnWeeklyClicked, "topBarWeeklyShort");
    bar.shareButton =
        &icon("Share", 390, "\u2197", &TopBarController::OnShareClicked, "topBarShare");
    bar.languageButton =
        &icon("Language", 540, "Aa", &TopBarController::OnLanguageClicked, "topBarLanguage");
    // Clear of the gold's coin by a gap its own.
    SceneObject& titleObject = Node(engine, "Title", barT, barAt(515), {390, 120});
    auto& title = titleObject.AddComponent<ui::Text>();
    title.SetFontSize(64);
    // Long category names with a two-digit level ("Kuyruklu Yıldız 25") keep clear of the gold.
    title.SetBestFit(true, 36);
    title.SetColor(Ink);
    bar.text = &title;
    ui::Button& goldButton =
        AddButton(engine, barT, "Gold", barAt(900), {280, 110}, "button_orange", "",
                  Call(barRef, &TopBarController::OnGoldClicked));
    // A child at {540, 960} sits at its button's centre, so the coin stands 100 left of it and the
    // label 40 right. The coin reaches to 55 left of centre and the label starts 50 left, which
    // leaves a gap of 5; widening either makes them overlap.
    SceneObject& coin =
        Node(engine, "GoldCoin", goldButton.transform(), {540 - 100, 960}, {90, 90});
    AddImage(coin, "coin");
    SceneObject& goldLabel =
        Node(engine, "GoldText", goldButton.transform(), {540 + 40, 960}, {180, 100});
    auto& goldText = goldLabel.AddComponent<ui::Text>();
    goldText.SetFontSize(64);
    goldText.SetColor(Color::White());
    bar.goldText = &goldText;
    bar.gold = &coin.transform();
    bar.hint = hint;
    bar.goldIcon = BuildGoldIconPrefab();
    bar.group = &barGroup;
    bar.notchImage = &notch;
    return bar;
}

}  // namespace scene
