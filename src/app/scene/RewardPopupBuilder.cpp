/*
 * Builds the reward popup's template: title, coin, amount, text and the collecting button. The
 * amount comes from RewardPopup::RewardGolds, the same constant the market's video row shows, so
 * the offer and the reward agree. The button sends "OK" to RewardPopup::OnClick, and the popup
 * also gets its transform.
 */
#include "app/scene/RewardPopupBuilder.h"

#include <string>

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "localization/LanguageController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "popups/RewardPopup.h"

namespace scene {

Prefab BuildRewardPopupPrefab() {
    return Prefab{"RewardPopup", true, true, [](SceneObject& root) {
                      Engine& engine = root.engine();
                      PopupPanel(root, {800, 880});
                      auto& popup = root.AddComponent<RewardPopup>();
                      Transform& t = root.transform();
                      SceneObject& title = Node(engine, "Title", t, {540, 630}, {700, 120});
                      AddLocalizedLabel(engine, title, "Text", "rewardTitle", 80, Accent)
                          .SetBestFit(true, 40);
                      SceneObject& coin = Node(engine, "Coin", t, {540, 820}, {220, 220});
                      AddImage(coin, "coin");
                      SceneObject& gold = Node(engine, "Gold", t, {540, 990}, {600, 100});
                      // AddLocalizedLabel puts the LanguageController on the label's own object,
                      // so this lookup finds it. The number is passed as a value beside the key
                      // instead of being written into the text.
                      AddLocalizedLabel(engine, gold, "Text", "rewardGold", 72, Accent)
                          .gameObject()
                          .GetComponent<LanguageController>()
                          ->values = {std::to_string(RewardPopup::RewardGolds)};
                      AddPopupText(engine, t, "Text", {540, 1090}, {700, 90}, "rewardText", 50);
                      // The action is "OK" in capitals, unlike the other popups' lower-case names;
                      // the popup receives exactly this string.
                      ui::Button& ok =
                          AddPopupWideButton(engine, root, popup, "OK", {540, 1260}, {460, 140},
                                             "button_green", "rewardCollect");
                      popup.button = &ok.transform();
                  }};
}

}  // namespace scene
