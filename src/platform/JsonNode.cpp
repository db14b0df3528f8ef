/*
 * Parses JSON text by recursive descent into a tree of nodes and answers lookups on that tree.
 * Parse runs a JsonNodeParser over the text with a single cursor, pos_; a violation throws a
 * JsonError and no partial tree is returned. Scalars keep their text and are converted only when
 * AsInt, AsDouble or AsBool is called, while arrays and objects hold a shared Container that is
 * not changed once its node is built. Lookups that find nothing return one static absent node, so
 * they can be chained without checks.
 */
#include "platform/JsonNode.h"

#include "platform/Utf.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

// In an object keys[i] names children[i], so both vectors must grow, move and shrink together. An
// empty sorted tells the lookup to scan the keys in order.
struct JsonNode::Container {
    std::vector<JsonNode> children;
    std::vector<std::string> keys;  // objects only: the name of each child
    // Objects with many members: child indexes ordered by key, for binary search.
    std::vector<std::uint32_t> sorted;
};

namespace {

// Objects with more members than this get a sorted index; fewer are searched in order.
constexpr std::size_t kLinearSearchMembers = 8;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// lowerWord must already be lower case, because only text is folded. Only ASCII letters fold: 'T'
// is 0x54 and becomes 0x74, 't'.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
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

// The length of the valid UTF-8 sequence that starts at text[pos] (a byte of 0x80 or more),
// or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms, and 80 to BF because
    // they are continuation bytes; both end in the final else.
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
            // A smaller second byte would encode a code point below U+10000, which has a shorter
            // form.
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        return 0;
    }
    if (text.size() - pos < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        // Only the second byte has the narrowed range; later ones take 80 to BF. ED A0 80, which
        // would be the surrogate U+D800, fails here because A0 is above the 9F set for lead ED.
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// Names the byte at pos for an error message. Visible ASCII is quoted, and the rest, space
// included, is given in hex, so a line feed reads "byte 0x0A".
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

JsonError::JsonError(const std::string& what, std::size_t offset)
    : std::runtime_error("JSON: " + what + " at byte " + std::to_string(offset)), offset_(offset) {}

// Each parse method expects pos_ on the first character of its construct and leaves it just past
// the last one. White space between constructs is skipped by the document, array and object
// methods, not by the scalar ones.
class JsonNodeParser {
public:
    explicit JsonNodeParser(std::string_view text) : text_(text) {}

    JsonNode ParseDocument() {
        if (text_.size() > JsonNode::MaxInputBytes) {
            throw JsonError("text of " + std::to_string(text_.size()) +
                                " bytes is over the limit of " +
                                std::to_string(JsonNode::MaxInputBytes),
                            0);
        }
        // The mark is stepped over rather than cut off, so error offsets still count from the
        // start of the caller's text.
        if (text_.starts_with("\xEF\xBB\xBF")) {
            pos_ = 3;
        }
        SkipSpace();
        if (pos_ >= text_.size()) {
            throw JsonError("empty text, expected a value", pos_);
        }
        JsonNode root = ParseValue(0);
        SkipSpace();
        if (pos_ < text_.size()) {
            Fail("expected the end of the text after the value, found " + Describe(text_, pos_));
        }
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw JsonError(what, pos_); }
    [[noreturn]] void FailAt(const std::string& what, std::size_t at) const {
        throw JsonError(what, at);
    }

    void SkipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            ++pos_;
        }
    }

    // The '\0' at the end matches none of the characters the callers test for, so their loops and
    // comparisons stop there without a bounds check of their own. A real zero byte in the text
    // looks the same here, but Describe tells the two apart by position.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool AtEnd() const { return pos_ >= text_.size(); }

    // Containers count as well as their elements, so [1,2] uses three nodes. Member names are not
    // counted.
    void CountNode() {
        if (++nodes_ > JsonNode::MaxNodes) {
            Fail("more than " + std::to_string(JsonNode::MaxNodes) + " values");
        }
    }

    // depth is the number of containers around this value, 0 for the root.
    JsonNode ParseValue(int depth) {
        CountNode();
        if (AtEnd()) {
            Fail("expected a value, found the end of the text");
        }
        const char c = text_[pos_];
        if (c == '{' || c == '[') {
            // Bounds the recursion, and with it the stack used. With MaxDepth at 64, the 64th
            // nested bracket arrives with depth 63 and is accepted, and the 65th arrives with 64
            // and fails.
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
            // Takes the whole run of letters before comparing, so "trueish" is refused as one
            // unknown word instead of being read as true with something left over.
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
            // The spelling is kept as written, and AsBool compares it again without regard to
            // case.
            node.text_ = std::string(word);
        } else {
            Fail("expected a value, found " + Describe(text_, pos_));
        }
        return node;
    }

    JsonNode ParseArray(int depth) {
        ++pos_;  // '['
        auto container = std::make_shared<JsonNode::Container>();
        SkipSpace();
        // Testing for the bracket at the top of the loop is what admits a trailing comma: in [1,]
        // the comma is skipped and the next test sees ']'. In [,1] ParseValue gets the comma and
        // fails. If the text ends here, ParseValue reports that too, so the loop cannot run on.
        while (Peek() != ']') {
            container->children.push_back(ParseValue(depth));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                SkipSpace();
            } else if (Peek() != ']') {
                Fail("expected ',' or ']' after an array element, found " + Describe(text_, pos_));
            }
        }
        ++pos_;  // ']'
        JsonNode node;
        node.kind_ = JsonNode::Kind::Array;
        // The pointer becomes one to a const Container here, so any change to the contents has to
        // come before this line.
        node.container_ = std::move(container);
        return node;
    }

    JsonNode ParseObject(int depth) {
        ++pos_;  // '{'
        auto container = std::make_shared<JsonNode::Container>();
        SkipSpace();
        while (Peek() != '}') {
            // A closing brace after a comma has already ended the loop, so anything but a quote
            // here is an error, the end of the text included.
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
            // The key is stored just before its value to keep the two vectors in step. If
            // ParseValue throws, the whole container is discarded with the exception.
            container->keys.push_back(std::move(key));
            container->children.push_back(ParseValue(depth));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                SkipSpace();
            } else if (Peek() != '}') {
                Fail("expected ',' or '}' after an object member, found " + Describe(text_, pos_));
            }
        }
        ++pos_;  // '}'
        // Has to run after the last member is read and before the container is handed to the node
        // as const.
        MergeDuplicates(*container);
        JsonNode node;
        node.kind_ = JsonNode::Kind::Object;
        node.container_ = std::move(container);
        return node;
    }

    // A key given twice keeps its first position and its last value; large objects get their
    // sorted index. Sorting keeps this O(n log n) for objects with very many members.
    static void MergeDuplicates(JsonNode::Container& object) {
        const std::size_t count = object.keys.size();
        std::vector<bool> dropped(count, false);
        bool anyDropped = false;
        // With at most eight keys, comparing every pair takes no more than 28 comparisons and
        // needs no sorting.
        if (count <= kLinearSearchMembers) {
            for (std::size_t i = 1; i < count; ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (!dropped[j] && object.keys[j] == object.keys[i]) {
                        // The later value overwrites the earlier one in place: {"a":1,"b":2,"a":3}
                        // ends as a with 3, then b with 2. A third "a" would land in the same
                        // slot.
                        object.children[j] = std::move(object.children[i]);
                        dropped[i] = anyDropped = true;
                        break;
                    }
                }
            }
        } else {
            std::vector<std::uint32_t> order = SortedIndex(object);
            for (std::size_t run = 0; run < count;) {
                std::size_t next = run + 1;
                // Equal keys are neighbours in the sorted order, so one pass finds each group as
                // the range from run to next.
                while (next < count && object.keys[order[next]] == object.keys[order[run]]) {
                    ++next;
                }
                if (next - run > 1) {
                    // The sort is stable, so positions within a group ascend: the first entry is
                    // the key's first place in the document and the last holds its final value.
                    // For a key at positions 2, 5 and 9, child 9 moves to 2, and 5 and 9 are
                    // dropped.
                    object.children[order[run]] = std::move(object.children[order[next - 1]]);
                    for (std::size_t k = run + 1; k < next; ++k) {
                        dropped[order[k]] = anyDropped = true;
                    }
                }
                run = next;
            }
        }
        if (anyDropped) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (!dropped[i]) {
                    // Closes the gaps from front to back, which preserves document order. Skipping
                    // the equal case avoids moving a string or node onto itself, which could lose
                    // its content.
                    if (kept != i) {
                        object.keys[kept] = std::move(object.keys[i]);
                        object.children[kept] = std::move(object.children[i]);
                    }
                    ++kept;
                }
            }
            object.keys.resize(kept);
            object.children.resize(kept);
        }
        // Decided on the members left after merging, and built only now because closing the gaps
        // changed the positions. Twelve members of which five were dropped leave seven, so no
        // index is made.
        if (object.keys.size() > kLinearSearchMembers) {
            object.sorted = SortedIndex(object);
        }
    }

    // Returns the positions of the keys in key order and leaves the object as it is.
    // MergeDuplicates depends on equal keys staying in document order, hence the stable sort.
    static std::vector<std::uint32_t> SortedIndex(const JsonNode::Container& object) {
        std::vector<std::uint32_t> order(object.keys.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            // MaxNodes caps the children of an object at about a million, so a position fits in 32
            // bits.
            order[i] = static_cast<std::uint32_t>(i);
        }
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return object.keys[a] < object.keys[b];
        });
        return order;
    }

    // Only checks the JSON grammar and returns the literal text; no value is computed, so a number
    // of any size or precision is accepted here and range matters only in AsInt and AsDouble.
    std::string ParseNumber() {
        const std::size_t start = pos_;
        if (Peek() == '-') {
            ++pos_;
        }
        // A leading zero stands alone. In 01 the scan stops after the 0, and the check at the end
        // of the number rejects the 1.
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
        // Catches what would otherwise be left glued to the number, as in 12abc or 1.2.3, and
        // reports it at the offending character.
        if (IsDigit(Peek()) || IsLetter(Peek()) || Peek() == '.') {
            Fail("unexpected " + Describe(text_, pos_) + " in the number");
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    // Expects pos_ just past the 'u' and consumes four digits. For 20AC the value grows through
    // 0x2, 0x20 and 0x20A to 0x20AC.
    unsigned ParseHex4() {
        // pos_ never exceeds the size, so the subtraction cannot wrap, and the loop below may
        // index without further checks.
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
            ++pos_;
        }
        return value;
    }

    std::string ParseString() {
        // Kept so that an unclosed string is reported where it opens, not at the end of the text.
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
            // Control characters pass here too, which is how a raw line break inside a string is
            // accepted.
            if (byte < 0x80) {
                out.push_back(c);
                ++pos_;
                continue;
            }
            const std::size_t length = Utf8SequenceLength(text_, pos_);
            if (length == 0) {
                Fail("invalid UTF-8 in a string");
            }
            // Copies the whole sequence at once; stepping byte by byte would take a continuation
            // byte for a lead and fail.
            out.append(text_.substr(pos_, length));
            pos_ += length;
        }
    }

    // Called with pos_ just past the backslash. Most errors are reported at the backslash itself,
    // but a bad hex digit is reported where it stands.
    void ParseEscape(std::string& out) {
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
        // A low surrogate is legal only as the second half of a pair, and that half is consumed
        // further down, so one met here has no partner.
        if (code >= 0xDC00 && code <= 0xDFFF) {
            FailAt("\\u escape of a low surrogate without a high one", escape);
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            // substr gives a shorter piece near the end of the text, so a missing second escape
            // simply compares unequal.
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

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t nodes_ = 0;
};

// The parser only views the text, but the nodes own copies of what they keep, so the caller may
// release the text once this returns.
JsonNode JsonNode::Parse(std::string_view text) {
    return JsonNodeParser(text).ParseDocument();
}

const JsonNode& JsonNode::Absent() {
    // Built on first use and kept until the program ends, so references to it stay valid however
    // long callers hold them.
    static const JsonNode absent;
    return absent;
}

// The reference points into the shared container, so it is valid only while some node that shares
// that container is alive. Taking it from a temporary tree and keeping it would leave it dangling.
const JsonNode& JsonNode::operator[](std::string_view key) const {
    if (kind_ != Kind::Object) {
        return Absent();
    }
    const Container& object = *container_;
    if (object.sorted.empty()) {
        for (std::size_t i = 0; i < object.keys.size(); ++i) {
            if (object.keys[i] == key) {
                return object.children[i];
            }
        }
        return Absent();
    }
    // Finds the first key that is not less than the wanted one, which may be a different key or
    // the end, so equality is tested afterwards. Merging has left each key once, so there is at
    // most one match.
    const auto found = std::lower_bound(object.sorted.begin(), object.sorted.end(), key,
                                        [&](std::uint32_t index, std::string_view wanted) {
                                            return std::string_view(object.keys[index]) < wanted;
                                        });
    if (found != object.sorted.end() && object.keys[*found] == key) {
        return object.children[*found];
    }
    return Absent();
}

const JsonNode& JsonNode::operator[](std::size_t index) const {
    const std::span<const JsonNode> children = Children();
    return index < children.size() ? children[index] : Absent();
}

std::size_t JsonNode::Count() const {
    return Children().size();
}

bool JsonNode::HasKey(std::string_view key) const {
    // Parsed values always have a kind other than None, so a member whose value is null still
    // counts as present.
    return !(*this)[key].IsNone();
}

std::vector<std::string> JsonNode::Keys() const {
    if (kind_ != Kind::Object) {
        return {};
    }
    return container_->keys;
}

// The span refers to the container's own storage, so it has the same lifetime as a reference from
// the lookup operators.
std::span<const JsonNode> JsonNode::Children() const {
    if (!container_) {
        return {};
    }
    return container_->children;
}

// Works from the text whatever the kind, so the string " 42 " reads 42 just like a number would.
int JsonNode::AsInt() const {
    std::string_view text = text_;
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars accepts a minus sign but no plus, so the plus is removed by hand. The digit test
    // after it keeps "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || !IsDigit(text.front())) {
            return 0;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used and fit an int: "1.5" stops at the point and "2147483648" is out
    // of range, so both give 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return 0;
    }
    return value;
}

// Unlike AsInt this trims no white space, and a leading plus gives 0 because from_chars does not
// take it.
double JsonNode::AsDouble() const {
    const std::string_view text = text_;
    // from_chars alone would also take "inf", "nan" and hex digits.
    if (text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) {
        return 0;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A magnitude beyond double, such as 1e999, is reported as an error and also gives 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return 0;
    }
    return value;
}

// Judges the text and not the kind: the string "false" reads false, while the number 0 reads true
// because its text is not empty.
bool JsonNode::AsBool() const {
    if (EqualsIgnoringCase(text_, "true")) {
        return true;
    }
    if (EqualsIgnoringCase(text_, "false")) {
        return false;
    }
    return !text_.empty();
}
