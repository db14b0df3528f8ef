#include "app/scene/PausePopupBuilder.h"

#include "app/PlainPausePopup.h"
#include "app/scene/SceneKit.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

namespace scene {

Prefab BuildPausePopupPrefab() {
    return Prefab{
        "PausePopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {800, 620});
            auto& popup = root.AddComponent<PlainPausePopup>();
            SceneObject& title = Node(engine, "Title", root.transform(), {540, 780}, {700, 140});
            popup.title = &AddLabel(engine, title, "Text", "II", 96, Ink);
            AddPopupButton(engine, root, popup, "exit", {540 - 250, 1080}, "\u2190");
            AddPopupButton(engine, root, popup, "reset", {540, 1080}, "\u21BB");
            AddPopupButton(engine, root, popup, "continue", {540 + 250, 1080}, "\u25B6");
        }};
}

}  // namespace scene
