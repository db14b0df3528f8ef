#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/JsonNode.h"

// Reads a JSON text one member or element at a time, with the grammar, leniency and bounds
// of JsonNode::Parse (which reads through it): a reader can walk a large document and keep
// only what it takes from it, instead of a tree of all of it. Every failure throws the
// JsonError that JsonNode::Parse gives for the same text, at the same byte.
//
// Members come in document order, a key given twice as often as it is given: a reader that
// keeps the last value of each key reads a document as JsonNode does.
class JsonPull {
public:
    // Starts at the text's value (past a byte-order mark and white space). Throws JsonError
    // for a text over JsonNode::MaxInputBytes or without a value.
    explicit JsonPull(std::string_view text);

    // When the next value is an object (or array), steps into it and answers true; else reads
    // nothing and answers false.
    bool EnterObject();
    bool EnterArray();
    // In an object stepped into: the next member's name, then true (its value is read next);
    // false at the object's end, which is stepped out of.
    bool NextMember(std::string& key);
    // In an array stepped into: true when another element follows (it is read next); false at
    // the array's end, which is stepped out of.
    bool NextElement();
    // The next value whole, as JsonNode::Parse would give it.
    JsonNode Read();
    // After the top value: nothing but white space may follow.
    void Finish();

    // The grammar's white space, and a bare word compared in any letter case with
    // `lowerWord` (as true, false and null are read).
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord);

private:
    struct Frame {
        char closer;
        // A value of this container was read: a ',' or the closer comes next.
        bool afterValue = false;
    };

    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailAt(const std::string& what, std::size_t at) const;
    void SkipSpace();
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool AtEnd() const { return pos_ >= text_.size(); }
    void CountNode();
    // Steps into the container opened by `opener` at the next value; false when none is.
    bool Enter(char opener);
    // Reads the ',' or sees the closer after a value of the innermost container.
    void AfterValue(Frame& frame);
    void Leave();

    JsonNode ParseValue(int depth);
    JsonNode ParseArray(int depth);
    JsonNode ParseObject(int depth);
    std::string ParseNumber();
    unsigned ParseHex4();
    std::string ParseString();
    void ParseEscape(std::string& out);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t nodes_ = 0;
    std::vector<Frame> frames_;
};
