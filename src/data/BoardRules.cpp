/*
 * Traces words over a square board of letters and works out which cells the words of a
 * crossword-like grid cover. Tiles and cells are numbered row by row from 0, so division and
 * remainder by the side give row and column. Path finding is a depth-first search that can stop at
 * a number of paths or a budget of steps. On the grid side, entry texts are parsed and filtered,
 * then turned into cells, and those cells are compared with what found words and hints already
 * show. Nothing is kept between calls.
 */
#include "data/BoardRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/system/Log.h"
#include "platform/text/TextFields.h"
#include "platform/text/Utf.h"

namespace {

// The tiles of a board that can hold a letter: the square, or fewer when letters run out.
int TileCount(std::u16string_view letters, int side) {
    if (side <= 0) {
        return 0;
    }
    // The square is taken in 64 bits because a side of 50000 gives 2500000000, too large for a
    // 32-bit int.
    const std::int64_t square = std::int64_t{side} * side;
    return static_cast<int>(
        std::min<std::int64_t>(square, static_cast<std::int64_t>(letters.size())));
}

// Depth-first search for the paths of one word.
class PathSearch {
public:
    PathSearch(std::u16string_view letters, int side, std::u16string_view word, std::size_t limit,
               std::size_t* steps)
        : letters_(letters),
          side_(side),
          count_(TileCount(letters, side)),
          word_(word),
          limit_(limit),
          steps_(steps),
          used_(static_cast<std::size_t>(count_), false) {}

    // Starts and neighbours are tried in ascending tile order, so the path with the lowest tile
    // numbers comes first. The same tiles in another order are another path: "aa" on two touching
    // tiles gives 0,1 and 1,0.
    std::vector<BoardRules::Path> Run() {
        // A path visits each tile once, so a longer word cannot be traced at all.
        if (word_.empty() || limit_ == 0 || word_.size() > static_cast<std::size_t>(count_)) {
            return {};
        }
        for (int start = 0; start < count_ && found_.size() < limit_ && !OutOfSteps(); ++start) {
            if (Holds(start, word_[0])) {
                Visit(start);
            }
        }
        // This empties the member, so one PathSearch object serves one Run.
        return std::move(found_);
    }

private:
    bool Holds(int tile, char16_t letter) const {
        const char16_t own = letters_[static_cast<std::size_t>(tile)];
        // A zero character marks a tile without a letter and matches nothing, not even a zero in
        // the word.
        return own != u'\0' && own == letter;
    }

    bool OutOfSteps() const { return steps_ != nullptr && *steps_ == 0; }

    // Callers must have checked that the tile is unused and holds the next letter; the path's
    // length tells which letter that is. Each tile entered costs one step, so a word of five
    // letters needs at least five.
    void Visit(int tile) {
        if (steps_ != nullptr) {
            if (*steps_ == 0) {
                return;
            }
            --*steps_;
        }
        used_[static_cast<std::size_t>(tile)] = true;
        path_.push_back(tile);
        if (path_.size() == word_.size()) {
            found_.push_back(path_);
        } else {
            const char16_t next = word_[path_.size()];
            const int row = tile / side_;
            const int column = tile % side_;
            for (int dr = -1; dr <= 1 && found_.size() < limit_; ++dr) {
                for (int dc = -1; dc <= 1 && found_.size() < limit_; ++dc) {
                    const int r = row + dr;
                    const int c = column + dc;
                    if ((dr == 0 && dc == 0) || r < 0 || c < 0 || r >= side_ || c >= side_) {
                        continue;
                    }
                    // The last row can be incomplete: with side 4 and 14 letters, tile 14 lies
                    // inside the square but has no letter to read.
                    const int t = r * side_ + c;
                    if (t < count_ && !used_[static_cast<std::size_t>(t)] && Holds(t, next)) {
                        Visit(t);
                    }
                }
            }
        }
        // Undoing the step on the way out lets other paths use this tile again.
        path_.pop_back();
        used_[static_cast<std::size_t>(tile)] = false;
    }

    std::u16string_view letters_;
    int side_;
    int count_;
    std::u16string_view word_;
    std::size_t limit_;
    std::size_t* steps_;
    std::vector<bool> used_;
    BoardRules::Path path_;
    std::vector<BoardRules::Path> found_;
};

}  // namespace

