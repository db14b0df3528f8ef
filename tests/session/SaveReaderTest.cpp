// The save reader reads a document as the document's tree (JsonNode) reads it, without
// making the tree: forms an older game or a hand wrote read the same, and damage is named
// by the same fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/JsonNode.h"
#include "session/SaveReader.h"
#include "session/SaveSeal.h"

namespace {

// One board of the save as text. `extra` goes in just before the closing brace, so it has to begin
// with a comma. A key in it that the board already has comes later in the text, and the later
// value counts: Board(1, ",\"words\":[\"AB\"]") is a board whose words are just AB.
std::string Board(int level, const std::string& extra = "") {
    return "{\"categoryId\":1,\"levelIndex\":" + std::to_string(level) +
           ",\"wordBoardSize\":2,\"nextHintIndex\":1,\"puzzleDimension\":2,\"version\":2,"
           "\"eggsShown\":True,\"words\":[\"EV\",\"EŞ\"],\"puzzles\":[\"0;1;2\",\"0;2;1\"],"
           "\"foundWords\":[True,False],\"tileLetters\":[\"E\",\"V\",\"Ş\",\"A\"],"
           "\"hintLetters\":[\"1,0\"],\"eggIndexes\":[\"1,1\"]" +
           extra + "}";
}

// `boards` is the whole value of savedBoardStates, brackets included, so a case can also pass null
// or an object. `more` sits between activeLevelIndex and savedBoardStates and has to end with a
// comma. Its place decides which duplicate wins: a currentGolds in `more` follows the 42 and
// replaces it, while a savedBoardStates in `more` precedes `boards` and is replaced by it.
std::string Document(const std::string& boards, const std::string& more = "") {
    return "{\"currentGolds\":42,\"activeCategory\":2,\"activeLevelIndex\":1," + more +
           "\"savedBoardStates\":" + boards + ",\"lastWeeklyIndex\":3,\"weeklyLevel\":\"\"}";
}

// `fault` is a fragment that the reader's message has to contain, not the whole message; `what`
// only labels a failing case.
struct Case {
    const char* what;
    std::string text;
    // Empty: the document reads.
    std::string fault;
};

// What the tree of `text` holds, against what the reader took from it.
void ExpectAsTheTree(const std::string& text, const SaveReader::Contents& read) {
    const JsonNode root = JsonNode::Parse(text);
    // Pointers into `read`, paired with their keys. Kind is compared as well as value, so gold
    // written as the text "7" has to stay the kind the tree gives it. A key the document lacks, as
    // extraWordCount here, is compared too.
    const std::pair<const char*, const JsonNode*> scalars[] = {
        {"currentGolds", &read.currentGolds},         {"activeCategory", &read.activeCategory},
        {"activeLevelIndex", &read.activeLevelIndex}, {"lastWeeklyIndex", &read.lastWeeklyIndex},
        {"weeklyLevel", &read.weeklyLevel},           {"extraWordCount", &read.extraWordCount}};
    for (const auto& [key, node] : scalars) {
        EXPECT_EQ(node->GetKind(), root[key].GetKind()) << key;
        EXPECT_EQ(node->Value(), root[key].Value()) << key;
    }
    const JsonNode& boards = root["savedBoardStates"];
    // An assertion that stops here, because the loop below indexes both lists by the same `i`.
    ASSERT_EQ(read.boards.size(), boards.Count());
    for (std::size_t i = 0; i < boards.Count(); ++i) {
        SaveReader::Board expected;
        // When ReadBoard throws, `expected.state` keeps its default value, while
        // `expected.dropped` keeps whatever was noted before the throw. The reader has to match
        // both, along with the message, so a refused board may not leave a half-filled state
        // behind.
        try {
            expected.state = SaveReader::ReadBoard(boards[i], expected.dropped);
        } catch (const std::exception& e) {
            expected.error = e.what();
        }
        EXPECT_EQ(read.boards[i].error, expected.error) << "board " << i;
        EXPECT_EQ(read.boards[i].dropped, expected.dropped) << "board " << i;
        EXPECT_TRUE(read.boards[i].state == expected.state) << "board " << i;
    }
}

}  // namespace

