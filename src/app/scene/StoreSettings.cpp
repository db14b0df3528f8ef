/*
 * Turns the "store" section of each config layer into the packs on sale and the sandbox store's
 * options and catalogue. A refused setting is logged and leaves what earlier layers set, but a
 * later product list replaces the whole earlier one. Packs, catalogue and price tables grow side
 * by side, one index per product. The storefront's currency may change with any layer, so the
 * prices in it are put into the catalogue after the last one.
 */
#include "app/scene/StoreSettings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/storage/ConfigFile.h"
#include "platform/system/Device.h"
#include "platform/system/Log.h"

namespace scene {

namespace {

constexpr const char* Section = "store";
constexpr int MaxGold = 1000000;
constexpr std::size_t MaxText = 64;

// Looks at the characters only, not at the length or the place of '='. A space or a line break
// fails, and so does an empty text.
bool IsBase64(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '+' || c == '/' || c == '=';
    });
}

bool IsProductId(const std::string& id) {
    return !id.empty() && id.size() <= MaxText && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

// Checks the form only: "TRY" passes, "try" does not.
bool IsCurrency(const std::string& code) {
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A product's price in each currency it names, besides its own.
using Prices = std::map<std::string, SandboxStore::Product>;

// Why `node` is not a price ({"priceText", "price"}), or "" when it is one.
std::string ReadPrice(const JsonNode& node, std::string& text, double& amount) {
    const JsonNode& priceText = node["priceText"];
    if (!priceText.IsString() || priceText.Value().empty() || priceText.Value().size() > MaxText) {
        return "its \"priceText\" must be a text of 1 to 64 bytes";
    }
    const JsonNode& price = node["price"];
    // Zero is a valid price. The finite test is needed because NaN is not below 0 and would
    // otherwise pass.
    if (!price.IsNumber() || !std::isfinite(price.AsDouble()) || price.AsDouble() < 0) {
        return "its \"price\" must be a number of 0 or more";
    }
    // Written only once both values have passed, so a refused price leaves the caller's variables
    // alone.
    text = priceText.Value();
    amount = price.AsDouble();
    return "";
}

// Why `node` is not a product, or "" when it is one; fills `pack`, `product` and `prices`.
std::string ReadProduct(const JsonNode& node, StoreSettings::Pack& pack,
                        SandboxStore::Product& product, Prices& prices) {
    if (!node.IsObject()) {
        return "it is not an object";
    }
    const JsonNode& id = node["id"];
    if (!id.IsString() || !IsProductId(id.Value())) {
        return "its \"id\" must be letters, digits, '_' and '.' (at most 64)";
    }
    const JsonNode& gold = node["gold"];
    const double goldValue = gold.AsDouble();
    // Compared as a double so that the cast to int below is exact and in range: 2.5 differs from
    // its floor 2 and is refused, and 2000000 is above MaxGold.
    if (!gold.IsNumber() || goldValue != std::floor(goldValue) || goldValue < 1 ||
        goldValue > MaxGold) {
        return "its \"gold\" must be a whole number from 1 to 1000000";
    }
    std::string priceText;
    double price = 0;
    if (std::string problem = ReadPrice(node, priceText, price); !problem.empty()) {
        return problem;
    }
    const JsonNode& currency = node["currency"];
    if (!currency.IsString() || !IsCurrency(currency.Value())) {
        return "its \"currency\" must be a three-letter code such as \"TRY\"";
    }
    const JsonNode& promotion = node["promotion"];
    // The flag may be absent, but a value of another type refuses the product.
    if (!promotion.IsNone() && !promotion.IsBool()) {
        return "its \"promotion\" must be true or false";
    }
    prices.clear();
    const JsonNode& others = node["prices"];
    if (!others.IsNone() && !others.IsObject()) {
        return "its \"prices\" must be an object of prices by currency";
    }
    // One bad extra price refuses the whole product, not just that currency.
    for (const std::string& code : others.Keys()) {
        std::string text;
        double amount = 0;
        if (!IsCurrency(code)) {
            return "its \"prices\" name \"" + code + "\", which is no three-letter currency";
        }
        if (std::string problem = ReadPrice(others[code], text, amount); !problem.empty()) {
            // Cuts the "its " that starts each of ReadPrice's messages, giving for example: its
            // price in USD: "price" must be a number of 0 or more. A new message in ReadPrice must
            // start with the same four characters.
            return "its price in " + code + ": " + problem.substr(4);
        }
        prices[code] = SandboxStore::Product{id.Value(), text, amount, code};
    }
    // The pack and the product are filled only after every check; `prices` may be half filled when
    // a product is refused, and the caller then drops it.
    pack = StoreSettings::Pack{id.Value(), static_cast<int>(goldValue), promotion.AsBool()};
    product = SandboxStore::Product{id.Value(), priceText, price, currency.Value()};
    return "";
}

void ReadProducts(const std::string& where, const JsonNode& list, StoreSettings& settings,
                  std::vector<Prices>& prices) {
    if (!list.IsArray()) {
        Log::Warning(where + " is refused: it must be a list of products");
        return;
    }
    // The three lists are emptied together, even if no entry of the new list turns out usable. A
    // value that is not a list returned above and keeps the earlier products.
    settings.packs.clear();
    settings.sandbox.catalog.clear();
    prices.clear();
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const std::string entry = where + "[" + std::to_string(i) + "]";
        // Counts accepted products, so refused entries take up no place.
        if (settings.packs.size() == StoreSettings::MaxProducts) {
            Log::Warning(entry + " and after are left out: the market shows at most " +
                         std::to_string(StoreSettings::MaxProducts) + " products");
            break;
        }
        StoreSettings::Pack pack;
        SandboxStore::Product product;
        Prices other;
        std::string problem = ReadProduct(list[i], pack, product, other);
        // The first entry with an id wins; a repeat is left out.
        if (problem.empty() &&
            std::any_of(settings.packs.begin(), settings.packs.end(),
                        [&](const StoreSettings::Pack& p) { return p.id == pack.id; })) {
            problem = "its id \"" + pack.id + "\" is listed before";
        }
        if (!problem.empty()) {
            Log::Warning(entry + " is left out: " + problem);
            continue;
        }
        // These three additions belong together: Read uses one index for both the catalogue and
        // the prices.
        settings.packs.push_back(pack);
        settings.sandbox.catalog.push_back(product);
        prices.push_back(std::move(other));
    }
}

// The currency of the storefront of `region` from the "storefronts" and "otherStorefronts"
// of `section`, or "" where the section names none.
void ReadStorefront(const std::string& where, const JsonNode& section, const std::string& region,
                    std::string& currency) {
    // Read first so that the region's own entry, below, overrides it. With "otherStorefronts"
    // "USD" and "storefronts" {"TR": "TRY"}, region TR gets TRY and region DE gets USD. When
    // neither gives a usable code, `currency` keeps the value it came with.
    const JsonNode& other = section["otherStorefronts"];
    if (!other.IsNone()) {
        if (other.IsString() && IsCurrency(other.Value())) {
            currency = other.Value();
        } else {
            Log::Warning(where + ".\"otherStorefronts\" is refused: it must be a currency");
        }
    }
    const JsonNode& storefronts = section["storefronts"];
    if (storefronts.IsNone()) {
        return;
    }
    if (!storefronts.IsObject()) {
        Log::Warning(where + ".\"storefronts\" is refused: it must map countries to currencies");
        return;
    }
    // Only the entry of this region is checked, so a bad code for another country goes unreported.
    // An unknown region relies on "otherStorefronts".
    if (!region.empty() && storefronts.HasKey(region)) {
        const JsonNode& code = storefronts[region];
        if (code.IsString() && IsCurrency(code.Value())) {
            currency = code.Value();
        } else {
            Log::Warning(where + ".\"storefronts\".\"" + region +
                         "\" is refused: it must be a currency");
        }
    }
}

void ReadFlag(const std::string& where, const JsonNode& node, bool& field) {
    if (!node.IsBool()) {
        Log::Warning(where + " is refused: it must be true or false");
        return;
    }
    field = node.AsBool();
}

void ReadDelay(const std::string& where, const JsonNode& node, float& field) {
    const double seconds = node.AsDouble();
    // Both 0 and 60 are accepted.
    if (!node.IsNumber() || !std::isfinite(seconds) || seconds < 0 || seconds > 60) {
        Log::Warning(where + " is refused: it must be a number of seconds from 0 to 60");
        return;
    }
    field = static_cast<float>(seconds);
}

}  // namespace

