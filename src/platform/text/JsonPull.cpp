/*
 * Reads a JSON text once from front to back, with pos_ marking how far it has come. A caller
 * either takes a value as a whole tree with Read, or steps into a container with EnterObject or
 * EnterArray and walks it with NextMember or NextElement, reading or entering each value before
 * asking for the next. Containers entered this way sit on the frames_ stack, whose size is also
 * the starting depth for Read, so both ways share one nesting limit and one count of values.
 * Malformed text ends in a JsonError with a byte offset.
 */
#include "platform/text/JsonPull.h"

#include "platform/text/Utf.h"

namespace {

// ASCII only, so the result does not depend on the locale as std::isalpha would.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the valid UTF-8 sequence that starts at text[pos] (a byte of 0x80 or more),
// or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the allowed range of the second byte
    // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms,
    // and 0xF5 and above would exceed U+10FFFF; all of these end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0;  // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            // A smaller second byte would encode a value that fits in three bytes.
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to length bytes from pos.
    if (text.size() - pos < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        // Only the second byte has a narrowed range. E0 80 80 fails because 80 is below A0, while
        // E2 82 AC (the euro sign) passes and gives 3.
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// Names what stands at pos for an error message: 'x' for a visible ASCII character, byte 0x20 for
// a space. Bytes of 0x80 and more are shown in hex too, so a message never carries half a UTF-8
// character.
std::string Describe(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return "the end of the text";
    }
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x21 && byte < 0x7f) {
        return std::string("'") + text[pos] + "'";
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

}  // namespace

// Only text is lowered, so lowerWord must already be in lower case or it can never match.
bool JsonPull::EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 0x20);
        }
        if (c != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

JsonPull::JsonPull(std::string_view text) : text_(text) {
    if (text_.size() > JsonNode::MaxInputBytes) {
        throw JsonError("text of " + std::to_string(text_.size()) + " bytes is over the limit of " +
                            std::to_string(JsonNode::MaxInputBytes),
                        0);
    }
    if (text_.starts_with("\xEF\xBB\xBF")) {
        // The mark is stepped over and not cut off, so error offsets still count its three bytes.
        pos_ = 3;
    }
    // Enter and ParseValue do not skip white space before a value, so whatever runs before them
    // has to leave pos_ on its first byte.
    SkipSpace();
    if (pos_ >= text_.size()) {
        throw JsonError("empty text, expected a value", pos_);
    }
}

void JsonPull::Fail(const std::string& what) const {
    throw JsonError(what, pos_);
}

void JsonPull::FailAt(const std::string& what, std::size_t at) const {
    throw JsonError(what, at);
}

void JsonPull::SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) {
        ++pos_;
    }
}

void JsonPull::CountNode() {
    // Containers count as well as what they hold, but member names do not: [1, 2] makes three.
    // Exactly MaxNodes values are accepted.
    if (++nodes_ > JsonNode::MaxNodes) {
        Fail("more than " + std::to_string(JsonNode::MaxNodes) + " values");
    }
}

bool JsonPull::Enter(char opener) {
    // On another kind of value nothing is consumed or counted, so the caller can still enter or
    // read it differently.
    if (Peek() != opener) {
        return false;
    }
    CountNode();
    // The same limit as in ParseValue: 64 containers may be open, and the 65th fails.
    if (frames_.size() >= static_cast<std::size_t>(JsonNode::MaxDepth)) {
        Fail("nesting deeper than " + std::to_string(JsonNode::MaxDepth) + " levels");
    }
    ++pos_;
    SkipSpace();
    frames_.push_back({opener == '{' ? '}' : ']'});
    return true;
}

bool JsonPull::EnterObject() {
    return Enter('{');
}

bool JsonPull::EnterArray() {
    return Enter('[');
}

// Takes the comma after the previous value. This waits until the next step because the caller
// reads the value in between. In [1,] the comma is taken here and the caller then finds the
// closer, which is how a trailing comma is accepted. With the flag unset nothing is consumed, so a
// comma before the first value is not skipped.
void JsonPull::AfterValue(Frame& frame) {
    if (!frame.afterValue) {
        return;
    }
    frame.afterValue = false;
    SkipSpace();
    if (Peek() == ',') {
        ++pos_;
        SkipSpace();
    } else if (Peek() != frame.closer) {
        Fail(frame.closer == ']'
                 ? "expected ',' or ']' after an array element, found " + Describe(text_, pos_)
                 : "expected ',' or '}' after an object member, found " + Describe(text_, pos_));
    }
}

// Needs pos_ on the closer. Popping destroys the frame that NextMember and NextElement hold a
// reference to, so they must return without touching it again.
void JsonPull::Leave() {
    ++pos_;  // the closer
    frames_.pop_back();
}

