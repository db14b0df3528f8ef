#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TileGrid.h"

namespace levelgen {

// The blocked words of a language that a letter board must not let a player trace: every
// one of three letters or more. Kept as a letter tree, so that one walk over the board
// looks for all of them at once; the walk steps only to neighbouring tiles whose letter
// continues some blocked word, found with bit masks of tiles (boards up to 8 x 8).
// The words no board may let a player trace: every rude and every other blocked word of
// three letters or more (WAR and DIE as well as the rude ones).
std::set<std::u16string> UntraceableWords(const std::set<std::u16string>& blocked,
                                          const std::set<std::u16string>& rude);

class BlockedWords {
public:
    // Throws std::invalid_argument when the words use more than 64 different letters.
    explicit BlockedWords(const std::set<std::u16string>& words);

    // A blocked word that can be traced on the board (8-neighbour steps, no tile twice),
    // or nullopt when there is none.
    std::optional<std::u16string> FirstTraceable(const TileGrid& board) const;

    // The same, but only traces that use at least one tile of `fresh` (bit t = tile t)
    // count. For a board that was clean before the tiles of `fresh` got their letters,
    // this answers FirstTraceable in a fraction of the time.
    std::optional<std::u16string> FirstTraceableThrough(const TileGrid& board,
                                                        std::uint64_t fresh) const;

    // Every word of the tree that can be traced on the board, in index order of the tree's
    // words (what a player could find there).
    std::vector<std::u16string> AllTraceable(const TileGrid& board) const;

private:
    void Collect(const TileGrid& board, int node, int tile, std::uint64_t used,
                 std::vector<bool>& found) const;
    struct Node {
        std::uint64_t letters = 0;  // bit k: a blocked word goes on with letter k
        int word = -1;              // index into words_ when a blocked word ends here
        int height = 0;             // the most letters a blocked word goes on with from here
    };
    // What one walk over one board needs.
    struct Walk {
        const std::uint64_t* near;              // by tile: its neighbours
        std::array<std::uint64_t, 64> tilesOf;  // by letter: the tiles that hold it
        std::uint64_t fresh;
        // within[d]: the tiles at most d steps from a tile of `fresh` (d up to 15).
        std::array<std::uint64_t, 16> within;
        int found = -1;
    };
    int Child(int node, int letter) const {
        return next_[static_cast<std::size_t>(node) * letters_.size() +
                     static_cast<std::size_t>(letter)];
    }
    // -1 when no blocked word uses the letter.
    int LetterIndex(char16_t c) const;
    bool Step(Walk& walk, int node, int tile, std::uint64_t used) const;

    std::vector<Node> nodes_;
    std::vector<int> next_;   // nodes_.size() x letters_.size() children, -1 for none
    std::u16string letters_;  // the letters the blocked words use, sorted
    // By UTF-16 unit below 0x200 (every letter of both alphabets): its place in letters_,
    // or -1.
    std::array<std::int8_t, 0x200> index_{};
    int rings_ = 0;  // how far from a fresh tile a trace can start: the longest word less one
    std::vector<std::u16string> words_;
    // By board side up to 8: the neighbours of each tile as a bit mask.
    std::array<std::array<std::uint64_t, 64>, 9> near_{};
};

}  // namespace levelgen
