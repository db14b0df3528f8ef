/*
 * Offers a rewarded video by polling: Start launches a routine that runs IUpdate once a second,
 * and IUpdate passes the answer of IsAvailableToShow to the button and its light. Nothing is
 * remembered between checks.
 */
#include "services/RewardedButton.h"

#include "components/CUtils.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "services/GameConfig.h"

void RewardedButton::Start() {
    StartRoutine(CheckEverySecond());
    if (ui::Button* b = button.get()) {
        // Holds a Ref instead of a bare pointer, so a click that comes after this component is
        // destroyed does nothing.
        b->onClick.AddListener([self = Ref<RewardedButton>(this)] {
            if (RewardedButton* r = self.get()) {
                r->OnClick();
            }
        });
    }
}

Routine RewardedButton::CheckEverySecond() {
    for (;;) {
        // Checked before the wait, so the first result does not come a second late.
        IUpdate();
        co_await WaitSeconds{1};
    }
}

void RewardedButton::IUpdate() {
    SetActive(IsAvailableToShow());
}

bool RewardedButton::IsAvailableToShow() const {
    const GameConfig* config = GameConfig::instance();
    const int period = config != nullptr ? config->rewardedVideoPeriod : 0;
    // Counted as available the first time, so the check never stamps the action.
    return CUtils::IsActionAvailable(ACTION_NAME, period, true) && IsAdAvailable();
}

void RewardedButton::SetActive(bool active) {
    if (ui::Button* b = button.get()) {
        b->SetInteractable(active);
    }
    if (SceneObject* light = lightObj.get()) {
        light->SetActive(active);
    }
}
