/*
 * Pins down how JsonNode turns text into a tree and reads values out of it. Nodes are reached by
 * key or index, and reading one as an int, bool, double or string gives a fallback value where
 * nothing fits. The first tests walk a whole save file and the nodes it lacks, then a table fixes
 * the conversions. Later ones cover key order, lenient syntax, shared ownership, error messages
 * and the limits on depth, size and value count. Bad text surfaces as an exception from Parse,
 * which ErrorOf turns into a message and a byte offset to compare.
 */
#include "platform/text/JsonNode.h"
#include "support/Numbered.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Catches the JsonError of a failed parse and hands back its message, storing the byte offset if
// the caller asked for it. When the text parses, the offset is left as it was and the result is
// "no error", which contains none of the expected messages, so a missing failure shows up in the
// comparison.
std::string ErrorOf(std::string_view text, std::size_t* offset = nullptr) {
    try {
        JsonNode::Parse(text);
    } catch (const JsonError& e) {
        if (offset != nullptr) {
            *offset = e.Offset();
        }
        return e.what();
    }
    return "no error";
}

// A save file as the game's writer makes it: no white space, booleans True/False unquoted.
constexpr const char* kSaveFile =
    "{\"currentGolds\":125,\"activeCategory\":2,\"activeLevelIndex\":3,\"savedBoardStates\":["
    "{\"categoryId\":2,\"levelIndex\":3,\"wordBoardSize\":3,\"nextHintIndex\":1,"
    "\"puzzleDimension\":5,\"version\":2,\"eggsShown\":True,\"words\":[\"ŞEKER\",\"KEDİ\"],"
    "\"puzzles\":[\"0;1;2\",\"3;2;1\"],\"foundWords\":[False,True],"
    "\"tileLetters\":[\"Ş\",\"E\",\"K\",\"E\",\"R\",\"D\",\"İ\",\"A\",\"B\"],"
    "\"hintLetters\":[\"0,1\"],\"eggIndexes\":[]}],"
    "\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"a \\\"quoted\\\" \\\\ level\"}";

}  // namespace

TEST(JsonNodeTest, ReadsASaveFile) {
    const JsonNode root = JsonNode::Parse(kSaveFile);
    ASSERT_TRUE(root.IsObject());
    EXPECT_EQ(root["currentGolds"].AsInt(), 125);
    EXPECT_EQ(root["lastWeeklyIndex"].AsInt(), -1);
    EXPECT_EQ(root["weeklyLevel"].Value(), "a \"quoted\" \\ level");
    const JsonNode& boards = root["savedBoardStates"];
    ASSERT_TRUE(boards.IsArray());
    ASSERT_EQ(boards.Count(), 1u);
    const JsonNode& board = boards[0];
    EXPECT_TRUE(board["eggsShown"].AsBool());
    // A boolean keeps the spelling of the file as its text, so the capital T survives although
    // AsBool accepts it as true.
    EXPECT_EQ(board["eggsShown"].Value(), "True");
    EXPECT_FALSE(board["foundWords"][0].AsBool());
    EXPECT_TRUE(board["foundWords"][1].AsBool());
    EXPECT_EQ(board["words"][0].Value(), "ŞEKER");
    EXPECT_EQ(board["tileLetters"].Count(), 9u);
    EXPECT_EQ(board["eggIndexes"].Count(), 0u);
    // An empty array still counts as an array, which sets it apart from an absent node that also
    // has a count of 0.
    EXPECT_TRUE(board["eggIndexes"].IsArray());
    std::string letters;
    for (const JsonNode& letter : board["tileLetters"]) {
        letters += letter.Value();
    }
    EXPECT_EQ(letters, "ŞEKERDİAB");
    // Keys come in the order of the document, not sorted.
    EXPECT_EQ(root.Keys(),
              (std::vector<std::string>{"currentGolds", "activeCategory", "activeLevelIndex",
                                        "savedBoardStates", "lastWeeklyIndex", "weeklyLevel"}));
}

