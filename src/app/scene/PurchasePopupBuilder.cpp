#include "app/scene/PurchasePopupBuilder.h"

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "popups/PurchasePopup.h"

namespace scene {

Prefab BuildPurchasePopupPrefab() {
    return Prefab{"PurchasePopup", true, true, [](SceneObject& root) {
                      Engine& engine = root.engine();
                      PopupPanel(root, {860, 1080});
                      auto& popup = root.AddComponent<PurchasePopup>();
                      Transform& t = root.transform();
                      SceneObject& title = Node(engine, "Title", t, {540, 530}, {760, 120});
                      AddLocalizedLabel(engine, title, "Text", "purchaseTitle", 80, Accent)
                          .SetBestFit(true, 40);
                      SceneObject& pack = Node(engine, "Pack", t, {540, 780}, {320, 300});
                      AddImage(pack, "gold_pack");
                      AddPopupText(engine, t, "Text", {540, 1050}, {760, 200}, "purchaseText", 50);
                      ui::Button& close =
                          AddPopupWideButton(engine, root, popup, "close", {540, 1300}, {560, 130},
                                             "button_blue", "purchaseClose");
                      popup.closeButton = &close.gameObject();
                  }};
}

}  // namespace scene
