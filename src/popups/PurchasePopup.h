#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "session/Popup.h"

class GameManager;
class SceneObject;

// The one-time offer of a discounted gold pack after a failed purchase ("PurchasePopup").
// Its close button shows up only after a moment, and the offer is made once in the game's
// life: opening it stores 1 under "PURCHASE_OFFER".
class PurchasePopup : public Popup {
public:
    static constexpr const char* Id = "PurchasePopup";
    static constexpr const char* OfferKey = "PURCHASE_OFFER";
    // Seconds before the close button shows.
    static constexpr float CloseDelay = 2;

    // --- set by the scene ---
    Ref<SceneObject> closeButton;

    // --- state ---
    // Seconds left before the close button shows.
    float timer = CloseDelay;

    // After a failed purchase: unless the offer has been shown before, closes the market and
    // opens the offer. True when it opened.
    static bool Offer(GameManager& session);

    // Marks the offer as shown and hides the close button for CloseDelay seconds.
    void Prepare(const PopupData* data) override;

protected:
    void Update() override;
};