TEST(JsonNodeTest, AbsentNodesReadAsZeroFalseAndEmpty) {
    const JsonNode root = JsonNode::Parse("{\"a\":[1,2],\"s\":\"x\"}");
    // Each entry takes the address of what the index operator returns, so a failed lookup has to
    // give a reference that outlives the expression. The cases miss in different ways: an unknown
    // key, a chain that goes on from an absent node, index 2 in an array of two, a key on an
    // array, an index or key on a string, and a key on the string that root[0] would have to give.
    const JsonNode* absents[] = {&root["missing"], &root["missing"]["deeper"][3],
                                 &root["a"][2],    &root["a"]["key"],
                                 &root["s"][0],    &root["s"]["key"],
                                 &root[0]["a"],    &JsonNode::Absent()};
    for (const JsonNode* node : absents) {
        EXPECT_TRUE(node->IsNone());
        EXPECT_TRUE(*node == nullptr);
        EXPECT_TRUE(nullptr == *node);
        EXPECT_EQ(node->AsInt(), 0);
        EXPECT_FALSE(node->AsBool());
        EXPECT_EQ(node->Count(), 0u);
        EXPECT_EQ(node->Value(), "");
        EXPECT_TRUE(node->Keys().empty());
        // Equal iterators make a range-for over an absent node run zero times, so callers can loop
        // without checking first.
        EXPECT_EQ(node->begin(), node->end());
        EXPECT_FALSE(node->IsArray() || node->IsObject() || node->IsString());
    }
    EXPECT_FALSE(root["a"] == nullptr);
    EXPECT_TRUE(root["a"] != nullptr);
    // A default-constructed node also compares equal to nullptr, just like a failed lookup.
    EXPECT_TRUE(JsonNode() == nullptr);
    // A JSON null is present, not absent.
    const JsonNode withNull = JsonNode::Parse("{\"n\":null}");
    // IsNone and IsNull answer different questions: the first is about a member that is not there,
    // the second about a member whose value is null. HasKey sides with the first, so it is true
    // for "n" and false for "m".
    EXPECT_FALSE(withNull["n"].IsNone());
    EXPECT_TRUE(withNull["n"].IsNull());
    EXPECT_TRUE(withNull.HasKey("n"));
    EXPECT_FALSE(withNull.HasKey("m"));
}

