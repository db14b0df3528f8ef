#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/IStoreController.h"
#include "platform/sdk/IStoreExtensions.h"
#include "platform/sdk/IStoreListener.h"
#include "platform/sdk/IStoreService.h"

class EventLog;

// The store on the desktop, like a store SDK's test mode: it sells the products of its
// catalog at their catalog prices without taking money, answers every call a moment later
// on the frame loop, and records every call it receives in the event log. As a real store,
// it keeps every paid purchase the game has not consumed (answered Complete or confirmed)
// and delivers it again after its next initialization, also in a later run when it has a
// file to keep them in. Its options can make purchases fail, deliver each purchase twice, or
// hold each paid purchase back until the next start, to try the game's answers to each.
class SandboxStore : public Component,
                     public IStoreService,
                     public IStoreController,
                     public IStoreExtensions {
public:
    // A product the sandbox sells.
    struct Product {
        std::string id;
        std::string priceText;
        double price = 0;
        std::string currency;
    };
    struct Options {
        std::vector<Product> catalog;
        // Seconds of real time before the store answers its initialization.
        float initializeDelay = 0.5f;
        // Seconds of real time before it answers a purchase (and between two deliveries).
        float purchaseDelay = 0.5f;
        // Initialization answers PurchasingUnavailable.
        bool failInitialization = false;
        // Every purchase answers PaymentDeclined.
        bool failPurchases = false;
        // Every purchase is delivered a second time with the same transaction id, as a store
        // does when the game's confirmation got lost.
        bool deliverTwice = false;
        // Every purchase is paid but reaches the game only after the store's next
        // initialization, as when the game was closed while the store was busy.
        bool deliverAtNextStart = false;
    };

    // --- set by the scene ---
    Options options;
    // Where the calls are recorded; none: not recorded.
    std::shared_ptr<EventLog> eventLog;
    // Where the purchases not yet consumed are kept between runs; empty: only in memory.
    std::filesystem::path unconsumedFile;
    // The name of that file in the data folder.
    static constexpr const char* UnconsumedFileName = "store_sandbox.json";

    // IStoreService
    void Initialize(IStoreListener& listener, StoreConfiguration configuration) override;
    // IStoreController
    const StoreProduct* FindProduct(const std::string& productId) const override;
    void InitiatePurchase(const StoreProduct& product) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;
    // IStoreExtensions: the desktop has no Apple store, so the answer is false.
    void RestoreTransactions(std::function<void(bool)> done) override;

    bool initialized() const { return initialized_; }
    // Deliveries the game answered Pending and has not confirmed yet.
    const std::vector<StoreProduct>& pendingPurchases() const { return pending_; }
    // Paid purchases the game has not consumed yet, oldest first.
    const std::vector<StoreProduct>& unconsumedPurchases() const { return unconsumed_; }

protected:
    void Update() override;

private:
    struct Answer {
        double due = 0;
        std::function<void()> run;
    };

    void Later(float seconds, std::function<void()> run);
    // The listener, or nullptr when it was a component and is gone.
    IStoreListener* Listener() const;
    void Deliver(StoreProduct product);
    // The purchase is consumed: it is never delivered again.
    void Consumed(const StoreProduct& product);
    void ReadUnconsumed();
    void WriteUnconsumed() const;
    std::string NewTransactionId();

    IStoreListener* listener_ = nullptr;
    Ref<Object> listenerObject_;
    bool listenerIsObject_ = false;
    bool initialized_ = false;
    std::vector<StoreProduct> products_;
    std::vector<StoreProduct> pending_;
    std::vector<StoreProduct> unconsumed_;
    bool unconsumedRead_ = false;
    std::vector<Answer> answers_;
    int transactions_ = 0;
};
