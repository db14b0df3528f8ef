#include "app/scene/WarningPopupBuilder.h"

#include <string>

#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "popups/WarningPopup.h"

namespace scene {

Prefab BuildWarningPopupPrefab() {
    return Prefab{
        "WarningPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            // Room for the longest warning, the hint's without gold, in five lines or so.
            PopupPanel(root, {820, 760});
            auto& popup = root.AddComponent<WarningPopup>();
            SceneObject& text = Node(engine, "Text", root.transform(), {540, 870}, {700, 380});
            popup.text = &AddLabel(engine, text, "Label", "", 54, Ink);
            // Warnings run to a sentence or two: broken into lines, not shrunk.
            popup.text->SetWrap(true);
            ui::Button& ok = AddButton(engine, root.transform(), "close", {540, 1215}, {360, 140},
                                       "button_green", "", [ref = Ref<WarningPopup>(popup)] {
                                           if (WarningPopup* p = ref.get()) {
                                               p->OnClick("close");
                                           }
                                       });
            AddLocalizedLabel(engine, ok.gameObject(), "Caption", "warningOk", 60, Color::White());
        }};
}

}  // namespace scene
