/*
 * Describes the vote popup as a function that furnishes a given root object. The root gets the
 * panel and the VotePopup component first, since the two buttons added at the end are handed that
 * component along with a name, "rate" or "close". Labels are given text keys such as "voteNow",
 * not finished wording.
 */
#include "app/scene/VotePopupBuilder.h"

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "popups/VotePopup.h"

namespace scene {

Prefab BuildVotePopupPrefab(const ServiceAddresses& addresses) {
    // The addresses are captured by value, so the template stays usable after the caller's object
    // is gone.
    return Prefab{
        "VotePopup", true, true, [addresses](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {840, 1060});
            auto& popup = root.AddComponent<VotePopup>();
            popup.ratingUrl = addresses.ratingUrl;
            Transform& t = root.transform();
            SceneObject& title = Node(engine, "Title", t, {540, 540}, {740, 120});
            AddLocalizedLabel(engine, title, "Label", "voteTitle", 72, Accent).SetBestFit(true, 36);
            SceneObject& stars = Node(engine, "Stars", t, {540, 730}, {400, 240});
            AddImage(stars, "message_rate");
            SceneObject& text = Node(engine, "Text", t, {540, 960}, {740, 220});
            AddLocalizedLabel(engine, text, "Label", "voteText", 48, Ink).SetWrap(true);
            AddPopupWideButton(engine, root, popup, "rate", {540, 1170}, {560, 140},
                               "button_orange", "voteNow");
            AddPopupWideButton(engine, root, popup, "close", {540, 1330}, {560, 120}, "button_blue",
                               "voteLater");
        }};
}

}  // namespace scene
