/*
 * Reads category and level files into CategoryInfo and LevelInfo, prepares a level as a WordBoard,
 * writes JSON text, and checks or mends a BoardState. Every level line, whether from a file, the
 * weekly puzzle or a remote override, goes through CreateLevelInfo, which reports bad input as
 * LevelFormatError. FindBoardStateFault changes nothing and returns the first fault as text, while
 * MendBoardState repairs hint, egg and next-hint indexes in place. LoadWordBoard writes a remote
 * override back into the category its source hands out, so later reads of that category see it.
 */
#include "data/Utilities.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "components/WallClock.h"
#include "data/BoardRules.h"
#include "data/LevelFormatError.h"
#include "localization/Language.h"
#include "platform/core/Resources.h"
#include "platform/system/Log.h"
#include "platform/text/JsonWriter.h"
#include "platform/text/TextFields.h"
#include "platform/text/Utf.h"

namespace {

// Turns the conversion's std::invalid_argument into a LevelFormatError that names the field,
// because the category loader catches only LevelFormatError around a level.
std::u16string ToLetters(std::string_view utf8, const char* field) {
    try {
        return Utf::ToUtf16(utf8);
    } catch (const std::invalid_argument& e) {
        throw LevelFormatError(std::string("level line: the ") + field +
                               " field is not UTF-8: " + e.what());
    }
}

// A level file is one line; the line break a text editor leaves at its end is no part of it.
std::string_view WithoutLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Tile visits allowed for tracing all the words of one board from outside: far more than any
// real level needs, and a bound on a board made to make the search take exponential time.
constexpr std::size_t kTraceSteps = 200000;

// Writes a value by visiting its variant, with arrays and objects calling back here for their
// elements, so the recursion is as deep as the data is nested. `standard` changes nothing but the
// booleans: an array of 1 and true becomes [1,true] with it and [1,True] without.
void WriteJson(std::string& out, const JsonValue& data, bool standard) {
    struct Writer {
        std::string& out;
        bool standard;
        void operator()(std::nullptr_t) const { out += "null"; }
        void operator()(int number) const { out += std::to_string(number); }
        void operator()(bool flag) const {
            if (standard) {
                out += flag ? "true" : "false";
            } else {
                out += flag ? "True" : "False";
            }
        }
        void operator()(const std::string& text) const { out += JsonWriter::Quote(text); }
        void operator()(const JsonValue::Array& array) const {
            out += '[';
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                WriteJson(out, array[i], standard);
            }
            out += ']';
        }
        void operator()(const JsonValue::Object& object) const {
            out += '{';
            for (std::size_t i = 0; i < object.size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                out += JsonWriter::Quote(object[i].first);
                out += ':';
                WriteJson(out, object[i].second, standard);
            }
            out += '}';
        }
    };
    std::visit(Writer{out, standard}, data.value());
}

}  // namespace

std::optional<CategoryInfo> Utilities::LoadCategoryInfo(int id) {
    const auto load = [](const std::string& path) {
        std::string fault;
        std::optional<std::string> text = Resources::LoadText(path, fault);
        // The loader must keep three outcomes apart: the text, nullopt for a file that does not
        // exist, and a throw for one that exists but cannot be read. Merging the last two would
        // make a damaged category look like an absent one.
        if (!fault.empty()) {
            throw LevelFormatError(fault);
        }
        return text;
    };
    return LoadCategoryInfo(id, Language::GetLanguage(), load, [](const std::string& fault) {
        Log::Error("Utilities.LoadCategoryInfo left out " + fault);
    });
}

