#pragma once

#include <optional>
#include <string>

// One purchase as the offerwall hears of it. Its JSON form is an object whose keys are the
// field names; a field never set is null.
class SkuDetails {
public:
    std::optional<std::string> productId;
    std::string type = "inapp";
    std::optional<std::string> price;
    std::optional<std::string> price_amount_micros;
    std::string price_currency_code = "USD";
    std::string title;
    std::string description;

    std::string ToJson() const;
};
