#pragma once

#include <string>

#include "platform/sdk/IStoreController.h"
#include "platform/sdk/IStoreExtensions.h"
#include "platform/sdk/StoreProduct.h"

// Why the store could not start.
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

// Why a purchase did not go through.
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

// What the game did with a delivered purchase: Complete consumes it at once; Pending keeps
// it until ConfirmPendingPurchase.
enum class PurchaseProcessingResult { Complete, Pending };

// The names the store gives its reasons, as log lines show them.
std::string ToString(InitializationFailureReason reason);
std::string ToString(PurchaseFailureReason reason);

// Hears the store's answers, always on the frame loop and never inside the call that asked.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IStoreExtensions& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // A purchase was paid (or delivered again); `product.transactionID` is its receipt.
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};
