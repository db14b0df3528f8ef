/*
 * Builds the pause popup's template: a title, a close button, three wide buttons in a column and
 * two small ones side by side below. The PausePopup component is added before the buttons because
 * they are made with a reference to it.
 */
#include "app/scene/PausePopupBuilder.h"

#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "popups/PausePopup.h"

namespace scene {

Prefab BuildPausePopupPrefab() {
    return Prefab{
        "PausePopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            // The panel spans y 420 to 1500 of the design.
            PopupPanel(root, {820, 1080});
            auto& popup = root.AddComponent<PausePopup>();
            SceneObject& title = Node(engine, "Title", root.transform(), {540, 545}, {600, 130});
            AddLocalizedLabel(engine, title, "Text", "pauseTitle", 84, Ink).SetBestFit(true, 42);
            AddCloseButton(engine, root, popup);
            // The wide buttons are 150 high and their centres 180 apart, which leaves gaps of 30.
            constexpr Vector2 Wide{600, 150};
            AddActionButton(engine, root, popup, "continue", {540, 745}, Wide, "button_green",
                            "pauseResume");
            AddActionButton(engine, root, popup, "reset", {540, 925}, Wide, "button_orange",
                            "pauseRestart");
            AddActionButton(engine, root, popup, "exit", {540, 1105}, Wide, "button_blue",
                            "pauseMainMenu");
            // Placed 175 to either side of the middle, the small buttons span x 200 to 530 and 550
            // to 880: a gap of 20, and well inside the panel's 130 to 950.
            constexpr Vector2 Small{330, 120};
            AddActionButton(engine, root, popup, "share", {540 - 175, 1330}, Small, "button_orange",
                            "pauseShare");
            AddActionButton(engine, root, popup, "help", {540 + 175, 1330}, Small, "button_green",
                            "pauseHelp");
        }};
}

}  // namespace scene