TEST(SaveReader, ReadsEachDocumentAsItsTreeDoes) {
    const std::string two = "[" + Board(1) + "," + Board(2) + "]";
    std::string badDigit = SaveSeal::Seal(Document(two));
    // The sealed text ends with the checksum's last digit, a quote and a brace, so that digit is
    // at size - 3. Swapping 0 for 1, and anything else for 0, makes sure it really changes.
    badDigit[badDigit.size() - 3] = badDigit[badDigit.size() - 3] == '0' ? '1' : '0';
    // 70 arrays inside one another, over the limit of 64. They are all closed, so depth is the
    // only fault in the text.
    std::string deep = "\"future\":" + std::string(70, '[') + std::string(70, ']') + ",";
    const Case cases[] = {
        {"as the game writes it", SaveSeal::Seal(Document(two)), ""},
        {"from before the checksum", Document(two), ""},
        {"keys given twice: the last value counts",
         Document("[" + Board(1) + "]", "\"currentGolds\":\"7\",\"savedBoardStates\":" + two + ","),
         ""},
        {"a board's key given twice", Document("[" + Board(1, ",\"words\":[\"AB\",\"AC\"]") + "]"),
         ""},
        {"lenient forms",
         "\xEF\xBB\xBF {\"currentGolds\" : \"12\", \"activeCategory\":TRUE,"
         "\"activeLevelIndex\":-0, \"savedBoardStates\":[" +
             Board(1, ",\"eggsShown\":null,\"extraWords\":[\"EVE\",\"EVE\",5,[1]],") +
             ",],\"weeklyLevel\":NULL,}\n",
         ""},
        {"a board's lists as an object, a text and null",
         Document("[" +
                  Board(1,
                        ",\"words\":{\"a\":\"EV\",\"b\":\"EŞ\",\"a\":\"AB\"},"
                        "\"puzzles\":\"0;1;2\",\"foundWords\":null,\"hintLetters\":[[1,2]]") +
                  "]"),
         ""},
        {"boards as an object's members",
         Document("{\"a\":" + Board(1) + ",\"b\":" + Board(2) + ",\"a\":" + Board(3) + "}"), ""},
        {"no boards", Document("null"), ""},
        {"boards that cannot be read",
         Document("[" + Board(1, ",\"tileLetters\":[\"EV\"]") + "," +
                  Board(2, ",\"hintLetters\":[\"x\",\"2,0\"],\"eggIndexes\":[7]") + "]"),
         ""},
        {"members of a later game", Document(two, "\"future\":{\"deep\":[1,[2,{}]],\"f\":1.5e3},"),
         ""},
        {"a board without a key in an earlier value of the key",
         Document(two, "\"savedBoardStates\":[{\"categoryId\":1}],"), ""},
        {"cut off", Document(two).substr(0, Document(two).size() - 1), "JSON: "},
        {"cut off inside a board", Document(two).substr(0, 200), "JSON: "},
        {"more after the document", Document(two) + "x", "expected the end of the text"},
        {"a missing comma", Document("[" + Board(1) + Board(2) + "]"), "expected ',' or ']'"},
        {"an array", "[" + Board(1) + "]", "it is not a JSON object"},
        {"an array cut off", "[" + Board(1), "JSON: "},
        {"empty", "", "empty text"},
        {"a checksum that does not match", badDigit, "its checksum does not match its text"},
        {"a checksum inside an older file", Document(two, "\"checksum\":\"00000000\","),
         "its checksum is not at its end"},
        {"no place", "{\"currentGolds\":1,\"activeCategory\":1,\"savedBoardStates\":[]}",
         "it has no \"activeLevelIndex\""},
        {"a board without its letters",
         Document("[" + Board(1) +
                  ",{\"categoryId\":1,\"levelIndex\":2,\"wordBoardSize\":2,"
                  "\"puzzleDimension\":2,\"words\":[],\"puzzles\":[],\"foundWords\":[]}]"),
         "board 2 has no \"tileLetters\""},
        {"a board without a key, then a text cut off",
         Document("[{\"categoryId\":1}," + Board(2)).substr(0, 150), "JSON: "},
        {"nested too deep", Document(two, deep), "nesting deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a message from an earlier one cannot satisfy the check below.
        std::string fault;
        const std::optional<SaveReader::Contents> read = SaveReader::Read(c.text, fault);
        if (c.fault.empty()) {
            ASSERT_TRUE(read.has_value()) << fault;
            ExpectAsTheTree(c.text, *read);
            continue;
        }
        EXPECT_FALSE(read.has_value());
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        // A text that does not parse is named as the tree names it, at the same byte.
        if (SaveSeal::Check(c.text) != SaveSeal::State::Broken) {
            // Where the tree parses the text, as with a missing key or an array at the root, there
            // is nothing more to compare. Where it throws, the messages must be equal: a fragment
            // such as "JSON: " would accept the wrong position. This also settles which fault
            // comes first: a board lacking keys in a text that is cut off later is reported as the
            // parse error.
            try {
                (void)JsonNode::Parse(c.text);
            } catch (const JsonError& e) {
                EXPECT_EQ(fault, e.what());
            }
        }
    }
}

// What the reader keeps of some of those forms, spelled out.
TEST(SaveReader, KeepsTheLastValueOfAKeyGivenTwice) {
    std::string fault;
    const auto read = SaveReader::Read(
        Document("[" + Board(2) + "," + Board(3, ",\"words\":[\"AB\"]") + "]",
                 "\"currentGolds\":\"7\",\"savedBoardStates\":[" + Board(1) + "],"),
        fault);
    ASSERT_TRUE(read.has_value()) << fault;
    // The quoted "7" follows the 42 in the text, and AsInt turns it into a number.
    EXPECT_EQ(read->currentGolds.AsInt(), 7);
    ASSERT_EQ(read->boards.size(), 2u);
    // Level 2 comes first because the earlier list, holding level 1, was replaced as a whole and
    // not added to.
    EXPECT_EQ(read->boards[0].state.levelIndex, 2);
    EXPECT_EQ(read->boards[1].state.words, std::vector<std::u16string>{u"AB"});
}