bool BoardRules::Adjacent(int a, int b, int side) {
    if (side <= 0 || a == b || a < 0 || b < 0) {
        return false;
    }
    const std::int64_t square = std::int64_t{side} * side;
    if (a >= square || b >= square) {
        return false;
    }
    // Rows and columns are compared separately, since consecutive numbers may not touch: with side
    // 4, tiles 3 and 4 are in columns 3 and 0.
    return std::abs(a / side - b / side) <= 1 && std::abs(a % side - b % side) <= 1;
}

std::vector<int> BoardRules::Neighbours(int tile, int side) {
    std::vector<int> out;
    if (side <= 0 || tile < 0 || tile >= std::int64_t{side} * side) {
        return out;
    }
    const int row = tile / side;
    const int column = tile % side;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            const int r = row + dr;
            const int c = column + dc;
            if ((dr != 0 || dc != 0) && r >= 0 && r < side && c >= 0 && c < side) {
                out.push_back(r * side + c);
            }
        }
    }
    return out;
}

std::vector<BoardRules::Path> BoardRules::FindPaths(std::u16string_view letters, int side,
                                                    std::u16string_view word, std::size_t limit) {
    return PathSearch(letters, side, word, limit, nullptr).Run();
}

std::optional<BoardRules::Path> BoardRules::FindPath(std::u16string_view letters, int side,
                                                     std::u16string_view word) {
    std::vector<Path> paths = PathSearch(letters, side, word, 1, nullptr).Run();
    if (paths.empty()) {
        return std::nullopt;
    }
    return std::move(paths.front());
}

// The budget is counted down in the caller's variable, so several searches can share it. With no
// path returned and zero steps left, the search may have been cut short, so the word is not proven
// absent.
std::optional<BoardRules::Path> BoardRules::FindPath(std::u16string_view letters, int side,
                                                     std::u16string_view word, std::size_t& steps) {
    std::vector<Path> paths = PathSearch(letters, side, word, 1, &steps).Run();
    if (paths.empty()) {
        return std::nullopt;
    }
    return std::move(paths.front());
}

PuzzleEntry BoardRules::ParsePuzzleEntry(std::string_view text) {
    const auto parts = TextFields::Split(text, ';');
    if (parts.size() != 3) {
        throw std::invalid_argument("puzzle entry \"" + Log::Escaped(text) +
                                    "\" does not have three numbers separated by \";\"");
    }
    try {
        return {TextFields::ParseInt(parts[0]), TextFields::ParseInt(parts[1]),
                TextFields::ParseInt(parts[2])};
    } catch (const std::invalid_argument& e) {
        // The error is thrown again with the whole entry in it, as the same type, so GridEntries
        // handles a bad number like a wrong field count.
        throw std::invalid_argument("puzzle entry \"" + Log::Escaped(text) + "\": " + e.what());
    }
}

// A word that runs over the edge is cut there: in a square of 5, start 7 going down with length 5
// gives 7, 12, 17, 22. A bad start, length or direction gives no cells.
std::vector<int> BoardRules::EntryCells(const PuzzleEntry& entry, int length, int puzzleDimension) {
    std::vector<int> cells;
    const int dim = puzzleDimension;
    if (dim <= 0 || length <= 0 || entry.start < 0 || entry.start >= std::int64_t{dim} * dim ||
        (entry.direction != PuzzleEntry::Down && entry.direction != PuzzleEntry::Across)) {
        return cells;
    }
    const int down = entry.direction == PuzzleEntry::Down ? 1 : 0;
    const int across = 1 - down;
    const int row = entry.start / dim;
    const int column = entry.start % dim;
    for (int k = 0; k < length; ++k) {
        const int r = row + k * down;
        const int c = column + k * across;
        if (r >= dim || c >= dim) {
            break;
        }
        cells.push_back(r * dim + c);
    }
    return cells;
}