StoreSettings StoreSettings::Read(const ConfigFile& config) {
    StoreSettings settings;
    // Kept across layers, because a later layer may change the currency without listing the
    // products again.
    std::vector<Prices> prices;
    const std::string region = Device::SystemRegion();
    for (const ConfigFile::Layer& layer : config.layers()) {
        if (!layer.root.HasKey(Section)) {
            continue;
        }
        const JsonNode& section = layer.root[Section];
        const std::string where = layer.where + ": \"" + Section + "\"";
        if (!section.IsObject()) {
            Log::Warning(where + " is refused: it must be an object");
            continue;
        }
        if (section.HasKey("publicKey")) {
            const JsonNode& key = section["publicKey"];
            // The key's text stays out of the log, even when it is refused.
            if (!key.IsString() || !IsBase64(key.Value())) {
                Log::Warning(where + ".\"publicKey\" is refused: it must be one line of base64");
            } else {
                settings.publicKey = key.Value();
            }
        }
        if (section.HasKey("products")) {
            ReadProducts(where + ".\"products\"", section["products"], settings, prices);
        }
        ReadStorefront(where, section, region, settings.currency);
        // Each name is paired with a pointer to its field in `settings`; a name the layer lacks
        // leaves that field untouched.
        for (auto [name, field] :
             {std::pair{"failInitialization", &settings.sandbox.failInitialization},
              std::pair{"failPurchases", &settings.sandbox.failPurchases},
              std::pair{"deliverTwice", &settings.sandbox.deliverTwice},
              std::pair{"deliverAtNextStart", &settings.sandbox.deliverAtNextStart}}) {
            if (section.HasKey(name)) {
                ReadFlag(where + ".\"" + name + "\"", section[name], *field);
            }
        }
        for (auto [name, field] : {std::pair{"initializeDelay", &settings.sandbox.initializeDelay},
                                   std::pair{"purchaseDelay", &settings.sandbox.purchaseDelay}}) {
            if (section.HasKey(name)) {
                ReadDelay(where + ".\"" + name + "\"", section[name], *field);
            }
        }
    }
    // Each product at its price in the storefront's currency, where it has one.
    for (std::size_t i = 0; i < settings.sandbox.catalog.size() && i < prices.size(); ++i) {
        // The whole entry is replaced, under the same id, so it still matches its pack. A product
        // with its own price in USD and a TRY entry in its table is sold at the TRY one when the
        // currency is TRY; without a match it keeps its own price.
        if (const auto it = prices[i].find(settings.currency); it != prices[i].end()) {
            settings.sandbox.catalog[i] = it->second;
        }
    }
    if (settings.publicKey.empty()) {
        Log::Warning("config/services: the store's public key is not set");
    }
    // Only a warning: the settings are returned and usable with no packs.
    if (settings.packs.empty()) {
        Log::Warning("config/services: the store has no products; the market is empty");
    }
    return settings;
}

// Collected anew at each call, in the order of the packs; empty when none is marked.
std::vector<std::string> StoreSettings::PromotionIds() const {
    std::vector<std::string> ids;
    for (const Pack& pack : packs) {
        if (pack.promotion) {
            ids.push_back(pack.id);
        }
    }
    return ids;
}

}  // namespace scene