// Each row gives one JSON text and what AsInt, AsBool and Value must return for it. AsInt does not
// clamp or round: 2147483648 is one above the largest int and gives 0, and 12.5 gives 0 rather
// than 12. AsBool looks at the text and not at the amount, so the number 0 is true because its
// text "0" is not empty, while "" and the containers are false.
TEST(JsonNodeTest, ReadingTable) {
    const struct {
        const char* json;
        int asInt;
        bool asBool;
        const char* value;
    } cases[] = {
        // numbers: decimal 32-bit integers, else 0; the literal text stays
        {"0", 0, true, "0"},
        {"123", 123, true, "123"},
        {"-45", -45, true, "-45"},
        {"2147483647", 2147483647, true, "2147483647"},
        {"-2147483648", std::numeric_limits<int>::min(), true, "-2147483648"},
        {"2147483648", 0, true, "2147483648"},
        {"12.5", 0, true, "12.5"},
        {"1.50", 0, true, "1.50"},
        {"1e3", 0, true, "1e3"},
        {"-0", 0, true, "-0"},
        // strings read as numbers the same way, with the standard parse's sign and spaces
        {"\"42\"", 42, true, "42"},
        {"\" +7 \"", 7, true, " +7 "},
        {"\"-8\"", -8, true, "-8"},
        {"\"+-8\"", 0, true, "+-8"},
        {"\"abc\"", 0, true, "abc"},
        {"\"\"", 0, false, ""},
        // booleans: true/false in any case, else true exactly when the text is not empty
        {"true", 0, true, "true"},
        {"True", 0, true, "True"},
        {"TRUE", 0, true, "TRUE"},
        {"false", 0, false, "false"},
        {"False", 0, false, "False"},
        {"fAlSe", 0, false, "fAlSe"},
        {"\"true\"", 0, true, "true"},
        {"\"False\"", 0, false, "False"},
        {"\"no\"", 0, true, "no"},
        {"null", 0, true, "null"},
        {"Null", 0, true, "Null"},
        // containers have no text
        {"[]", 0, false, ""},
        {"{}", 0, false, ""},
        {"[1]", 0, false, ""},
        // escapes are decoded
        {"\"a\\\"b\"", 0, true, "a\"b"},
        {"\"\\\\ \\/ \\b\\f\\n\\r\\t\"", 0, true, "\\ / \b\f\n\r\t"},
        {"\"\\u00e7\\u011F\\u0130\"", 0, true, "çğİ"},
        {"\"\\ud83d\\ude00\"", 0, true, "😀"},
        {"\"ŞEKER\"", 0, true, "ŞEKER"},
        {"\"tab\there\"", 0, true, "tab\there"},  // lenient: raw control characters
    };
    for (const auto& c : cases) {
        const JsonNode node = JsonNode::Parse(c.json);
        EXPECT_EQ(node.AsInt(), c.asInt) << c.json;
        EXPECT_EQ(node.AsBool(), c.asBool) << c.json;
        EXPECT_EQ(node.Value(), c.value) << c.json;
        // The same value inside an object reads the same.
        const JsonNode wrapped = JsonNode::Parse(std::string("{\"k\":") + c.json + "}");
        EXPECT_EQ(wrapped["k"].AsInt(), c.asInt) << c.json;
        EXPECT_EQ(wrapped["k"].AsBool(), c.asBool) << c.json;
        EXPECT_EQ(wrapped["k"].Value(), c.value) << c.json;
    }
    // This case stands outside the table because a const char* there would end at the NUL. The
    // explicit length of 3 keeps the expected string whole for the same reason.
    const JsonNode nul = JsonNode::Parse("\"a\\u0000b\"");
    EXPECT_EQ(nul.Value(), std::string("a\0b", 3));
}

TEST(JsonNodeTest, KindsAndDoubles) {
    const JsonNode root = JsonNode::Parse("[1, \"s\", true, null, [], {}, 2.5e1, \"nan\"]");
    EXPECT_TRUE(root[0].IsNumber());
    EXPECT_TRUE(root[1].IsString());
    EXPECT_TRUE(root[2].IsBool());
    EXPECT_TRUE(root[3].IsNull());
    EXPECT_TRUE(root[4].IsArray());
    EXPECT_TRUE(root[5].IsObject());
    EXPECT_EQ(root[6].AsDouble(), 25.0);
    // The string "nan" has to read as 0.0. A real NaN would fail here, since it compares unequal
    // to everything.
    EXPECT_EQ(root[7].AsDouble(), 0.0);
    EXPECT_EQ(root[1].AsDouble(), 0.0);
    EXPECT_EQ(root.Count(), 8u);
    EXPECT_EQ(root.Children().size(), 8u);
}

// A repeated key keeps the place of its first appearance but takes the last value. With b:1, a:2,
// c:3, a:4 the order stays b, a, c and the values become 1, 4, 3, so the count is 3 and not 4.
TEST(JsonNodeTest, ObjectsKeepDocumentOrderAndTheLastOfDuplicateKeys) {
    const JsonNode root = JsonNode::Parse("{\"b\":1,\"a\":2,\"c\":3,\"a\":4}");
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(root["a"].AsInt(), 4);
    EXPECT_EQ(root.Count(), 3u);
    EXPECT_EQ(root[1].AsInt(), 4);  // an object indexes its member values in order
    std::vector<int> values;
    for (const JsonNode& value : root) {
        values.push_back(value.AsInt());
    }
    EXPECT_EQ(values, (std::vector<int>{1, 4, 3}));
}

