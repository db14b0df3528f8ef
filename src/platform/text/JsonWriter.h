#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes standard, compact JSON (for state dumps and tool output). Strings are written as
// UTF-8 with the escapes JSON requires. Calls must nest properly; a key goes before each
// value inside an object.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& Double(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    // Inserts an already formed JSON value.
    JsonWriter& Raw(std::string_view json);

    const std::string& str() const { return out_; }

    // `text` as a quoted JSON string.
    static std::string Quote(std::string_view text);
    // The same, appended to `out`.
    static void AppendQuoted(std::string& out, std::string_view text);

private:
    void BeforeValue();

    std::string out_;
    // One entry per open container: true while it has no element yet.
    std::vector<bool> first_;
    bool afterKey_ = false;
};
