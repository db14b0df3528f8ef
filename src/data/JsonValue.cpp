/*
 * Appends keys to a JSON object value without looking for duplicates, so a repeated key is kept
 * twice.
 */
#include "data/JsonValue.h"

#include <stdexcept>

void JsonValue::Add(std::string key, JsonValue value) {
    auto* object = std::get_if<Object>(&value_);
    if (object == nullptr) {
        throw std::logic_error("JsonValue::Add on a value that is not an object");
    }
    object->emplace_back(std::move(key), std::move(value));
}
