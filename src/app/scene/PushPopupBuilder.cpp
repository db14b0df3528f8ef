/*
 * Builds a notice with a title, a bell, a text and a single button, whose "close" action goes to
 * PushPopup::OnClick.
 */
#include "app/scene/PushPopupBuilder.h"

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "popups/PushPopup.h"

namespace scene {

Prefab BuildPushPopupPrefab() {
    return Prefab{
        "PushPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {800, 1000});
            auto& popup = root.AddComponent<PushPopup>();
            Transform& t = root.transform();
            SceneObject& title = Node(engine, "Title", t, {540, 570}, {700, 120});
            AddLocalizedLabel(engine, title, "Text", "pushTitle", 80, Accent).SetBestFit(true, 40);
            SceneObject& bell = Node(engine, "Bell", t, {540, 745}, {200, 200});
            AddImage(bell, "bell");
            // The box covers y 865 to 1125, between the bell's end at 845 and the button's start
            // at 1215, so a taller box needs the others moved.
            AddPopupText(engine, t, "Text", {540, 995}, {700, 260}, "pushText", 44);
            AddPopupWideButton(engine, root, popup, "close", {540, 1285}, {460, 140},
                               "button_orange", "pushOk");
        }};
}

}  // namespace scene
