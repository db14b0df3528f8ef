#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BoardState.h"
#include "data/PuzzleEntry.h"

// The board's pure rules, the same for the letter board, the session, the script commands and
// the level tools: which tiles of the square letter board touch, how a word is traced over its
// letters, and where the puzzle entries put each word's letters in the crossword.
class BoardRules {
public:
    // Tile indexes (row x side + column) in the order the word is spelled.
    using Path = std::vector<int>;

    // A word as the word grid lays it out.
    struct GridWord {
        // Its position in the board's words.
        std::size_t word = 0;
        // Its cells in letter order, each row x puzzleDimension + column; none for an entry
        // whose direction places nothing.
        std::vector<int> cells;
    };

    static constexpr std::size_t NoLimit = std::numeric_limits<std::size_t>::max();

    // Tiles a and b of a board of side `side` are neighbours: horizontally, vertically or
    // diagonally next to each other, never across the end of a row. A tile is not its own
    // neighbour, and a tile outside the board has none.
    static bool Adjacent(int a, int b, int side);
    // The neighbours of `tile`, row by row from the top left: the order of every path search.
    static std::vector<int> Neighbours(int tile, int side);

    // Up to `limit` paths of distinct, adjacent tiles whose letters spell `word`, in search
    // order: start tiles by index, then depth first over Neighbours. Tiles from
    // letters.size() on, and tiles holding u'\0', have no letter.
    static std::vector<Path> FindPaths(std::u16string_view letters, int side,
                                       std::u16string_view word, std::size_t limit = NoLimit);
    // The first path FindPaths finds, or nullopt.
    static std::optional<Path> FindPath(std::u16string_view letters, int side,
                                        std::u16string_view word);
    // FindPath for boards from outside, whose search could otherwise take exponential time:
    // it gives up (nullopt, `steps` at 0) after `steps` tile visits, counted down in place.
    static std::optional<Path> FindPath(std::u16string_view letters, int side,
                                        std::u16string_view word, std::size_t& steps);

    // Reads "start;word;direction": three decimal integers (white space around each and a
    // leading sign allowed). Throws std::invalid_argument naming the entry otherwise.
    static PuzzleEntry ParsePuzzleEntry(std::string_view text);
    // The cells of a word of `length` letters placed by `entry` in a square of
    // puzzleDimension columns, in letter order; the cells stop at the square's edge, and an
    // entry with another direction or a start outside the square has none.
    static std::vector<int> EntryCells(const PuzzleEntry& entry, int length, int puzzleDimension);

    // The puzzle entries of `state` that make the grid's words, in grid word order: those
    // that can be read, name a word and start inside the square, leaving out a second entry
    // of the same word. `leftOut`, when set, is told why each other entry is left out.
    static std::vector<PuzzleEntry> GridEntries(
        const BoardState& state, const std::function<void(const std::string&)>& leftOut = {});
    // The words of `state` in grid word order, as the word grid lays them out: one for each
    // of GridEntries.
    static std::vector<GridWord> GridWords(const BoardState& state);
    // The positions in `state.words` of the words not yet found whose every cell is shown,
    // by found words that cross them or by hints. A word without cells is never shown.
    static std::vector<std::size_t> ShownOpenWords(const BoardState& state);
};