// Reads file "0" of the folder for the name and level count, then the level files from 1 up to
// that count; "Animals,20" reads files 1 to 20. The result is nullopt only when file "0" does not
// exist. A damaged file goes through `leaveOut` when it is set and ends the loading with a
// LevelFormatError when it is not.
std::optional<CategoryInfo> Utilities::LoadCategoryInfo(int id, std::string_view languageCode,
                                                        const TextLoader& load,
                                                        const FaultReport& leaveOut) {
    const std::string folder =
        "Levels/" + std::string(languageCode) + "/" + std::to_string(id) + "/";
    CategoryInfo category;
    category.id = id;
    // Without a report, a fault is thrown; with one, it is reported and the loading goes on.
    auto refuse = [&](const std::string& fault) {
        if (!leaveOut) {
            throw LevelFormatError(fault);
        }
        leaveOut(fault);
    };
    // Reads level file n into the list; false when it does not exist.
    auto readLevel = [&](std::int64_t n) {
        const std::string path = folder + std::to_string(n);
        // The index follows the file number, not the place in the list: with file 2 missing, files
        // 1 and 3 land at positions 0 and 1 with indexes 0 and 2.
        const int index = static_cast<int>(n - 1);
        try {
            const std::optional<std::string> levelText = load(path);
            if (!levelText) {
                return false;
            }
            // When CreateLevelInfo throws, push_back has not run yet, so the placeholder added in
            // the handler is the only entry for this file.
            category.levelInfos.push_back(CreateLevelInfo(index, *levelText));
        } catch (const LevelFormatError& e) {
            if (!leaveOut) {
                throw LevelFormatError(path + ": " + e.what());
            }
            leaveOut(path + ": " + e.what() + "; the level keeps its place but cannot be played");
            LevelInfo placeholder;
            placeholder.index = index;
            placeholder.playable = false;
            category.levelInfos.push_back(std::move(placeholder));
        }
        // True for a placeholder as well, so that the loop in withoutHeader passes a damaged file
        // and ends only at a missing one or at the limit.
        return true;
    };
    // A category file that exists but cannot be read or parsed: the category stays, and so
    // do its levels, read up to the first level file that does not exist, so that a player
    // inside it keeps their place. It is named by its number.
    auto withoutHeader = [&](const std::string& fault) {
        // Without a report this call throws, so the lines after it run only when the caller has
        // asked for faults to be reported.
        refuse(fault + "; its levels are read up to the first missing level file");
        // The name may already be set: for a header such as "Animals,x" the count is unreadable,
        // but the first field has been stored and is kept.
        if (category.name.empty()) {
            category.name = std::to_string(id);
        }
        // The loop's work is done in its condition. The limit comes first, so no file beyond
        // MaxCategoryLevels is asked for, even if the loader finds one under every number.
        for (std::int64_t n = 1; n <= MaxCategoryLevels && readLevel(n); ++n) {
        }
        return category;
    };
    std::optional<std::string> categoryText;
    try {
        categoryText = load(folder + "0");
    } catch (const LevelFormatError& e) {
        // It exists, so the categories after it are still there.
        return withoutHeader("category file " + folder + "0: " + e.what());
    }
    if (!categoryText) {
        return std::nullopt;
    }
    const auto fields = TextFields::Split(*categoryText, ',');
    // The name is stored before the header is checked, so that withoutHeader can still use it.
    // Split must give at least one field, even for empty text.
    category.name = std::string(fields[0]);
    if (fields.size() < 2) {
        return withoutHeader("category file " + folder + "0 has fewer than two fields");
    }
    int count = 0;
    try {
        count = TextFields::ParseInt(fields[1]);
    } catch (const std::invalid_argument& e) {
        return withoutHeader("category file " + folder + "0: the level count " +
                             std::string(e.what()));
    }
    // A damaged count must not drive the loop below through a huge number of file loads. A count
    // of zero or less passes and gives a category without levels.
    if (count > MaxCategoryLevels) {
        return withoutHeader("category file " + folder + "0 counts " + std::to_string(count) +
                             " levels, more than " + std::to_string(MaxCategoryLevels));
    }
    // 64 bits: a count of INT32_MAX must not overflow the counter.
    for (std::int64_t n = 1; n <= count; ++n) {
        readLevel(n);  // a missing level file is left out
    }
    return category;
}

