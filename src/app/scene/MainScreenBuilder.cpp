#include "app/scene/MainScreenBuilder.h"

#include "app/PlainScreen.h"
#include "app/scene/SceneKit.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/UIScreenController.h"

namespace scene {

MainScreenParts BuildMainScreen(Engine& engine, Transform& parent, std::function<void()> onContinue,
                                std::function<void()> onWeekly) {
    SceneObject& object = Stretched(engine, "MainScreen", parent, false);
    auto& screen = object.AddComponent<PlainScreen>();
    screen.id = UIScreenController::MainScreenId;
    ui::Text& title = AddLabel(engine, object, "Title", "Tilecross", 150, Accent);
    title.rectTransform().SetSizeDelta({0, 0});
    title.gameObject().rectTransform()->SetAnchors({0, 0.62f}, {1, 0.82f});
    AddButton(engine, object.transform(), "Continue", {540, 1180}, {560, 200}, "button_green",
              "\u25B6", std::move(onContinue));
    ui::Button& weekly = AddButton(engine, object.transform(), "Weekly", {540, 1440}, {360, 150},
                                   "button_blue", "\u2605", std::move(onWeekly));
    SceneObject& badge =
        Node(engine, "Notification", weekly.transform(), {540 + 160, 960 - 60}, {60, 60}, false);
    AddImage(badge, "", Color::Hex(0xe04f4f));
    return {&screen, &weekly.gameObject()};
}

}  // namespace scene
