/*
 * Hides its own object on waking unless the referral session is already up, then waits for one
 * event to show it. A listener id of -1 means not subscribed.
 */
#include "services/GiftButton.h"

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "services/Analytics.h"

void GiftButton::Awake() {
    Analytics* analytics = Analytics::Instance();
    if (analytics != nullptr && analytics->referralInit) {
        gameObject().SetActive(true);
        return;
    }
    gameObject().SetActive(false);
    if (analytics != nullptr) {
        listener_ = analytics->AddReferralInitListener([self = Ref<GiftButton>(*this)] {
            if (GiftButton* button = self.get()) {
                button->OnIsReferralInit();
            }
        });
    }
}

void GiftButton::OnIsReferralInit() {
    gameObject().SetActive(true);
    if (Analytics* analytics = Analytics::Instance(); analytics != nullptr && listener_ >= 0) {
        analytics->RemoveReferralInitListener(listener_);
    }
    listener_ = -1;
}

// Unsubscribing waits for destruction rather than disabling, because the button is inactive for as
// long as it listens.
void GiftButton::OnDestroy() {
    if (Analytics* analytics = Analytics::Instance(); analytics != nullptr && listener_ >= 0) {
        analytics->RemoveReferralInitListener(listener_);
    }
    listener_ = -1;
}