// Splits a line at its spaces into name, letters, words, puzzleDimension and puzzle entries. For
// example, "Big_Cats c,a,t,s cat 3 0;1;2" is the level "Big Cats" with four letters and the word
// "cat", laid across from cell 0 of a grid three columns wide. Fields after the fifth are ignored.
// The puzzle entries stay text here, and FindBoardStateFault parses them once there is a board.
LevelInfo Utilities::CreateLevelInfo(int index, std::string_view levelString) {
    // Tested before any splitting or copying, so an oversized line costs no further work.
    if (levelString.size() > MaxLevelLineBytes) {
        throw LevelFormatError("level line of " + std::to_string(levelString.size()) +
                               " bytes is longer than " + std::to_string(MaxLevelLineBytes));
    }
    const auto fields = TextFields::Split(WithoutLineEnd(levelString), ' ');
    if (fields.size() < 5) {
        throw LevelFormatError("level line has " + std::to_string(fields.size()) +
                               " fields instead of five");
    }
    LevelInfo level;
    level.index = index;
    level.name = std::string(fields[0]);
    // Spaces separate the fields, so a name carries underscores where it is to show spaces.
    for (char& c : level.name) {
        if (c == '_') {
            c = ' ';
        }
    }
    level.letters = ToLetters(fields[1], "letters");
    const auto pieces = TextFields::Split(std::u16string_view(level.letters), u',');
    // The side is the square root of the letter count, rounded down, so a side lasts until the
    // next square is reached. Were MaxBoardSide 3, 15 letters would still give side 3 and 16 would
    // give 4, hence the minus one.
    constexpr std::size_t kMaxTiles = (MaxBoardSide + 1) * (MaxBoardSide + 1) - 1;
    if (pieces.size() > kMaxTiles) {
        throw LevelFormatError("level line has " + std::to_string(pieces.size()) +
                               " letters: the board side would exceed " +
                               std::to_string(MaxBoardSide));
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty()) {
            throw LevelFormatError("level line has an empty letter entry at position " +
                                   std::to_string(i));
        }
    }
    const auto words = TextFields::Split(fields[2], ',');
    if (words.size() > static_cast<std::size_t>(MaxWords)) {
        throw LevelFormatError("level line has " + std::to_string(words.size()) +
                               " words, more than " + std::to_string(MaxWords));
    }
    for (std::string_view word : words) {
        level.words.push_back(ToLetters(word, "words"));
    }
    try {
        // Any integer passes here; FindBoardStateFault holds the dimension to its range.
        level.puzzleDimension = TextFields::ParseInt(fields[3]);
    } catch (const std::invalid_argument& e) {
        throw LevelFormatError(std::string("level line: puzzleDimension ") + e.what());
    }
    for (std::string_view entry : TextFields::Split(fields[4], ',')) {
        level.puzzles.emplace_back(entry);
    }
    return level;
}

LevelInfo Utilities::GetLevelInfo(std::string_view levelString) {
    return CreateLevelInfo(0, levelString);
}

// Category -1 takes the weekly level, and there `levelIndex` is only filed with the board, without
// a range check. For other categories an unknown one gives nullopt, while an index outside its
// levels throws std::out_of_range.
std::optional<WordBoard> Utilities::LoadWordBoard(WordBoardSource& source, int categoryId,
                                                  int levelIndex) {
    LevelInfo level;
    if (categoryId == -1) {
        level = GetLevelInfo(source.WeeklyLevel());
    } else {
        CategoryInfo* category = source.FindCategory(categoryId);
        if (category == nullptr) {
            return std::nullopt;
        }
        if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= category->levelInfos.size()) {
            throw std::out_of_range("level " + std::to_string(levelIndex) + " of category " +
                                    std::to_string(categoryId) + " does not exist (" +
                                    std::to_string(category->levelInfos.size()) + " levels)");
        }
        const std::string override = source.RemoteLevelData(categoryId, levelIndex);
        if (!override.empty()) {
            // A bad override throws before the assignment, so the stored level stays as it was. A
            // good one also replaces an unplayable placeholder, because the new LevelInfo is
            // playable by default; that is why `playable` is tested only afterwards.
            category->levelInfos[levelIndex] = CreateLevelInfo(levelIndex, override);
        }
        level = category->levelInfos[levelIndex];
        if (!level.playable) {
            throw LevelFormatError("level " + std::to_string(levelIndex) + " of category " +
                                   std::to_string(categoryId) + " could not be read");
        }
    }

    return PrepareWordBoard(level, categoryId, levelIndex);
}

WordBoard Utilities::PrepareWordBoard(const LevelInfo& level, int categoryId, int levelIndex) {
    const auto pieces = TextFields::Split(std::u16string_view(level.letters), u',');
    WordBoard board;
    board.name = level.name;
    board.categoryId = categoryId;
    board.levelIndex = levelIndex;
    // The conversion to int drops the fraction: 10 letters give side 3, and the tenth tile stays
    // in wordTiles beyond the 3x3 square.
    board.size = static_cast<int>(std::sqrt(static_cast<float>(pieces.size())));
    board.words = level.words;
    board.puzzles = level.puzzles;
    board.puzzleDimension = level.puzzleDimension;
    board.wordTiles.reserve(pieces.size());
    for (std::u16string_view piece : pieces) {
        if (piece.empty()) {
            throw LevelFormatError("level line has an empty letter entry");
        }
        WordBoard::WordTile& tile = board.wordTiles.emplace_back();
        tile.used = false;
        tile.hasLetter = true;
        // A longer entry gives only its first UTF-16 unit: "ab" becomes the tile "a". A character
        // that needs two units would leave half of a surrogate pair, which FindBoardStateFault
        // refuses.
        tile.letter = piece.front();
    }
    return board;
}

