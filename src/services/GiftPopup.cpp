/*
 * Shows the current credit total while the popup is enabled and turns it into gold on request.
 * Enabling reads the total from Analytics and subscribes to changes; disabling unsubscribes. The
 * total shown is also the amount paid out.
 */
#include "services/GiftPopup.h"

#include "components/SceneRefs.h"
#include "platform/ui/Text.h"
#include "services/Analytics.h"
#include "session/GameManager.h"
#include "session/Session.h"

void GiftPopup::Prepare(const PopupData* data) {
    Popup::Prepare(data);
}

void GiftPopup::OnEnable() {
    Analytics* analytics = Analytics::Instance();
    OnGiftCredit(analytics != nullptr ? analytics->giftCredit : 0);
    if (analytics != nullptr && listener_ < 0) {
        listener_ = analytics->AddGiftCreditListener([self = Ref<GiftPopup>(*this)](int value) {
            if (GiftPopup* popup = self.get()) {
                popup->OnGiftCredit(value);
            }
        });
    }
}

// Changes that arrive while the popup is disabled are not lost: the next OnEnable reads the total
// afresh.
void GiftPopup::OnDisable() {
    if (Analytics* analytics = Analytics::Instance(); analytics != nullptr && listener_ >= 0) {
        analytics->RemoveGiftCreditListener(listener_);
    }
    listener_ = -1;
}

void GiftPopup::OnGiftCredit(int value) {
    collectCount = value;
    SceneRefs::SetText(countText, std::to_string(collectCount));
}

void GiftPopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
    Analytics* analytics = Analytics::Instance();
    if (action == "Collect") {
        GameManager* session = Session::Current();
        // Checked before any gold is added: without Analytics the gold would be paid but the
        // credits never spent.
        if (collectCount <= 0 || session == nullptr || analytics == nullptr) {
            return;
        }
        // The gold is on disk before the credits are spent: a crash in between keeps both,
        // and the credits are owed until the service has spent them.
        const Transform* from = button.get();
        // Without a button transform the coins start at the origin; the amount is the same.
        session->AddGold(collectCount, from != nullptr ? from->position() : Vector3{});
        session->FlushSaves();
        analytics->RedeemGift(collectCount);
    } else if (action == "Share") {
        if (analytics != nullptr) {
            analytics->Share();
        }
    }
}