// Needs an object as the innermost open container. On false that object is already closed, key is
// unchanged, and the next step concerns the container around it.
bool JsonPull::NextMember(std::string& key) {
    Frame& frame = frames_.back();
    AfterValue(frame);
    if (Peek() == '}') {
        Leave();
        return false;
    }
    if (Peek() != '"') {
        Fail("expected a quoted member name or '}', found " + Describe(text_, pos_));
    }
    key = ParseString();
    SkipSpace();
    if (Peek() != ':') {
        Fail("expected ':' after the member name, found " + Describe(text_, pos_));
    }
    ++pos_;
    SkipSpace();
    // Set before the value is read: if the caller neither reads nor enters it, the next call finds
    // the value where a comma or closer should be and fails.
    frame.afterValue = true;
    return true;
}

bool JsonPull::NextElement() {
    Frame& frame = frames_.back();
    AfterValue(frame);
    if (Peek() == ']') {
        Leave();
        return false;
    }
    // Whether a value really stands here is left to the read that follows; for [,1] this returns
    // true and Read then reports the comma.
    frame.afterValue = true;
    return true;
}

JsonNode JsonPull::Read() {
    // With three containers entered, the value may nest 61 more levels.
    return ParseValue(static_cast<int>(frames_.size()));
}

void JsonPull::Finish() {
    SkipSpace();
    if (pos_ < text_.size()) {
        Fail("expected the end of the text after the value, found " + Describe(text_, pos_));
    }
}

JsonNode JsonPull::ParseValue(int depth) {
    CountNode();
    if (AtEnd()) {
        Fail("expected a value, found the end of the text");
    }
    const char c = text_[pos_];
    if (c == '{' || c == '[') {
        // depth counts the containers around this value, 0 at the top. The limit also bounds the
        // recursion through ParseObject and ParseArray, and with it the stack.
        if (depth >= JsonNode::MaxDepth) {
            Fail("nesting deeper than " + std::to_string(JsonNode::MaxDepth) + " levels");
        }
        return c == '{' ? ParseObject(depth + 1) : ParseArray(depth + 1);
    }
    JsonNode node;
    if (c == '"') {
        node.kind_ = JsonNode::Kind::String;
        node.text_ = ParseString();
    } else if (c == '-' || IsDigit(c)) {
        node.kind_ = JsonNode::Kind::Number;
        node.text_ = ParseNumber();
    } else if (IsLetter(c)) {
        const std::size_t start = pos_;
        // Takes the whole run of letters before comparing, so "nullable" is one unknown word and
        // not null with something after it.
        while (!AtEnd() && IsLetter(text_[pos_])) {
            ++pos_;
        }
        const std::string_view word = text_.substr(start, pos_ - start);
        if (EqualsIgnoringCase(word, "true") || EqualsIgnoringCase(word, "false")) {
            node.kind_ = JsonNode::Kind::Bool;
        } else if (EqualsIgnoringCase(word, "null")) {
            node.kind_ = JsonNode::Kind::Null;
        } else {
            FailAt("unknown word '" + std::string(word.substr(0, 32)) + "', expected a value",
                   start);
        }
        node.text_ = std::string(word);
    } else {
        Fail("expected a value, found " + Describe(text_, pos_));
    }
    return node;
}

JsonNode JsonPull::ParseArray(int depth) {
    ++pos_;  // '['
    std::vector<JsonNode> children;
    SkipSpace();
    if (Peek() != ']') {
        children.reserve(8);  // a board's lists: fewer regrowths
    }
    // Testing for the closer at the head covers both [] and the trailing comma of [1,]. A lone
    // comma, as in [,], reaches ParseValue and fails there.
    while (Peek() != ']') {
        children.push_back(ParseValue(depth));
        SkipSpace();
        if (Peek() == ',') {
            ++pos_;
            SkipSpace();
        } else if (Peek() != ']') {
            Fail("expected ',' or ']' after an array element, found " + Describe(text_, pos_));
        }
    }
    ++pos_;  // ']'
    return JsonNode::MakeArray(std::move(children));
}

// Accepts the same member syntax as NextMember with AfterValue, so a change to what is allowed
// belongs in both places.
JsonNode JsonPull::ParseObject(int depth) {
    ++pos_;  // '{'
    std::vector<std::string> keys;
    std::vector<JsonNode> children;
    SkipSpace();
    while (Peek() != '}') {
        if (Peek() != '"') {
            Fail("expected a quoted member name or '}', found " + Describe(text_, pos_));
        }
        std::string key = ParseString();
        SkipSpace();
        if (Peek() != ':') {
            Fail("expected ':' after the member name, found " + Describe(text_, pos_));
        }
        ++pos_;
        SkipSpace();
        // A repeated name is simply added again; MakeObject merges the pairs once the object is
        // complete.
        keys.push_back(std::move(key));
        children.push_back(ParseValue(depth));
        SkipSpace();
        if (Peek() == ',') {
            ++pos_;
            SkipSpace();
        } else if (Peek() != '}') {
            Fail("expected ',' or '}' after an object member, found " + Describe(text_, pos_));
        }
    }
    ++pos_;  // '}'
    return JsonNode::MakeObject(std::move(keys), std::move(children));
}

