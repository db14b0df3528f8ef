#pragma once

#include <string>

// One product as the store's controller knows it. The price fields are filled once the
// store has answered its initialization; `transactionID` is the receipt of the purchase
// being delivered (empty outside a delivery).
struct StoreProduct {
    std::string id;
    bool availableToPurchase = false;
    // The price as the store shows it to the player, e.g. "₺19,99".
    std::string localizedPriceString;
    // The same price as a decimal in `isoCurrencyCode`.
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    std::string transactionID;
};
