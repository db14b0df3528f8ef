#include "app/scene/TopBarBuilder.h"

#include "app/scene/GoldIconBuilder.h"
#include "app/scene/SceneKit.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/TopBarController.h"

namespace scene {

TopBarController& BuildTopBar(Engine& engine, Transform& parent, Transform* hint) {
    SceneObject& barObject = *engine.CreateObject("TopBar", &parent, true).get();
    RectTransform& barRect = *barObject.rectTransform();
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
    constexpr Vector2 BarButton{130, 130};
    bar.categoryButton = &AddButton(engine, barT, "Category", barAt(90), BarButton, "button_round",
                                    "\u2261", Call(barRef, &TopBarController::OnCategoryClicked))
                              .gameObject();
    bar.backButton = &AddButton(engine, barT, "Back", barAt(90), BarButton, "button_round",
                                "\u2190", Call(barRef, &TopBarController::OnBackClicked))
                          .gameObject();
    bar.pauseButton = &AddButton(engine, barT, "Pause", barAt(90), BarButton, "button_round", "II",
                                 Call(barRef, &TopBarController::OnPauseClicked))
                           .gameObject();
    bar.settingsButton = &AddButton(engine, barT, "Settings", barAt(240), BarButton, "button_round",
                                    "\u2699", Call(barRef, &TopBarController::OnSettingsClicked))
                              .gameObject();
    bar.weeklyButton = &AddButton(engine, barT, "Weekly", barAt(240), BarButton, "button_round",
                                  "\u2605", Call(barRef, &TopBarController::OnWeeklyClicked))
                            .gameObject();
    bar.shareButton = &AddButton(engine, barT, "Share", barAt(390), BarButton, "button_round",
                                 "\u2197", Call(barRef, &TopBarController::OnShareClicked))
                           .gameObject();
    bar.languageButton = &AddButton(engine, barT, "Language", barAt(540), BarButton, "button_round",
                                    "Aa", Call(barRef, &TopBarController::OnLanguageClicked))
                              .gameObject();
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
