#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/sdk/IStoreController.h"
#include "platform/sdk/IStoreExtensions.h"
#include "platform/sdk/IStoreListener.h"
#include "platform/sdk/IStoreService.h"

// A store the test answers for: it keeps what it was asked and answers only when the test
// says so, with the products the test gives it.
struct FakeStore : Component, IStoreService, IStoreController, IStoreExtensions {
    // What Initialize received.
    StoreConfiguration configuration;
    IStoreListener* listener = nullptr;
    int initializeCalls = 0;
    std::vector<StoreProduct> products;
    std::vector<std::string> purchases;
    std::vector<std::string> confirmed;
    int restores = 0;

    void Initialize(IStoreListener& l, StoreConfiguration c) override {
        listener = &l;
        configuration = std::move(c);
        ++initializeCalls;
    }
    const StoreProduct* FindProduct(const std::string& id) const override {
        const auto it = std::find_if(products.begin(), products.end(),
                                     [&](const StoreProduct& p) { return p.id == id; });
        return it != products.end() ? &*it : nullptr;
    }
    void InitiatePurchase(const StoreProduct& product) override { purchases.push_back(product.id); }
    void ConfirmPendingPurchase(const StoreProduct& product) override {
        confirmed.push_back(product.transactionID);
    }
    void RestoreTransactions(std::function<void(bool)> done) override {
        ++restores;
        done(false);
    }

    // Answers the initialization as a working store.
    void Answer() { listener->OnInitialized(*this, *this); }
    // Delivers a purchase of `id` with the receipt `transaction`.
    PurchaseProcessingResult Deliver(const std::string& id, const std::string& transaction) {
        StoreProduct product = *FindProduct(id);
        product.transactionID = transaction;
        return listener->ProcessPurchase(product);
    }
};

// A product the fake store sells.
inline StoreProduct FakeProduct(const std::string& id, const std::string& price = "₺19,99",
                                double amount = 19.99, bool available = true) {
    return StoreProduct{id, available, price, amount, "TRY", ""};
}
