/*
 * Builds the one-time offer's template: title, picture, text, a button to the market and a close
 * button. The two buttons take different ways: the market button talks to Session directly, while
 * the close button sends its action to PurchasePopup, which also gets a pointer to that button's
 * object.
 */
#include "app/scene/PurchasePopupBuilder.h"

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "popups/PurchasePopup.h"
#include "session/Session.h"

namespace scene {

Prefab BuildPurchasePopupPrefab() {
    return Prefab{"PurchasePopup", true, true, [](SceneObject& root) {
                      Engine& engine = root.engine();
                      PopupPanel(root, {860, 1160});
                      auto& popup = root.AddComponent<PurchasePopup>();
                      Transform& t = root.transform();
                      SceneObject& title = Node(engine, "Title", t, {540, 490}, {760, 120});
                      AddLocalizedLabel(engine, title, "Text", "purchaseTitle", 80, Accent)
                          .SetBestFit(true, 40);
                      SceneObject& pack = Node(engine, "Pack", t, {540, 720}, {320, 300});
                      AddImage(pack, "gold_pack");
                      AddPopupText(engine, t, "Text", {540, 975}, {760, 190}, "purchaseText", 50);
                      // The pack waits in the market: the player may try again there.
                      ui::Button& market = AddButton(engine, t, "market", {540, 1170}, {560, 140},
                                                     "button_orange", " ", [] {
                                                         // Needs nothing from this popup, so the handler
                                                         // captures nothing and no Ref is required. It does
                                                         // not close the popup itself.
                                                         Session::PlayEffect("Click");
                                                         Session::OpenPopup("Market");
                                                     });
                      // Finds the child that the blank caption above created; with an empty string
                      // CaptionOf would throw.
                      LocalizeCaption(CaptionOf(market), "purchaseBuy");
                      ui::Button& close =
                          AddPopupWideButton(engine, root, popup, "close", {540, 1340}, {560, 120},
                                             "button_blue", "purchaseClose");
                      // The button is built active; when it is shown is up to the popup, which
                      // gets the whole object so that it can switch it off and on.
                      popup.closeButton = &close.gameObject();
                  }};
}

}  // namespace scene
