#pragma once

#include <string>
#include <vector>

#include "platform/sdk/SandboxStore.h"

class ConfigFile;

namespace scene {

// The "store" section of config/services: the store's public key, the products the market
// sells (id, gold, whether it is the one-time promotion, and the sandbox's price for it)
// and the sandbox's settings.
struct StoreSettings {
    // One market button.
    struct Pack {
        std::string id;
        int gold = 0;
        bool promotion = false;
    };

    // The most products the market shows.
    static constexpr std::size_t MaxProducts = 8;

    std::string publicKey;
    // In the market's order.
    std::vector<Pack> packs;
    // The catalog (the packs' prices) and the settings of the desktop's store.
    SandboxStore::Options sandbox;
    // The currency of the player's storefront: "storefronts" maps the country of the
    // system's locale to it ({"TR": "TRY", ...}), "otherStorefronts" names it for every other
    // country. A product's "prices" ({"USD": {"priceText": "$1.99", "price": 1.99}}) gives its
    // price there; without one of that currency it keeps its own.
    std::string currency;

    // Reads each member of the section from each layer in turn, so that a data-folder file
    // that sets one member keeps the others. A product list replaces the one before it
    // whole; an entry that is not a usable product is left out with a warning line, and so
    // is a value of the wrong kind, which keeps what the layers before set. The key is never
    // written to a log line.
    static StoreSettings Read(const ConfigFile& config);
    // The ids of the one-time packs, in the market's order.
    std::vector<std::string> PromotionIds() const;
};

}  // namespace scene
