#include "app/scene/FinishPopupBuilder.h"

#include "app/PlainFinishPopup.h"
#include "app/scene/SceneKit.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

namespace scene {

Prefab BuildFinishPopupPrefab() {
    return Prefab{
        "FinishPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {800, 760});
            auto& popup = root.AddComponent<PlainFinishPopup>();
            SceneObject& section =
                Node(engine, "SectionTitle", root.transform(), {540, 700}, {700, 120});
            SceneObject& level =
                Node(engine, "CategoryTitle", root.transform(), {540, 830}, {700, 110});
            SceneObject& gold = Node(engine, "GoldValue", root.transform(), {540, 980}, {500, 120});
            popup.sectionTitle = &AddLabel(engine, section, "Text", "", 80, Ink);
            popup.categoryTitle = &AddLabel(engine, level, "Text", "", 64, Ink);
            popup.goldValue = &AddLabel(engine, gold, "Text", "", 80, Accent);
            popup.sectionTitle->SetBestFit(true, 32);
            popup.categoryTitle->SetBestFit(true, 28);
            AddPopupButton(engine, root, popup, "close", {540 - 160, 1170}, "x");
            AddPopupButton(engine, root, popup, "continue", {540 + 160, 1170}, "\u25B6");
            popup.button = root.FindChild("continue");
        }};
}

}  // namespace scene
