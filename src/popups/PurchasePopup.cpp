/*
 * Makes the one-time offer and delays its close button. Offer swaps the market for this popup,
 * Prepare stores the flag and starts the timer, and Update counts it down and then reveals the
 * button.
 */
#include "popups/PurchasePopup.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Settings.h"
#include "session/GameManager.h"

bool PurchasePopup::Offer(GameManager& session) {
    if (session.engine().settings().GetInt(OfferKey, 0) != 0) {
        return false;
    }
    session.ClosePopup("Market");
    session.OpenPopup(Id);
    // Prepare sets the flag, so reading it again tells whether the popup really opened.
    return session.engine().settings().GetInt(OfferKey, 0) != 0;
}

void PurchasePopup::Prepare(const PopupData* /*data*/) {
    engine().settings().SetInt(OfferKey, 1);
    if (SceneObject* close = closeButton.get()) {
        close->SetActive(false);
    }
    timer = CloseDelay;
}

void PurchasePopup::Update() {
    if (timer > 0) {
        timer -= engine().time().deltaTime;
    }
    if (timer <= 0) {
        if (SceneObject* close = closeButton.get(); close != nullptr && !close->activeSelf()) {
            close->SetActive(true);
        }
    }
}
