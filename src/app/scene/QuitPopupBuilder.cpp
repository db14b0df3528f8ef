/*
 * Builds a short question with two buttons side by side; both send their action, "quit" or
 * "close", to QuitPopup::OnClick.
 */
#include "app/scene/QuitPopupBuilder.h"

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "popups/QuitPopup.h"

namespace scene {

Prefab BuildQuitPopupPrefab() {
    return Prefab{"QuitPopup", true, true, [](SceneObject& root) {
                      Engine& engine = root.engine();
                      PopupPanel(root, {800, 560});
                      auto& popup = root.AddComponent<QuitPopup>();
                      Transform& t = root.transform();
                      SceneObject& title = Node(engine, "Title", t, {540, 800}, {700, 150});
                      // Wraps without a best fit, so a long translation takes more lines at size
                      // 64 instead of shrinking.
                      ui::Text& question =
                          AddLocalizedLabel(engine, title, "Text", "quitTitle", 64, Ink);
                      question.SetWrap(true);
                      // Staying is the safe choice and stands on the right, under the thumb.
                      AddPopupWideButton(engine, root, popup, "quit", {365, 1040}, {330, 130},
                                         "button_blue", "quitYes");
                      // The buttons span x 200 to 530 and 550 to 880, which leaves 20 between them
                      // and 60 to either edge of the 800 wide panel.
                      AddPopupWideButton(engine, root, popup, "close", {715, 1040}, {330, 130},
                                         "button_green", "quitNo");
                  }};
}

}  // namespace scene