// Checks lookup with many members, where a repeated key must still replace the right one. The loop
// adds k0 to k499, then k7 comes again with -7 and an empty key follows, which makes 500 + 1 = 501
// members.
TEST(JsonNodeTest, LargeObjectsFindEveryKey) {
    std::string text = "{";
    for (int i = 0; i < 500; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    text += "\"k7\":-7,\"\":1}";  // a duplicate and an empty key
    const JsonNode root = JsonNode::Parse(text);
    EXPECT_EQ(root.Count(), 501u);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(root[Numbered("k", i)].AsInt(), i == 7 ? -7 : i);
    }
    EXPECT_TRUE(root.HasKey(""));
    EXPECT_FALSE(root.HasKey("k500"));
    // The second k7 did not move the member to the end: it still stands at index 7, and the empty
    // key is last.
    EXPECT_EQ(root.Keys()[7], "k7");
    EXPECT_EQ(root.Keys().back(), "");
}

TEST(JsonNodeTest, LenientForms) {
    // The comma before the closing bracket adds no element, so the count is 2 and not 3.
    EXPECT_EQ(JsonNode::Parse("[1,2,]").Count(), 2u);
    EXPECT_EQ(JsonNode::Parse("{\"a\":1,}")["a"].AsInt(), 1);
    // The three leading bytes are the UTF-8 byte order mark, which is skipped before the first
    // value.
    EXPECT_EQ(JsonNode::Parse("\xEF\xBB\xBF{\"a\":1}")["a"].AsInt(), 1);
    EXPECT_EQ(JsonNode::Parse(" \t\r\n{ \"a\" : [ TRUE , NULL ] }\n")["a"].Count(), 2u);
}

TEST(JsonNodeTest, CopiesShareTheTree) {
    JsonNode copy;
    {
        const JsonNode root = JsonNode::Parse("{\"a\":{\"b\":[5]}}");
        // The root goes out of scope at the end of this block, so the copied child has to keep its
        // part of the tree alive by itself.
        copy = root["a"];
    }
    EXPECT_EQ(copy["b"][0].AsInt(), 5);
}

// Each row pairs a broken text with a part of the message and the byte where the fault is
// reported. Mostly that is the unexpected character: in {"a" 1} the digit is byte 5. An unclosed
// string points back at its opening quote, and a bad escape or lone surrogate at its backslash, as
// in ["a\x"], where that is byte 3. A text that ends too early gives its length, so three spaces
// report 3.
TEST(JsonNodeTest, ParseErrorsNameWhatWasWrongAndWhere) {
    const struct {
        std::string text;
        const char* what;
        std::size_t offset;
    } cases[] = {
        {"", "empty text", 0},
        {"   ", "empty text", 3},
        {"{", "expected a quoted member name or '}', found the end of the text", 1},
        {"{,}", "expected a quoted member name or '}', found ','", 1},
        {"{a:1}", "expected a quoted member name or '}', found 'a'", 1},
        {"{\"a\" 1}", "expected ':' after the member name, found '1'", 5},
        {"{\"a\":1 \"b\":2}", "expected ',' or '}' after an object member, found '\"'", 7},
        {"[1,2", "expected ',' or ']' after an array element, found the end of the text", 4},
        {"[1 2]", "expected ',' or ']' after an array element, found '2'", 3},
        {"[,]", "expected a value, found ','", 1},
        {"[1,,2]", "expected a value, found ','", 3},
        {"{\"a\":}", "expected a value, found '}'", 5},
        {"tru", "unknown word 'tru'", 0},
        {"[yes]", "unknown word 'yes'", 1},
        {"\"abc", "string not closed before the end of the text", 0},
        {"[\"a\\x\"]", "invalid escape \\'x'", 3},
        {"\"\\u12G4\"", "expected a hex digit in the \\u escape, found 'G'", 5},
        {"\"\\u12", "\\u escape cut off by the end of the text", 3},
        {"\"\\ud800\"", "high surrogate without a low one", 1},
        {"\"\\ud800\\u0041\"", "high surrogate without a low one", 1},
        {"\"\\udc00\"", "low surrogate without a high one", 1},
        {"01", "unexpected '1' in the number", 1},
        {"1.", "expected a digit after the decimal point, found the end of the text", 2},
        {"-", "expected a digit in the number", 1},
        {"1e+", "expected a digit in the exponent", 3},
        {"+1", "expected a value, found '+'", 0},
        {"12abc", "unexpected 'a' in the number", 2},
        {"[1] x", "expected the end of the text after the value, found 'x'", 4},
        {"{} {}", "expected the end of the text after the value, found '{'", 3},
        {"\"ok\xFF\"", "invalid UTF-8 in a string", 3},
        {"\"\xC3\"", "invalid UTF-8 in a string", 1},
        {"\"\xED\xA0\x80\"", "invalid UTF-8 in a string", 1},
        {"\x01", "expected a value, found byte 0x01", 0},
    };
    for (const auto& c : cases) {
        // A start value that no row expects, so an offset that was never written makes the
        // comparison fail instead of passing by chance.
        std::size_t offset = 12345;
        const std::string what = ErrorOf(c.text, &offset);
        EXPECT_NE(what.find(c.what), std::string::npos) << c.text << " gave: " << what;
        EXPECT_EQ(offset, c.offset) << c.text << " gave: " << what;
        // The offset must also be readable in the message itself, for callers that only log
        // what().
        EXPECT_NE(what.find("at byte " + std::to_string(c.offset)), std::string::npos) << what;
    }
}

