/*
 * Describes the gift popup as a prefab whose callback lays out the title, the gift picture, the
 * credit count and the buttons from top to bottom. The buttons are given the popup component as
 * their target, so it is added before them. The popup keeps only two of the parts, the count label
 * and the collect button.
 */
#include "app/scene/GiftPopupBuilder.h"

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "services/GiftPopup.h"

namespace scene {

Prefab BuildGiftPopupPrefab() {
    return Prefab{
        "GiftPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {800, 1000});
            auto& popup = root.AddComponent<GiftPopup>();
            Transform& t = root.transform();
            AddActionButton(engine, root, popup, "close", {880, 540}, {100, 100}, "cross", "");
            SceneObject& title = Node(engine, "Title", t, {540, 590}, {640, 120});
            AddLocalizedLabel(engine, title, "Text", "giftTitle", 80, Accent).SetBestFit(true, 40);
            SceneObject& gift = Node(engine, "Gift", t, {540, 770}, {220, 220});
            AddImage(gift, "gift");
            SceneObject& count = Node(engine, "Count", t, {540, 940}, {600, 110});
            // Shows "0" until the popup writes the real count.
            popup.countText = &AddLabel(engine, count, "Text", "0", 90, Accent);
            AddPopupText(engine, t, "Text", {540, 1060}, {760, 170}, "giftText", 44);
            ui::Button& collect = AddPopupWideButton(engine, root, popup, "Collect", {540, 1220},
                                                     {460, 130}, "button_green", "giftCollect");
            AddPopupWideButton(engine, root, popup, "Share", {540, 1370}, {460, 130}, "button_blue",
                               "giftShare");
            // Only this button's transform is kept; the share button needs no reference here.
            popup.button = &collect.transform();
        }};
}

}  // namespace scene