double Utilities::SystemTimeInMilliseconds() {
    return WallClock::NowMs();
}

// Builds the key a board is filed under: category 3 with level 4 gives "3_4", and category -1 with
// puzzle 12 gives "weekly_12".
std::string Utilities::FormatBoardId(int categoryId, int levelId) {
    std::string id = categoryId == -1 ? "weekly_" + std::to_string(levelId)
                                      : std::to_string(categoryId) + "_" + std::to_string(levelId);
    for (char& c : id) {
        if (c == ' ') {
            c = '_';
        }
    }
    return id;
}

// Booleans come out as True and False, which a strict JSON parser rejects; text for such a reader
// needs ConvertToStandardJsonString.
std::string Utilities::ConvertToJsonString(const JsonValue& data) {
    std::string out;
    WriteJson(out, data, false);
    return out;
}

std::string Utilities::ConvertToStandardJsonString(const JsonValue& data) {
    std::string out;
    WriteJson(out, data, true);
    return out;
}

// Returns a description of the first fault, or an empty string when there is none. The order of
// the checks matters: sizes and ranges come first, because later steps divide by the dimension and
// index into the words without testing again.
std::string Utilities::FindBoardStateFault(const BoardState& state) {
    using std::to_string;
    const int side = state.wordBoardSize;
    // The side must be bounded before it is squared and before it reaches the path search.
    if (side < 0 || side > MaxBoardSide) {
        return "board side " + to_string(side) + " is outside 0 to " + to_string(MaxBoardSide);
    }
    const std::size_t tiles = state.tileLetters.size();
    // Side 3 takes 9 to 15 letters, the same counts for which PrepareWordBoard computes side 3.
    const auto low = static_cast<std::size_t>(side) * side;
    const auto high = static_cast<std::size_t>(side + 1) * (side + 1);
    if (tiles < low || tiles >= high) {
        return to_string(tiles) + " tile letters do not make a board of side " + to_string(side);
    }
    for (std::size_t i = 0; i < tiles; ++i) {
        // Half a character can be neither drawn nor written to the save file.
        const char16_t letter = state.tileLetters[i];
        if (letter >= 0xD800 && letter <= 0xDFFF) {
            return "tile " + to_string(i) +
                   " holds half of a surrogate pair: a letter must be one UTF-16 unit";
        }
    }
    if (state.words.size() > static_cast<std::size_t>(MaxWords)) {
        return to_string(state.words.size()) + " words, more than " + to_string(MaxWords);
    }
    for (std::size_t i = 0; i < state.words.size(); ++i) {
        // An empty word can be neither spelled nor shown: the board would never complete.
        if (state.words[i].empty()) {
            return "word " + to_string(i + 1) + " is empty";
        }
    }
    if (state.foundWords.size() != state.words.size()) {
        return to_string(state.foundWords.size()) + " found-word flags for " +
               to_string(state.words.size()) + " words";
    }
    if (state.puzzles.size() > static_cast<std::size_t>(MaxWords)) {
        return to_string(state.puzzles.size()) + " puzzle entries, more than " +
               to_string(MaxWords);
    }
    const int dim = state.puzzleDimension;
    // Dimension 0 is accepted only for a board without puzzle entries, so the loop below, which
    // divides by it, never runs with 0.
    if (dim < 0 || dim > MaxBoardSide || (dim == 0 && !state.puzzles.empty())) {
        return "puzzleDimension " + to_string(dim) + " is outside 1 to " + to_string(MaxBoardSide);
    }

    // Holds one parsed entry for each of `state.puzzles`, at the same position, since an entry
    // that cannot be used ends the check. The messages, hints and eggs below rely on this match.
    std::vector<PuzzleEntry> entries;
    // Both extents start at -1, meaning that no word runs in that direction. Across words set the
    // columns and Down words set the rows.
    int columns = -1;
    int rows = -1;
    for (const std::string& text : state.puzzles) {
        PuzzleEntry entry;
        try {
            entry = BoardRules::ParsePuzzleEntry(text);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        // Word numbers count from 1. This test must come before the `entry.word - 1` lookups
        // further down.
        if (entry.word < 1 || static_cast<std::size_t>(entry.word) > state.words.size()) {
            return "puzzle entry \"" + Log::Escaped(text) + "\" names word " +
                   to_string(entry.word) + " of " + to_string(state.words.size());
        }
        if (entry.start < 0 || entry.start >= dim * dim) {
            return "puzzle entry \"" + Log::Escaped(text) + "\" starts outside the " +
                   to_string(dim) + "x" + to_string(dim) + " grid";
        }
        const int length = static_cast<int>(state.words[entry.word - 1].size());
        const int row = entry.start / dim;
        const int column = entry.start % dim;
        // In a 5x5 grid, cell 13 is row 2, column 3. A three-letter word from there fits going
        // down, as 2 + 3 is 5, but not going across, as 3 + 3 is 6. An entry with any other
        // direction places no cells and passes.
        if ((entry.direction == 1 && row + length > dim) ||
            (entry.direction == 2 && column + length > dim)) {
            return "puzzle entry \"" + Log::Escaped(text) + "\" runs off the " + to_string(dim) +
                   "x" + to_string(dim) + " grid";
        }
        if (entry.direction == 1 && length > 0) {
            rows = std::max(rows, row + length);
        } else if (entry.direction == 2 && length > 0) {
            columns = std::max(columns, column + length);
        }
        entries.push_back(entry);
    }
    // A version-2 board with words in one direction only is laid out on its full square by
    // the word grid, so only boards with both directions are held to their extent.
    if (state.version == 2 && columns >= 0 && rows >= 0) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const PuzzleEntry& e = entries[i];
            const int length = static_cast<int>(state.words[e.word - 1].size());
            const int row = e.start / dim;
            const int column = e.start % dim;
            // A Down word can lie to the right of every Across word, or an Across word below every
            // Down word, since each direction sets only one extent. With an Across word of four
            // letters from cell 0, columns is 4, so a Down word in column 4 is refused even if the
            // square is wider.
            const int lastRow = row + (e.direction == 1 ? length - 1 : 0);
            const int lastColumn = column + (e.direction == 2 ? length - 1 : 0);
            if ((e.direction == 1 || e.direction == 2) && length > 0 &&
                (lastRow >= rows || lastColumn >= columns)) {
                return "puzzle entry \"" + Log::Escaped(state.puzzles[i]) + "\" lies outside the " +
                       to_string(columns) + "x" + to_string(rows) + " grid";
            }
        }
    }

    // A word the grid has no cell for can be neither shown in the crossword nor given by a
    // hint.
    const std::vector<BoardRules::GridWord> gridWords = BoardRules::GridWords(state);
    for (const std::u16string& word : state.words) {
        // Words are compared by text, not by position, so when the same word is listed twice one
        // placed copy is enough for both.
        const bool placed = std::any_of(gridWords.begin(), gridWords.end(), [&](const auto& g) {
            return state.words[g.word] == word && !g.cells.empty();
        });
        if (!placed) {
            return "word \"" + Utf::ToUtf8(word) + "\" has no cells in the grid";
        }
    }

    // Words that cross share their cell: one cell cannot show two letters.
    struct CellLetter {
        int cell;
        char16_t letter;
        std::size_t word;
    };
    std::vector<CellLetter> letters;
    for (const BoardRules::GridWord& g : gridWords) {
        // The cells follow letter order and are never more than the word's letters, so the same
        // index serves for both.
        for (std::size_t k = 0; k < g.cells.size(); ++k) {
            letters.push_back({g.cells[k], state.words[g.word][k], g.word});
        }
    }
    // Sorting brings the letters of one cell together, so comparing neighbours is enough: a, a, b
    // in one cell fails at the second pair. The stable sort keeps grid word order within a cell,
    // so the message names the earlier word first.
    std::stable_sort(letters.begin(), letters.end(),
                     [](const CellLetter& a, const CellLetter& b) { return a.cell < b.cell; });
    for (std::size_t i = 1; i < letters.size(); ++i) {
        const CellLetter& a = letters[i - 1];
        const CellLetter& b = letters[i];
        if (a.cell == b.cell && a.letter != b.letter) {
            return "words \"" + Utf::ToUtf8(state.words[a.word]) + "\" and \"" +
                   Utf::ToUtf8(state.words[b.word]) + "\" cross at cell " + to_string(a.cell) +
                   " with different letters";
        }
    }

    // The position must already be in range, because `entries` is indexed unchecked. pairFault
    // tests the word before it calls this.
    auto cellCount = [&](int wordPosition) {
        const PuzzleEntry& e = entries[wordPosition];
        if (e.direction != 1 && e.direction != 2) {
            return 0;
        }
        return static_cast<int>(state.words[e.word - 1].size());
    };
    auto pairFault = [&](const std::vector<std::pair<int, int>>& pairs,
                         const char* what) -> std::string {
        for (const auto& [word, letter] : pairs) {
            if (word < 0 || static_cast<std::size_t>(word) >= entries.size() || letter < 0 ||
                letter >= cellCount(word)) {
                return std::string(what) + " " + to_string(word) + "," + to_string(letter) +
                       " names no cell of the grid";
            }
        }
        return {};
    };
    if (std::string fault = pairFault(state.hintLettersShown, "hint letter"); !fault.empty()) {
        return fault;
    }
    if (std::string fault = pairFault(state.eggIndexes, "egg"); !fault.empty()) {
        return fault;
    }
    // Without puzzle entries no upper bound applies, and only a negative index is a fault.
    if (state.nextHintIndex < 0 ||
        (!entries.empty() && static_cast<std::size_t>(state.nextHintIndex) >= entries.size())) {
        return "nextHintIndex " + to_string(state.nextHintIndex) + " is outside the " +
               to_string(entries.size()) + " grid words";
    }
    // Last, as it is the costly check: every word can be spelled on the letter board.
    std::size_t steps = kTraceSteps;
    // The step budget is shared by all words, as FindPath counts `steps` down in place: if the
    // first word uses 150000, the rest have 50000 between them. A count of 0 afterwards tells a
    // search that was given up from a word that is not on the board.
    for (const std::u16string& word : state.words) {
        if (!BoardRules::FindPath(state.tileLetters, side, word, steps)) {
            return "word \"" + Utf::ToUtf8(word) + "\" cannot be traced on the letter board" +
                   (steps == 0 ? " within " + to_string(kTraceSteps) + " steps" : "");
        }
    }
    return {};
}