std::string JsonPull::ParseNumber() {
    const std::size_t start = pos_;
    if (Peek() == '-') {
        ++pos_;
    }
    // A leading zero stands alone: in 012 only the 0 is taken, and the last check of this method
    // refuses the 1.
    if (Peek() == '0') {
        ++pos_;
    } else if (IsDigit(Peek())) {
        while (IsDigit(Peek())) {
            ++pos_;
        }
    } else {
        Fail("expected a digit in the number, found " + Describe(text_, pos_));
    }
    if (Peek() == '.') {
        ++pos_;
        if (!IsDigit(Peek())) {
            Fail("expected a digit after the decimal point, found " + Describe(text_, pos_));
        }
        while (IsDigit(Peek())) {
            ++pos_;
        }
    }
    if (Peek() == 'e' || Peek() == 'E') {
        ++pos_;
        if (Peek() == '+' || Peek() == '-') {
            ++pos_;
        }
        if (!IsDigit(Peek())) {
            Fail("expected a digit in the exponent, found " + Describe(text_, pos_));
        }
        while (IsDigit(Peek())) {
            ++pos_;
        }
    }
    // Refuses what would otherwise be left over as a separate token, as in 1.2.3 or 12px.
    if (IsDigit(Peek()) || IsLetter(Peek()) || Peek() == '.') {
        Fail("unexpected " + Describe(text_, pos_) + " in the number");
    }
    return std::string(text_.substr(start, pos_ - start));
}

unsigned JsonPull::ParseHex4() {
    // pos_ is at most the text's size, so the subtraction cannot wrap. Checking once here lets the
    // loop read four bytes without further tests.
    if (text_.size() - pos_ < 4) {
        Fail("\\u escape cut off by the end of the text");
    }
    unsigned value = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = text_[pos_];
        value <<= 4;
        if (IsDigit(c)) {
            value |= static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<unsigned>(c - 'A' + 10);
        } else {
            Fail("expected a hex digit in the \\u escape, found " + Describe(text_, pos_));
        }
        // Moves on only after a good digit, so a failure gives the offset of the bad one.
        ++pos_;
    }
    return value;
}

std::string JsonPull::ParseString() {
    // Kept so that an unclosed string is reported where it opened and not at the end of the text.
    const std::size_t open = pos_;
    ++pos_;  // '"'
    std::string out;
    for (;;) {
        if (AtEnd()) {
            FailAt("string not closed before the end of the text", open);
        }
        const char c = text_[pos_];
        if (c == '"') {
            ++pos_;
            return out;
        }
        if (c == '\\') {
            ++pos_;
            ParseEscape(out);
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            // The plain run up to the next quote, escape or multibyte character, at once.
            std::size_t end = pos_ + 1;
            while (end < text_.size() && text_[end] != '"' && text_[end] != '\\' &&
                   static_cast<unsigned char>(text_[end]) < 0x80) {
                ++end;
            }
            // The byte at pos_ is neither a quote nor a backslash here, so the run holds at least
            // one byte and the loop advances.
            out.append(text_.substr(pos_, end - pos_));
            pos_ = end;
            continue;
        }
        // Checked before copying, so no invalid sequence gets into out.
        const std::size_t length = Utf8SequenceLength(text_, pos_);
        if (length == 0) {
            Fail("invalid UTF-8 in a string");
        }
        out.append(text_.substr(pos_, length));
        pos_ += length;
    }
}

void JsonPull::ParseEscape(std::string& out) {
    // The offset of the backslash, just before pos_, so that an error names the start of the
    // escape and not the point reached inside it.
    const std::size_t escape = pos_ - 1;
    if (AtEnd()) {
        FailAt("escape cut off by the end of the text", escape);
    }
    const char c = text_[pos_++];
    switch (c) {
        case '"':
            out.push_back('"');
            return;
        case '\\':
            out.push_back('\\');
            return;
        case '/':
            out.push_back('/');
            return;
        case 'b':
            out.push_back('\b');
            return;
        case 'f':
            out.push_back('\f');
            return;
        case 'n':
            out.push_back('\n');
            return;
        case 'r':
            out.push_back('\r');
            return;
        case 't':
            out.push_back('\t');
            return;
        case 'u':
            break;
        default:
            FailAt("invalid escape \\" + Describe(text_, pos_ - 1) + " in a string", escape);
    }
    char32_t code = ParseHex4();
    if (code >= 0xDC00 && code <= 0xDFFF) {
        FailAt("\\u escape of a low surrogate without a high one", escape);
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
        if (text_.substr(pos_, 2) != "\\u") {
            FailAt("\\u escape of a high surrogate without a low one", escape);
        }
        pos_ += 2;
        const char32_t low = ParseHex4();
        if (low < 0xDC00 || low > 0xDFFF) {
            FailAt("\\u escape of a high surrogate without a low one", escape);
        }
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    Utf::AppendUtf8(out, code);
}
