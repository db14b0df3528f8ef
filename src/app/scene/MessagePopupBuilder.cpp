/*
 * Builds a single layout that serves several kinds of message. The setup function makes a picture
 * panel per kind, all inactive, and a title, description and two button captions without text,
 * then hands pointers to them to MessagePopup, which has to fill them in for the message at hand.
 */
#include "app/scene/MessagePopupBuilder.h"

#include <array>

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "popups/MessagePopup.h"

namespace scene {

// Both arguments are copied into the setup function, so the caller's objects need not outlive this
// call.
Prefab BuildMessagePopupPrefab(const ServiceAddresses& addresses,
                               std::vector<std::string> promotionIds) {
    return Prefab{
        "MessagePopup", true, true, [addresses, promotionIds](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {880, 1240});
            auto& popup = root.AddComponent<MessagePopup>();
            popup.socialProfileUrl = addresses.socialProfileUrl;
            popup.ratingUrl = addresses.ratingUrl;
            popup.promotionIds = promotionIds;
            Transform& t = root.transform();

            SceneObject& title = Node(engine, "Title", t, {540, 450}, {780, 120});
            popup.title = &AddLabel(engine, title, "Text", "", 76, Accent);
            popup.title->SetBestFit(true, 40);

            // Indexed by kind: VIDEO, INSTAGRAM, SHARE, RATE, PROMOTION, HINT.
            const std::array<const char*, MessagePopup::KindCount> pictures{
                "message_video", "message_follow",    "message_share",
                "message_rate",  "message_promotion", "message_hint"};
            // The position in popup.panels is the kind's number, so the order of the pictures must
            // follow the kinds. A new kind needs a picture as well: an entry left out would be a
            // null pointer, which must not be appended to a string.
            for (std::size_t kind = 0; kind < pictures.size(); ++kind) {
                SceneObject& panel = Node(engine, std::string("Panel_") + pictures[kind], t,
                                          {540, 670}, {380, 280}, false);
                AddImage(panel, pictures[kind]);
                popup.panels.emplace_back(&panel);
            }

            // The empty key gives a plain label without a LanguageController, so no language text
            // competes with what the popup writes.
            popup.description =
                &AddPopupText(engine, t, "Description", {540, 950}, {760, 270}, "", 46);

            // With an empty key the caption still exists and still shrinks to fit; it just has no
            // text of its own.
            popup.button1 = &CaptionOf(AddPopupWideButton(
                engine, root, popup, "continue", {540, 1250}, {560, 140}, "button_orange", ""));
            popup.button2 = &CaptionOf(AddPopupWideButton(engine, root, popup, "close", {540, 1420},
                                                          {560, 120}, "button_blue", ""));
        }};
}

}  // namespace scene
