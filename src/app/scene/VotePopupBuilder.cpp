#include "app/scene/VotePopupBuilder.h"

#include <string>

#include "app/scene/SceneKit.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "popups/VotePopup.h"

namespace scene {

Prefab BuildVotePopupPrefab() {
    return Prefab{
        "VotePopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {820, 740});
            auto& popup = root.AddComponent<VotePopup>();
            SceneObject& title = Node(engine, "Title", root.transform(), {540, 740}, {700, 110});
            AddLocalizedLabel(engine, title, "Label", "voteTitle", 72, Accent).SetBestFit(true, 36);
            SceneObject& text = Node(engine, "Text", root.transform(), {540, 930}, {700, 220});
            AddLocalizedLabel(engine, text, "Label", "voteText", 50, Ink).SetWrap(true);
            ui::Button& close =
                AddButton(engine, root.transform(), "close", {540, 1200}, {360, 140},
                          "button_orange", "", [ref = Ref<VotePopup>(popup)] {
                              if (VotePopup* p = ref.get()) {
                                  p->OnClick("close");
                              }
                          });
            AddLocalizedLabel(engine, close.gameObject(), "Caption", "voteLater", 60,
                              Color::White());
        }};
}

}  // namespace scene
