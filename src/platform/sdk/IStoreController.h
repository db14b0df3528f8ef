#pragma once

#include <string>

#include "platform/sdk/StoreProduct.h"

// The store once it is initialized: its products and purchases. Every answer arrives later,
// on the frame loop, through the store's listener.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The product of `productId`, or nullptr when the store has none of that id.
    virtual const StoreProduct* FindProduct(const std::string& productId) const = 0;
    // Starts buying `product`; the listener hears ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const StoreProduct& product) = 0;
    // The game is done with a delivered purchase: the store consumes it and stops delivering
    // it again.
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};
