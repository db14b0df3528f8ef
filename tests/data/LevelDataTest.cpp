/*
 * Checks the path from level text to a playable board. A loader maps a path to text,
 * LoadCategoryInfo reads a category header and the level lines it counts, and LoadWordBoard picks
 * one level from a WordBoardSource and cuts it into tiles. Fixture files, maps and a source held
 * in memory supply the text. Malformed text must raise LevelFormatError, while an unknown category
 * gives an empty optional and a level index outside the list raises std::out_of_range.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "data/LevelFormatError.h"
#include "data/Utilities.h"
#include "platform/text/TextFields.h"

namespace {

// Loader over the fixture folder. Paths come without their extension, and a missing file gives
// nullopt, which is how a gap or the end of the categories shows. Binary mode keeps line breaks as
// they are in the file.
std::optional<std::string> ReadFixture(const std::string& path) {
    std::ifstream in(std::filesystem::path(TILECROSS_TEST_FIXTURES) / (path + ".txt"),
                     std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loader over a map. The lambda owns the map, so it stays valid after the argument is gone; a path
// not in the map counts as a missing file.
Utilities::TextLoader MapLoader(std::map<std::string, std::string> files) {
    return [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        if (it == files.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

// Asks for ids from 1 upwards and stops only at the first one without a category, so the fixtures
// must leave an id unused.
std::vector<CategoryInfo> LoadAll(const std::string& lang) {
    std::vector<CategoryInfo> categories;
    for (int id = 1;; ++id) {
        auto category = Utilities::LoadCategoryInfo(id, lang, ReadFixture);
        if (!category) {
            return categories;
        }
        categories.push_back(std::move(*category));
    }
}

// A board source whose answers the test sets directly. CategoryInfos hands out the stored list
// itself, so a level that LoadWordBoard replaces can be seen in categories afterwards. A category
// and level pair without an override keeps its listed level.
class FixedSource : public WordBoardSource {
public:
    std::vector<CategoryInfo>& CategoryInfos() override { return categories; }
    std::string WeeklyLevel() const override { return weekly; }
    std::string RemoteLevelData(int categoryId, int levelIndex) override {
        auto it = overrides.find({categoryId, levelIndex});
        return it == overrides.end() ? "" : it->second;
    }

    std::vector<CategoryInfo> categories;
    std::string weekly;
    std::map<std::pair<int, int>, std::string> overrides;
};

}  // namespace

TEST(LevelData, CategoriesEndAtFirstMissingIdAndLevelGapsKeepTheirIndex) {
    const auto categories = LoadAll("tr");
    ASSERT_EQ(categories.size(), 2u);  // category 4 exists but 3 does not
    EXPECT_EQ(categories[0].name, "Hayvanlar");
    ASSERT_EQ(categories[0].levelInfos.size(), 4u);
    // Level file n has index n - 1. The third file is absent, so index 2 is skipped and the level
    // at position 2 has index 3; position and index must not be mixed up.
    std::vector<int> indexes;
    for (const auto& level : categories[0].levelInfos) {
        indexes.push_back(level.index);
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(categories[0].levelInfos[2].name, "Deniz Kıyısı");
    EXPECT_EQ(categories[1].name, "Meyveler");
    EXPECT_EQ(LoadAll("en").size(), 1u);
}

TEST(LevelData, CreateLevelInfoCutsTheFields) {
    // Fields are separated by spaces. Underscores in the name become spaces, the letters keep
    // their commas, the words and puzzle entries are split at theirs, and text after the fifth
    // field is ignored.
    const LevelInfo level =
        Utilities::CreateLevelInfo(6, "A_B_C ŞE,K,E,R ŞEKER,EK 6 14;2;1,0;1;2 extra fields");
    EXPECT_EQ(level.index, 6);
    EXPECT_EQ(level.name, "A B C");
    EXPECT_EQ(level.letters, u"ŞE,K,E,R");
    EXPECT_EQ(level.words, (std::vector<std::u16string>{u"ŞEKER", u"EK"}));
    EXPECT_EQ(level.puzzleDimension, 6);
    EXPECT_EQ(level.puzzles, (std::vector<std::string>{"14;2;1", "0;1;2"}));
    EXPECT_EQ(Utilities::GetLevelInfo("A B C 1 0;1;2").index, 0);
    // The line break at the end of a level file is not part of the last field.
    EXPECT_EQ(Utilities::GetLevelInfo("A B C 1 0;1;2\r\n").puzzles.back(), "0;1;2");
}

TEST(LevelData, MalformedLevelLinesRaiseFormatErrors) {
    const std::string tooLong = "N A W 1 " + std::string(Utilities::MaxLevelLineBytes, 'x');
    // One A and 168 more make 169 letters, which would fill a board of side 13.
    std::string manyLetters = "A";
    for (int i = 1; i < 169; ++i) {
        manyLetters += ",A";
    }
    // 65 words, the same count that the board state check refuses.
    std::string manyWords = "W";
    for (int i = 1; i < 65; ++i) {
        manyWords += ",W";
    }
    const std::vector<std::string> bad = {
        "",
        "Name A,B,C,D AB 2",              // four fields
        "Name A,B,C,D AB x 0;1;2",        // puzzleDimension not a number
        "Name A,B,C,D AB 99999999999 0",  // does not fit 32 bits
        "Name A,,C,D AB 2 0;1;2",         // empty letter entry
        "Name  AB 2 0;1;2",               // two spaces: empty letters field
        "Name A,B,\xff AB 2 0;1;2",       // not UTF-8
        tooLong,
        "Name " + manyLetters + " AB 2 0;1;2",
        "Name A,B,C,D " + manyWords + " 2 0;1;2",
    };
    for (const std::string& line : bad) {
        EXPECT_THROW(Utilities::GetLevelInfo(line), LevelFormatError) << line.substr(0, 60);
    }
    // 168 letters are one short of 13 x 13, so the side is still 12 and the line is accepted.
    std::string sideTwelve = "A";
    for (int i = 1; i < 168; ++i) {
        sideTwelve += ",A";
    }
    EXPECT_NO_THROW(Utilities::GetLevelInfo("Name " + sideTwelve + " AB 2 0;1;2"));
}

TEST(LevelData, ParseIntAcceptsWhiteSpaceAndSign) {
    // The last two are the ends of the 32-bit range. The lowest is written as a subtraction
    // because 2147483648 does not fit an int literal.
    const std::vector<std::pair<std::string, int>> good = {{"5", 5},
                                                           {" 12\n", 12},
                                                           {"+7", 7},
                                                           {"-2", -2},
                                                           {"2147483647", 2147483647},
                                                           {"-2147483648", -2147483647 - 1}};
    for (const auto& [text, value] : good) {
        EXPECT_EQ(TextFields::ParseInt(text), value) << text;
    }
    for (const std::string text :
         {"", " ", "+", "1 2", "0x10", "2147483648", "-2147483649", "1.5"}) {
        EXPECT_THROW(TextFields::ParseInt(text), std::invalid_argument) << text;
    }
}

TEST(LevelData, MalformedCategoryFilesRaiseFormatErrors) {
    const std::vector<std::map<std::string, std::string>> bad = {
        {{"Levels/tr/1/0", "NoCount"}},
        {{"Levels/tr/1/0", "Name,many"}},
        {{"Levels/tr/1/0", "Name,2"}, {"Levels/tr/1/1", "broken line"}},
        // Counts beyond what a category holds: each level is a lookup.
        {{"Levels/tr/1/0", "Name,1001"}},
        {{"Levels/tr/1/0", "Name,2147483647"}},
    };
    for (const auto& files : bad) {
        // Absent level files are only gaps, so for the two large counts the error has to come from
        // the count itself.
        EXPECT_THROW(Utilities::LoadCategoryInfo(1, "tr", MapLoader(files)), LevelFormatError);
    }
    // A negative count is read as a category without levels, not as an error.
    const auto empty = Utilities::LoadCategoryInfo(1, "tr", MapLoader({{"Levels/tr/1/0", "E,-3"}}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->levelInfos.empty());
    EXPECT_FALSE(Utilities::LoadCategoryInfo(1, "tr", MapLoader({})).has_value());
}

TEST(LevelData, LoadWordBoardCutsTilesAndSizesTheBoard) {
    FixedSource source;
    source.categories = {CategoryInfo{3, "C", {}}};
    source.categories[0].levelInfos.push_back(
        Utilities::CreateLevelInfo(0, "Uzun ŞE,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q ŞB 6 0;1;2"));
    const auto board = Utilities::LoadWordBoard(source, 3, 0);
    ASSERT_TRUE(board.has_value());
    // The side is the whole part of the square root of 17, but all 17 tiles stay in the list.
    EXPECT_EQ(board->size, 4);  // 17 pieces
    ASSERT_EQ(board->wordTiles.size(), 17u);
    // The first piece is ŞE, and its tile takes only the first letter.
    EXPECT_EQ(board->wordTiles[0].letter, u'Ş');
    EXPECT_TRUE(board->wordTiles[0].hasLetter);
    EXPECT_FALSE(board->wordTiles[0].used);
    EXPECT_EQ(board->name, "Uzun");
    EXPECT_EQ(board->categoryId, 3);
    EXPECT_EQ(board->levelIndex, 0);
    EXPECT_EQ(board->puzzleDimension, 6);

    EXPECT_FALSE(Utilities::LoadWordBoard(source, 9, 0).has_value());
    EXPECT_THROW(Utilities::LoadWordBoard(source, 3, 1), std::out_of_range);
    EXPECT_THROW(Utilities::LoadWordBoard(source, 3, -1), std::out_of_range);

    // Copy keeps just the 4 x 4 tiles that fill the board, dropping the 17th, and leaves the words
    // out.
    const WordBoard copy = board->Copy();
    EXPECT_EQ(copy.wordTiles.size(), 16u);
    EXPECT_EQ(copy.wordTiles[0], board->wordTiles[0]);
    EXPECT_TRUE(copy.words.empty());
}

TEST(LevelData, WeeklyBoardComesFromTheWeeklyLine) {
    FixedSource source;
    EXPECT_THROW(Utilities::LoadWordBoard(source, -1, 7), LevelFormatError);  // no puzzle
    source.weekly = "Haftalık A,B,C,D AB 2 0;1;2";
    // Category -1 selects the weekly line, so the empty category list does not matter; the level
    // index asked for is carried into the board.
    const auto board = Utilities::LoadWordBoard(source, -1, 7);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->categoryId, -1);
    EXPECT_EQ(board->levelIndex, 7);
    EXPECT_EQ(board->name, "Haftalık");
}

TEST(LevelData, RemoteOverrideReplacesTheListedLevel) {
    FixedSource source;
    source.categories = LoadAll("tr");
    source.overrides[{2, 0}] = "Uzaktan X,Y,Z,W XY 2 0;1;2";
    const auto board = Utilities::LoadWordBoard(source, 2, 0);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->name, "Uzaktan");
    // The override is also written into the list, at position 1 for category 2, and takes the
    // index of the level it replaces.
    EXPECT_EQ(source.categories[1].levelInfos[0].name, "Uzaktan");
    EXPECT_EQ(source.categories[1].levelInfos[0].index, 0);
    EXPECT_EQ(source.categories[1].levelInfos[1].name, "Armut");

    // An override that cannot be read raises the error and leaves the listed level as it was.
    source.overrides[{2, 1}] = "broken";
    EXPECT_THROW(Utilities::LoadWordBoard(source, 2, 1), LevelFormatError);
    EXPECT_EQ(source.categories[1].levelInfos[1].name, "Armut");
}

TEST(LevelData, FormatBoardId) {
    EXPECT_EQ(Utilities::FormatBoardId(3, 12), "3_12");
    // Only -1 turns into the weekly prefix; other negative ids, such as -3 below, stay numbers.
    EXPECT_EQ(Utilities::FormatBoardId(-1, 7), "weekly_7");
    EXPECT_EQ(Utilities::FormatBoardId(0, -2), "0_-2");
    EXPECT_EQ(Utilities::FormatBoardId(-3, 1), "-3_1");
}

TEST(LevelData, ConvertToJsonStringWritesTheSaveFileForm) {
    JsonValue doc;
    doc.Add("n", -5);
    doc.Add("b", JsonValue::Array{true, false});
    // Quotes, backslashes and control characters are escaped, while Ş is written as it is.
    // Booleans come out as True and False, which strict JSON does not allow, and keys keep the
    // order in which they were added.
    doc.Add("s", std::string("a\"b\\c\n\x01Ş"));
    doc.Add("e", JsonValue::Array{});
    JsonValue inner;
    inner.Add("k", "v");
    doc.Add("o", inner);
    EXPECT_EQ(Utilities::ConvertToJsonString(doc),
              "{\"n\":-5,\"b\":[True,False],\"s\":\"a\\\"b\\\\c\\n\\u0001Ş\",\"e\":[],"
              "\"o\":{\"k\":\"v\"}}");
}
