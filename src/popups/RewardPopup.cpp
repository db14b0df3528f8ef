#include "popups/RewardPopup.h"

#include "platform/core/Transform.h"
#include "session/GameManager.h"
#include "session/Session.h"

void RewardPopup::Prepare(const PopupData* /*data*/) {
    unpaid_ = true;
}

void RewardPopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
    GameManager* session = Session::Current();
    if (session == nullptr || action != "OK") {
        return;
    }
    Pay(*session);
    session->ClosePopup("Reward");
}

void RewardPopup::OnClosed() {
    // The video was watched: closed by its cross or the back key, it still pays.
    if (GameManager* session = Session::Current()) {
        Pay(*session);
    }
}

void RewardPopup::Pay(GameManager& session) {
    if (!unpaid_) {
        return;
    }
    unpaid_ = false;
    const Transform* from = button.get();
    session.AddGold(RewardGolds, from != nullptr ? from->position() : Vector3{});
}
