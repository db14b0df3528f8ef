#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A value for the JSON writers: null, an integer, a boolean, a string, an array or an
// object whose keys keep the order in which they were added.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>;

    // An empty object.
    JsonValue() : value_(Object{}) {}
    JsonValue(std::nullptr_t) : value_(nullptr) {}
    JsonValue(int number) : value_(number) {}
    JsonValue(bool flag) : value_(flag) {}
    JsonValue(std::string text) : value_(std::move(text)) {}
    JsonValue(const char* text) : value_(std::string(text)) {}
    JsonValue(Array array) : value_(std::move(array)) {}
    JsonValue(Object object) : value_(std::move(object)) {}

    // Appends a key to an object; throws std::logic_error when this is not an object.
    void Add(std::string key, JsonValue value);

    const std::variant<std::nullptr_t, int, bool, std::string, Array, Object>& value() const {
        return value_;
    }

    bool operator==(const JsonValue&) const = default;

private:
    std::variant<std::nullptr_t, int, bool, std::string, Array, Object> value_;
};
