#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A JSON text that does not parse: the message names what was wrong and the byte offset.
class JsonError : public std::runtime_error {
public:
    JsonError(const std::string& what, std::size_t offset);
    // The byte offset in the text where the problem was found.
    std::size_t Offset() const { return offset_; }

private:
    std::size_t offset_;
};

// A lenient JSON reader into an immutable tree of nodes, with the reading properties that
// the save file relies on: an absent key gives an absent node that compares equal
// to none and reads as 0, false and an empty array; numbers read as decimal 32-bit integers
// or 0; booleans read true/false in any letter case, otherwise true exactly when the text is
// not empty; strings have their escapes decoded.
//
// Lenient: the bare words true, false and null are accepted in any letter case (the save
// file writes True/False), a comma may follow the last element of an array or object, a
// leading UTF-8 byte-order mark is skipped, and control characters may stand unescaped in
// strings. A key given twice keeps its first position and its last value. Bounded: at most
// MaxInputBytes of text, MaxDepth levels of nesting and MaxNodes values. Strings must be
// valid UTF-8, and \u escapes must pair their surrogates.
//
// Copies are cheap: nodes share their (immutable) children. JsonPull reads the same texts a
// member at a time.
class JsonNode {
public:
    enum class Kind : std::uint8_t { None, Null, Bool, Number, String, Array, Object };

    static constexpr std::size_t MaxInputBytes = std::size_t{16} << 20;
    static constexpr int MaxDepth = 64;
    static constexpr std::size_t MaxNodes = std::size_t{1} << 20;

    // An absent node.
    JsonNode() = default;

    // Parses a whole JSON text (any value at the top). Throws JsonError.
    static JsonNode Parse(std::string_view text);
    // The shared absent node that lookups return when there is nothing.
    static const JsonNode& Absent();

    Kind GetKind() const { return kind_; }
    // True for an absent node (a missing key or index), not for a JSON null.
    bool IsNone() const { return kind_ == Kind::None; }
    bool operator==(std::nullptr_t) const { return IsNone(); }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // The member `key` of an object; the absent node otherwise.
    const JsonNode& operator[](std::string_view key) const;
    // The element `index` of an array (or the index-th member value of an object); the absent
    // node when out of range or not a container.
    const JsonNode& operator[](std::size_t index) const;
    // The number of elements or members; 0 for everything else.
    std::size_t Count() const;
    // True when this is an object with the member `key`.
    bool HasKey(std::string_view key) const;
    // The member names of an object in document order; empty otherwise.
    std::vector<std::string> Keys() const;

    // Value() parsed as a decimal 32-bit integer (white space around it and a sign allowed),
    // else 0. An absent node reads 0.
    int AsInt() const;
    // Value() parsed as a decimal number (JSON number syntax), else 0.
    double AsDouble() const;
    // True or false when Value() is "true" or "false" in any letter case, otherwise true
    // exactly when Value() is not empty (so a JSON null, whose text is "null", reads true).
    // An absent node, an array and an object read false.
    bool AsBool() const;
    // A string's decoded text (UTF-8); the literal text of a number, boolean or null as it
    // stands in the document ("True", "1.50"); empty for containers and absent nodes.
    const std::string& Value() const { return text_; }

    // The elements of an array or the member values of an object, in document order; empty
    // for everything else (so an absent node iterates as an empty array).
    std::span<const JsonNode> Children() const;
    const JsonNode* begin() const { return Children().data(); }
    const JsonNode* end() const { return Children().data() + Children().size(); }

private:
    friend class JsonPull;
    struct Container;

    // The containers of a parsed text; an object's key given twice keeps its first position
    // and its last value.
    static JsonNode MakeArray(std::vector<JsonNode> children);
    static JsonNode MakeObject(std::vector<std::string> keys, std::vector<JsonNode> children);

    Kind kind_ = Kind::None;
    std::string text_;
    std::shared_ptr<const Container> container_;
};