TEST(JsonNodeTest, JsonErrorIsARuntimeError) {
    // Callers can catch a parse failure as a plain std::runtime_error without knowing JsonError.
    EXPECT_THROW(JsonNode::Parse("{"), std::runtime_error);
}

TEST(JsonNodeTest, NestingIsLimitedTo64Levels) {
    // Both texts are well formed apart from their depth, so the limit alone decides. The 64th
    // bracket is still accepted; the 65th is refused, and counting from 0 it sits at byte 64.
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    const JsonNode ok = JsonNode::Parse(deepest);
    EXPECT_TRUE(ok[0][0][0].IsArray());
    std::size_t offset = 0;
    const std::string tooDeep = std::string(65, '[') + std::string(65, ']');
    EXPECT_NE(ErrorOf(tooDeep, &offset).find("nesting deeper than 64 levels"), std::string::npos);
    EXPECT_EQ(offset, 64u);
    // Far deeper input fails just as fast, without exhausting the stack.
    EXPECT_NE(ErrorOf(std::string(1000000, '[')).find("nesting deeper"), std::string::npos);
    // Braces never get as deep as brackets: the second one stands where a member name is due, so
    // the parse ends there with that message and not with the nesting one.
    EXPECT_NE(ErrorOf(std::string(100000, '{')).find("expected a quoted member name"),
              std::string::npos);
}

TEST(JsonNodeTest, InputAndValueCountAreLimited) {
    // One digit followed by spaces is a valid number with trailing white space, so only its
    // length, one byte over the limit, can be the reason for the refusal.
    std::string huge(JsonNode::MaxInputBytes + 1, ' ');
    huge[0] = '1';
    EXPECT_NE(ErrorOf(huge).find("over the limit of 16777216"), std::string::npos);

    std::string many = "[";
    // The loop writes MaxNodes zeros and the line after it one more, so the elements alone exceed
    // the limit. At two bytes each they make about 2 MB, well below the input limit, so it is the
    // value count that is refused.
    for (std::size_t i = 0; i < JsonNode::MaxNodes; ++i) {
        many += "0,";
    }
    many += "0]";
    EXPECT_NE(ErrorOf(many).find("more than 1048576 values"), std::string::npos);
}
