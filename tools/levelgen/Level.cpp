/*
 * Turns levels into the game's text line and back into the tool's own structures. Reading goes
 * through the game's loader first; the LevelInfo it yields is then rebuilt as board, words and
 * crossword placements, with problems collected as messages instead of stopping at the first.
 * Writing and reading mirror each other: cell numbers and one-based word numbers in the text,
 * rows, columns and zero-based word indexes in memory.
 */
#include "Level.h"

#include <cmath>
#include <stdexcept>

#include "Alphabet.h"
#include "data/BoardRules.h"
#include "data/LevelFormatError.h"
#include "data/Utilities.h"
#include "platform/text/TextFields.h"

namespace levelgen {
std::string FormatLevelLine(const Level& level) {
    std::string line;
    for (char c : level.name) {
        // Spaces separate the fields of the line, so one inside the name would shift every field
        // after it.
        line += c == ' ' ? '_' : c;
    }
    line += ' ';
    for (std::size_t i = 0; i < level.board.tiles.size(); ++i) {
        line += (i > 0 ? "," : "") + U8(level.board.tiles.substr(i, 1));
    }
    line += ' ';
    for (std::size_t i = 0; i < level.words.size(); ++i) {
        line += (i > 0 ? "," : "") + U8(level.words[i]);
    }
    line += ' ' + std::to_string(level.puzzleDimension) + ' ';
    for (std::size_t i = 0; i < level.crossword.entries.size(); ++i) {
        const auto& p = level.crossword.entries[i];
        // The start cell counts row by row from 0: in a square of side 5, row 1, column 2, word
        // index 0 is written as 7;1 and then the direction.
        line += (i > 0 ? "," : "") + std::to_string(p.row * level.puzzleDimension + p.col) + ";" +
                std::to_string(p.word + 1) + ";" + std::to_string(p.dir);
    }
    return line;
}

std::optional<CategoryInfo> LoadCategory(int id, std::string_view lang, const TextLoader& load) {
    return Utilities::LoadCategoryInfo(id, lang, load);
}

// The level may be only partly filled when errors is not empty, so check errors before using it.
ReadLevel FromLevelInfo(const LevelInfo& info) {
    ReadLevel out;
    Level& level = out.level;
    level.name = info.name;
    level.words = info.words;
    level.puzzleDimension = info.puzzleDimension;
    // The letter board as LoadWordBoard cuts it: the first letter of each entry, side =
    // the square root of the number of entries, truncated.
    const std::string letters = U8(info.letters);
    const auto entries = TextFields::Split(letters, ',');
    for (const auto& e : entries) {
        const std::u16string letter = U16(e);
        if (letter.size() != 1) {
            out.errors.push_back("letter board entry \"" + std::string(e) + "\" is not one letter");
        }
        // A bad entry still adds exactly one tile, which keeps later letters at their own
        // positions.
        level.board.tiles += letter.empty() ? u'\0' : letter[0];
    }
    level.board.n = static_cast<int>(std::sqrt(static_cast<float>(entries.size())));
    if (level.board.n * level.board.n != static_cast<int>(entries.size())) {
        out.errors.push_back("the letter board has " + std::to_string(entries.size()) +
                             " tiles, not a square number");
    }
    const int dim = info.puzzleDimension;
    // The start cell is divided by dim below, so zero must not get that far.
    if (dim < 1) {
        out.errors.push_back("puzzleDimension " + std::to_string(dim) + " is below 1");
        return out;
    }
    for (const auto& entry : info.puzzles) {
        PuzzleEntry parsed;
        try {
            parsed = BoardRules::ParsePuzzleEntry(entry);
        } catch (const std::invalid_argument& e) {
            out.errors.push_back(e.what());
            continue;
        }
        const int start = parsed.start, word = parsed.word, dir = parsed.direction;
        if (start < 0 || word < 0 || dir < 0) {
            out.errors.push_back("puzzle entry \"" + entry + "\" has a negative number");
            continue;
        }
        // Undoes the numbering of FormatLevelLine: start 7 with dim 5 gives row 1, column 2.
        Placement p{word - 1, start / dim, start % dim, dir};
        if (word >= 1 && word <= static_cast<int>(info.words.size())) {
            const int len = static_cast<int>(info.words[static_cast<std::size_t>(word - 1)].size());
            if ((dir == kAcross && p.col + len > dim) || (dir == kDown && p.row + len > dim)) {
                out.errors.push_back("puzzle entry \"" + entry + "\" leaves the " +
                                     std::to_string(dim) + " x " + std::to_string(dim) + " square");
            }
        }
        // An entry that leaves the square is reported but still kept.
        level.crossword.entries.push_back(p);
        // A word number outside the list counts as one cell here, so the extent still covers its
        // start.
        const int len =
            word >= 1 && word <= static_cast<int>(info.words.size())
                ? static_cast<int>(info.words[static_cast<std::size_t>(word - 1)].size())
                : 1;
        level.crossword.rows = std::max(level.crossword.rows, p.row + (dir == kDown ? len : 1));
        level.crossword.cols = std::max(level.crossword.cols, p.col + (dir == kAcross ? len : 1));
    }
    return out;
}

std::string DrawBoard(const TileGrid& board) {
    std::string out;
    for (int r = 0; r < board.n; ++r) {
        for (int c = 0; c < board.n; ++c) {
            const char16_t t = board.tiles[static_cast<std::size_t>(r * board.n + c)];
            // An empty letter board entry was stored as a null character and shows as a question
            // mark.
            out += t == u'\0' ? std::string("?") : U8(std::u16string(1, t));
            out += ' ';
        }
        out += '\n';
    }
    return out;
}

}  // namespace levelgen