// Drops hint and egg pairs that name no cell, brings nextHintIndex back into range, and returns
// one line of text for each change. It has to run before FindBoardStateFault to be of use, because
// that check refuses a board for these same indexes.
std::vector<std::string> Utilities::MendBoardState(BoardState& state) {
    using std::to_string;
    std::vector<std::string> mended;
    // The cells of each word in grid word order, as FindBoardStateFault counts them.
    std::vector<int> cells;
    for (const std::string& text : state.puzzles) {
        PuzzleEntry entry;
        try {
            entry = BoardRules::ParsePuzzleEntry(text);
        } catch (const std::invalid_argument&) {
            // Without readable entries the cells cannot be counted, so the state is left untouched
            // and the list returned is empty. FindBoardStateFault still reports the bad entry.
            return mended;
        }
        if (entry.word < 1 || static_cast<std::size_t>(entry.word) > state.words.size()) {
            return mended;
        }
        const bool placed = entry.direction == 1 || entry.direction == 2;
        // An entry that places nothing counts 0 cells but keeps its position, so later pairs still
        // line up with their words and any pair naming this entry is dropped.
        cells.push_back(placed ? static_cast<int>(state.words[entry.word - 1].size()) : 0);
    }
    const int words = static_cast<int>(cells.size());
    auto drop = [&](std::vector<std::pair<int, int>>& pairs, const char* what) {
        // The pairs that stay keep their order, which for hints is the order of purchase.
        std::erase_if(pairs, [&](const std::pair<int, int>& pair) {
            const auto [word, letter] = pair;
            // The range of `word` is tested first because `cells` is indexed with it. With no
            // puzzle entries `words` is 0 and every pair is dropped.
            if (word >= 0 && word < words && letter >= 0 && letter < cells[word]) {
                return false;
            }
            mended.push_back(std::string(what) + " " + to_string(word) + "," + to_string(letter) +
                             " names no cell of the grid; dropped");
            return true;
        });
    };
    drop(state.hintLettersShown, "hint letter");
    drop(state.eggIndexes, "egg");
    // Requiring at least one word also keeps the remainders below from dividing by zero.
    if (words > 0 && (state.nextHintIndex < 0 || state.nextHintIndex >= words)) {
        // In C++ the remainder of a negative number is not positive, so the count is added and the
        // remainder taken again. With 5 words, 7 becomes 2 and -1 becomes 4.
        const int wrapped = ((state.nextHintIndex % words) + words) % words;
        mended.push_back("nextHintIndex " + to_string(state.nextHintIndex) + " is outside the " +
                         to_string(words) + " grid words; taken as " + to_string(wrapped));
        state.nextHintIndex = wrapped;
    }
    return mended;
}
