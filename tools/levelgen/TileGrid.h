#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Rng.h"
#include "data/BoardRules.h"

// The square letter board of a level and the paths along which words are traced, by the
// game's own rules (BoardRules): from each tile to one of its eight neighbours, never through
// a tile twice.
namespace levelgen {

using Path = BoardRules::Path;

struct TileGrid {
    int n = 0;             // side
    std::u16string tiles;  // n * n letters, row by row; u'\0' = no letter yet
};

// Every path (up to `limit`) along which `word` can be traced on `board`.
std::vector<Path> FindPaths(const TileGrid& board, std::u16string_view word,
                            std::size_t limit = 4096);

// True when `word` can be traced along exactly the tiles of `path`.
bool TracesAlong(const TileGrid& board, std::u16string_view word, const Path& path);

// One path per word such that together they use every tile of the board, or nullopt.
std::optional<std::vector<Path>> FindCovering(const TileGrid& board,
                                              const std::vector<std::u16string>& words);

// Lays the words on a board of side n so that each is traceable and every tile is used;
// nullopt when the search gives up after `budget` steps.
struct Embedding {
    TileGrid board;
    std::vector<Path> paths;  // one per word, in the order of the words
};
class BlockedWords;
// With `avoid`, no board on which one of its words can be traced is returned: the search
// turns back as soon as a laid word lets one be traced.
std::optional<Embedding> Embed(const std::vector<std::u16string>& words, int n, Rng& rng,
                               long budget, const BlockedWords* avoid = nullptr);

}  // namespace levelgen
