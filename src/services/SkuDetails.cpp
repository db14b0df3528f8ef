/*
 * Writes one purchase as a JSON object, its keys in the order of the calls in ToJson.
 */
#include "services/SkuDetails.h"

#include "platform/text/JsonWriter.h"

namespace {

// Writes the key in both cases, so an unset value still appears, as null; a value set to "" stays
// a string.
void Field(JsonWriter& json, const char* key, const std::optional<std::string>& value) {
    json.Key(key);
    if (value) {
        json.String(*value);
    } else {
        json.Null();
    }
}

}  // namespace

std::string SkuDetails::ToJson() const {
    JsonWriter json;
    json.BeginObject();
    Field(json, "productId", productId);
    json.Key("type").String(type);
    Field(json, "price", price);
    Field(json, "price_amount_micros", price_amount_micros);
    json.Key("price_currency_code").String(price_currency_code);
    json.Key("title").String(title);
    json.Key("description").String(description);
    json.EndObject();
    return json.str();
}
