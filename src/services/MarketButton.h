#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SceneObject;
namespace ui {
class Text;
}

// A product's button in the market: shows the store's price once the store knows it
// (retrying every half second), starts the purchase when pressed, and adds the product's
// gold when the purchase is granted. A one-time promotion package hides once bought.
class MarketButton : public Component {
public:
    static constexpr float RetrySeconds = 0.5f;

    // --- set by the scene ---
    // The product id; one of the purchaser's items.
    std::string id;
    // --- state ---
    // The store's price is shown.
    bool priceSet = false;
    // --- set by the scene ---
    // Where the price is shown; it keeps its designed text until then.
    Ref<ui::Text> text;
    // A package sold once: hidden once its id is among the purchases.
    bool isPromotion = false;
    // The package's visible object.
    Ref<SceneObject> package;
    // Gold added to the balance when this product is granted.
    int gold = 0;
    // --- state ---
    // Seconds to the next price check.
    float timer = RetrySeconds;

    // Shows the store's price when it has one.
    void CheckPrice();
    // A purchase of `productId` was granted; true when it was this button's product and its
    // gold was added (the coins then fly from the button).
    bool OnPurchased(const std::string& productId);
    // Bound to the button: shows the loading overlay and buys the product.
    void OnClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HidePackage();

    int subscription_ = 0;
};
