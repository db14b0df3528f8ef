#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "session/Popup.h"

namespace ui {
class Text;
}

// The gift popup ("GiftPopup"): the referral credits the player has earned, "Collect" to
// turn them into gold (one credit, one gold) and "Share" to invite more friends.
class GiftPopup : public Popup {
public:
    static constexpr const char* Id = "GiftPopup";

    // --- set by the scene ---
    // Where the coins of collected credits start their flight.
    Ref<Transform> button;
    Ref<ui::Text> countText;

    // The credits shown, which "Collect" turns into gold.
    int collectCount = 0;

    void Prepare(const PopupData* data) override;
    void OnClick(const std::string& action) override;
    void OnGiftCredit(int value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int listener_ = -1;
};
