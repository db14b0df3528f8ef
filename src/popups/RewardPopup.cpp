/*
 * Pays the reward on "OK" and then closes; other actions get only the base step.
 */
#include "popups/RewardPopup.h"

#include "platform/Transform.h"
#include "session/GameManager.h"
#include "session/Session.h"

void RewardPopup::Prepare(const PopupData* /*data*/) {}

void RewardPopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
    GameManager* session = Session::Current();
    if (session == nullptr || action != "OK") {
        return;
    }
    const Transform* from = button.get();
    // Without a button the coins start from a default Vector3; the gold is the same.
    session->AddGold(RewardGolds, from != nullptr ? from->position() : Vector3{});
    session->ClosePopup("Reward");
}
