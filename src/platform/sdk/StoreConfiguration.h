#pragma once

#include <string>
#include <vector>

// What the game hands the store service at initialization: the store's public key (which
// checks the receipts) and the products it sells, all consumable.
struct StoreConfiguration {
    // The store's RSA public key, one line of base64. Never logged.
    std::string publicKey;
    // Product ids in the order they were added.
    std::vector<std::string> consumables;

    void AddConsumable(const std::string& productId) { consumables.push_back(productId); }
};