// Keeps the usable entries in their given order and reports each rejected one through the
// callback, if there is one. Word numbers in entries count from 1.
std::vector<PuzzleEntry> BoardRules::GridEntries(
    const BoardState& state, const std::function<void(const std::string&)>& leftOut) {
    auto leave = [&](const std::string& why) {
        if (leftOut) {
            leftOut(why);
        }
    };
    std::vector<PuzzleEntry> entries;
    const int dim = state.puzzleDimension;
    for (const std::string& text : state.puzzles) {
        PuzzleEntry entry;
        try {
            entry = ParsePuzzleEntry(text);
        } catch (const std::invalid_argument& error) {
            leave(error.what());
            continue;
        }
        if (entry.word < 1 || static_cast<std::size_t>(entry.word) > state.words.size()) {
            leave("Puzzle entry \"" + text + "\" names word " + std::to_string(entry.word) +
                  " of " + std::to_string(state.words.size()));
            continue;
        }
        if (dim <= 0 || entry.start < 0 || entry.start >= std::int64_t{dim} * dim) {
            leave("Puzzle entry \"" + text + "\" starts outside the " + std::to_string(dim) + "x" +
                  std::to_string(dim) + " square");
            continue;
        }
        const std::u16string& word = state.words[static_cast<std::size_t>(entry.word - 1)];
        // Words are compared by text, not number, so a word listed twice gets one place. Only
        // accepted entries count, so a rejected one does not block a later good one.
        const bool repeated =
            std::any_of(entries.begin(), entries.end(), [&](const PuzzleEntry& other) {
                return state.words[static_cast<std::size_t>(other.word - 1)] == word;
            });
        if (repeated) {
            leave("The word \"" + Utf::ToUtf8(word) + "\" has a second puzzle entry \"" + text +
                  "\"");
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

std::vector<BoardRules::GridWord> BoardRules::GridWords(const BoardState& state) {
    std::vector<GridWord> grid;
    // An entry with an unknown direction still gets an element, with no cells, which keeps
    // positions here equal to those in GridEntries.
    for (const PuzzleEntry& entry : GridEntries(state)) {
        const std::size_t position = static_cast<std::size_t>(entry.word - 1);
        grid.push_back({position, EntryCells(entry, static_cast<int>(state.words[position].size()),
                                             state.puzzleDimension)});
    }
    return grid;
}

// Returns the indexes, ascending, of words not yet found whose cells are all visible already. If
// found words show cells 7 and 12 and a hint shows 17, an open word on 7, 12, 17 is returned.
std::vector<std::size_t> BoardRules::ShownOpenWords(const BoardState& state) {
    const std::vector<GridWord> grid = GridWords(state);
    auto cellsOf = [&](const std::u16string& word) -> const std::vector<int>* {
        for (const GridWord& g : grid) {
            if (state.words[g.word] == word) {
                return &g.cells;
            }
        }
        return nullptr;
    };
    // The list of found flags may be shorter than the word list; words beyond its end count as
    // open.
    auto isFound = [&](std::size_t i) {
        return i < state.foundWords.size() && state.foundWords[i];
    };

    std::vector<int> shown;
    for (std::size_t i = 0; i < state.words.size(); ++i) {
        if (const std::vector<int>* cells = isFound(i) ? cellsOf(state.words[i]) : nullptr) {
            shown.insert(shown.end(), cells->begin(), cells->end());
        }
    }
    // A hint's first number is a position in the grid list, not in the word list, so rejected
    // entries shift it. Pairs out of range are ignored.
    for (const auto& [word, letter] : state.hintLettersShown) {
        if (word >= 0 && static_cast<std::size_t>(word) < grid.size() && letter >= 0 &&
            static_cast<std::size_t>(letter) < grid[static_cast<std::size_t>(word)].cells.size()) {
            shown.push_back(
                grid[static_cast<std::size_t>(word)].cells[static_cast<std::size_t>(letter)]);
        }
    }
    // The binary search below needs sorted cells; duplicates from crossing words do no harm.
    std::sort(shown.begin(), shown.end());

    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < state.words.size(); ++i) {
        const std::vector<int>* cells = isFound(i) ? nullptr : cellsOf(state.words[i]);
        // The test for emptiness matters because all_of is true for an empty range, which would
        // report a word without cells as shown.
        if (cells != nullptr && !cells->empty() &&
            std::all_of(cells->begin(), cells->end(), [&](int cell) {
                return std::binary_search(shown.begin(), shown.end(), cell);
            })) {
            open.push_back(i);
        }
    }
    return open;
}
