#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/sdk/IStoreListener.h"
#include "platform/sdk/IStoreService.h"
#include "session/ComponentLink.h"

// The glue to the store: registers the game's products, starts purchases, turns a paid
// purchase into a grant (its gold saved, recorded in the settings store, announced by a
// toast and by onPurchase) and reports failures. One in the scene, reached through
// Instance().
class Purchaser : public Component, public IStoreListener {
public:
    // True when the handler added the product's gold itself (the market's button of it).
    using OnPurchase = std::function<bool(const std::string& productId)>;

    // Transaction ids of granted purchases, newest first, each followed by ",".
    static constexpr const char* TransactionsKey = "TRANSACTIONS";
    // Product ids of granted purchases, newest first, each followed by ",".
    static constexpr const char* PurchasesKey = "PURCHASES";
    // Seconds of real time before the store is started.
    static constexpr float InitializeDelay = 2;
    // Seconds each of the purchase toasts stays.
    static constexpr float ToastSeconds = 2;

    // --- set by the scene ---
    // Every id is registered with the store as a consumable product.
    std::vector<std::string> items;
    // The gold each product adds to the balance when it is granted.
    std::map<std::string, int> golds;
    ComponentLink<IStoreService> store;
    // The store's RSA public key, one line of base64; handed to the store and never logged.
    std::string publicKey;
    // Called after a purchase failed, once its toast is up: the scene offers the discounted
    // pack (PurchasePopup) there.
    std::function<void()> onPurchaseFailed;

    // The purchaser of the scene, or nullptr.
    static Purchaser* Instance() { return instance_.get(); }

    // Controller and extensions are both set: the store answered its initialization.
    bool IsInitialized() const;
    // Buys `productId`; the caller has shown the loading overlay, which goes when the store
    // answers (or at once when the purchase cannot start).
    void BuyProduct(const std::string& productId);
    // Asks the Apple store to deliver earlier purchases again; elsewhere only logs.
    void RestorePurchases();
    // The store's price text of `productId`, or "" before the store answered.
    std::string GetProductPrice(const std::string& productId) const;

    // onPurchase: `handler` hears the id of each granted product until it is removed again
    // with the returned id.
    int AddOnPurchase(OnPurchase handler);
    void RemoveOnPurchase(int id);

    // `list` holds `entry` as one of its comma-ended entries (not merely as part of one).
    static bool ListHolds(const std::string& list, const std::string& entry);

    // IStoreListener
    void OnInitialized(IStoreController& controller, IStoreExtensions& extensions) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override;
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Routine InitializePurchasing();

    static inline Ref<Purchaser> instance_;
    // The store once it answered; the references read as none if its component goes.
    ComponentLink<IStoreController> m_StoreController;
    ComponentLink<IStoreExtensions> m_StoreExtensionProvider;
    bool initializing_ = false;
    std::map<int, OnPurchase> onPurchase_;
    int nextHandler_ = 1;
};
