#pragma once

#include "platform/core/Component.h"

// On the main screen's gift button: the button shows once the referral service's session
// has started, at once when that happens while the screen is in sight. It decides when the
// button first wakes (not a frame later), so that the button never flashes up at start-up.
class GiftButton : public Component {
public:
    void OnIsReferralInit();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int listener_ = -1;
};
