/*
 * Fills the root object of a gift popup: the panel first, then the popup component, then the
 * title, picture, texts and buttons laid over the panel. The close button and both wide buttons
 * take the popup as an argument, so the component has to be added before them. The popup in turn
 * is given the count label and the transform of the Collect button.
 */
#include "app/scene/GiftPopupBuilder.h"

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "services/GiftPopup.h"

namespace scene {

Prefab BuildGiftPopupPrefab() {
    return Prefab{
        "GiftPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {800, 1060});
            auto& popup = root.AddComponent<GiftPopup>();
            Transform& t = root.transform();
            AddCloseButton(engine, root, popup);
            SceneObject& title = Node(engine, "Title", t, {540, 560}, {560, 120});
            AddLocalizedLabel(engine, title, "Text", "giftTitle", 80, Accent).SetBestFit(true, 40);
            SceneObject& gift = Node(engine, "Gift", t, {540, 730}, {220, 220});
            AddImage(gift, "gift");
            SceneObject& count = Node(engine, "Count", t, {540, 900}, {600, 110});
            // A plain label rather than a localized one, since it holds a number; it reads 0 until
            // the popup's text is set.
            popup.countText = &AddLabel(engine, count, "Text", "0", 90, Accent);
            AddPopupText(engine, t, "Text", {540, 1020}, {700, 170}, "giftText", 44);
            ui::Button& collect = AddPopupWideButton(engine, root, popup, "Collect", {540, 1190},
                                                     {460, 130}, "button_green", "giftCollect");
            AddPopupWideButton(engine, root, popup, "Share", {540, 1335}, {460, 130}, "button_blue",
                               "giftShare");
            popup.button = &collect.transform();
        }};
}

}  // namespace scene
