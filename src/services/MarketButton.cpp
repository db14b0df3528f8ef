/*
 * Keeps a product's button in step with the store. Until a price is known, enabling and a
 * countdown in Update both ask the purchaser for it. While enabled, the button also subscribes to
 * granted purchases, and its answer decides whether the purchaser pays the gold from its own table
 * instead.
 */
#include "services/MarketButton.h"

#include "localization/LanguageController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "services/Purchaser.h"
#include "session/GameManager.h"
#include "session/Session.h"

void MarketButton::Awake() {
    if (isPromotion &&
        Purchaser::ListHolds(engine().settings().GetString(Purchaser::PurchasesKey, ""), id)) {
        HidePackage();
    }
}

void MarketButton::OnEnable() {
    if (!priceSet) {
        CheckPrice();
    }
    if (Purchaser* purchaser = Purchaser::Instance(); purchaser != nullptr && subscription_ == 0) {
        const Ref<MarketButton> self(this);
        // A button that no longer exists answers false, so the purchase counts as unpaid and the
        // purchaser falls back to its table.
        subscription_ = purchaser->AddOnPurchase([self](const std::string& productId) {
            MarketButton* button = self.get();
            return button != nullptr && button->OnPurchased(productId);
        });
    }
}

void MarketButton::OnDisable() {
    if (subscription_ != 0) {
        if (Purchaser* purchaser = Purchaser::Instance()) {
            purchaser->RemoveOnPurchase(subscription_);
        }
        subscription_ = 0;
    }
}

void MarketButton::Update() {
    if (priceSet) {
        return;
    }
    // With frames of 0.2 s the timer runs 0.5, 0.3, 0.1, -0.1, so the third frame checks and
    // restarts the wait at 0.5.
    timer -= engine().time().deltaTime;
    if (timer <= 0) {
        CheckPrice();
        timer = RetrySeconds;
    }
}

void MarketButton::CheckPrice() {
    const Purchaser* purchaser = Purchaser::Instance();
    const std::string price = purchaser != nullptr ? purchaser->GetProductPrice(id) : "";
    // Empty covers a missing purchaser, a store not yet up and an unknown product; priceSet stays
    // false, so Update tries again.
    if (price.empty()) {
        return;
    }
    if (ui::Text* label = text.get()) {
        // The designed caption is localized; the price replaces it for good, in every
        // language, so later refreshes of the caption keep showing the price.
        if (auto* localized = label->gameObject().GetComponent<LanguageController>()) {
            localized->ChangeTag(price, true);
        } else {
            label->SetText(price);
        }
    }
    priceSet = true;
}

// True must mean that gold was added here: the purchaser skips its own payment on true, and a
// false after AddGold could pay twice.
bool MarketButton::OnPurchased(const std::string& productId) {
    if (productId != id) {
        return false;
    }
    if (isPromotion) {
        HidePackage();
    }
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return false;
    }
    session->AddGold(gold, transform().position());
    return true;
}

void MarketButton::OnClick() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    // The overlay goes up before BuyProduct, which may fail at once and take it down within the
    // same call; the other order would leave it showing.
    session->Load();
    if (Purchaser* purchaser = Purchaser::Instance()) {
        purchaser->BuyProduct(id);
    } else {
        // Without a purchaser nothing would ever hide the overlay again.
        session->UnLoad();
    }
}

void MarketButton::HidePackage() {
    if (SceneObject* object = package.get()) {
        object->SetActive(false);
    }
}
