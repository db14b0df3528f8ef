#include "TileGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numeric>

#include "BlockedWords.h"
#include "data/BoardRules.h"

namespace levelgen {
namespace {

// The neighbours of a cell: up to eight, in a fixed-size list.
struct Near {
    std::array<int, 8> cells{};
    int count = 0;
};

Near NeighbourList(int cell, int n) {
    Near out;
    for (int next : BoardRules::Neighbours(cell, n)) {
        out.cells[static_cast<std::size_t>(out.count++)] = next;
    }
    return out;
}

// Depth-first embedding of the words, longest first, with a step budget.
class Embedder {
public:
    Embedder(const std::vector<std::u16string>& words, int n, Rng& rng, long budget,
             const BlockedWords* avoid)
        : words_(words), n_(n), rng_(rng), budget_(budget), avoid_(avoid) {
        board_.n = n;
        board_.tiles.assign(static_cast<std::size_t>(n * n), u'\0');
        for (int c = 0; c < n * n; ++c) {
            near_.push_back(NeighbourList(c, n));
            std::uint64_t mask = 0;
            for (int k = 0; k < near_.back().count; ++k) {
                mask |= std::uint64_t{1} << near_.back().cells[static_cast<std::size_t>(k)];
            }
            nearMask_.push_back(mask);
        }
        emptyMask_ = n * n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (n * n)) - 1;
        paths_.resize(words.size());
        order_.resize(words.size());
        std::iota(order_.begin(), order_.end(), 0);
        rng_.Shuffle(order_);
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            return words_[static_cast<std::size_t>(a)].size() >
                   words_[static_cast<std::size_t>(b)].size();
        });
        suffixLetters_.assign(words.size() + 1, 0);
        for (std::size_t i = words.size(); i-- > 0;) {
            suffixLetters_[i] =
                suffixLetters_[i + 1] +
                static_cast<int>(words_[static_cast<std::size_t>(order_[i])].size());
        }
    }

    std::optional<Embedding> Run() {
        if (suffixLetters_[0] < n_ * n_ || !PlaceWord(0)) {
            return std::nullopt;
        }
        return Embedding{board_, paths_};
    }

private:
    bool PlaceWord(std::size_t i) {
        if (i == order_.size()) {
            return empty_ == 0;
        }
        const std::u16string& word = words_[static_cast<std::size_t>(order_[i])];
        std::array<int, 64> starts{};
        std::iota(starts.begin(), starts.begin() + n_ * n_, 0);
        Order(starts.data(), n_ * n_, word[0], static_cast<int>(word.size()), i);
        for (int k = 0; k < n_ * n_; ++k) {
            const int s = starts[static_cast<std::size_t>(k)];
            if (Fits(s, word[0]) && Step(i, word, s)) {
                return true;
            }
            if (budget_ <= 0) {
                return false;
            }
        }
        return false;
    }

    // Shuffles candidate tiles for `letter`; while the letters still to place outnumber
    // the empty tiles, tiles that already hold the letter come first, so that words share
    // tiles instead of leaving the sharing to a long backtrack at the end.
    void Order(int* cells, int count, char16_t letter, int lettersLeft, std::size_t i) {
        for (int k = count; k > 1; --k) {
            std::swap(cells[k - 1], cells[rng_.Below(k)]);
        }
        const int slack = lettersLeft + suffixLetters_[i + 1] - empty_;
        const char16_t first = slack > 0 && rng_.Below(8) != 0 ? letter : u'\0';
        // A stable partition by hand: the preferred tiles first, the others after them.
        std::array<int, 64> rest{};
        int front = 0, back = 0;
        for (int k = 0; k < count; ++k) {
            if (board_.tiles[static_cast<std::size_t>(cells[k])] == first) {
                cells[front++] = cells[k];
            } else {
                rest[static_cast<std::size_t>(back++)] = cells[k];
            }
        }
        // Empty tiles with fewer empty neighbours first: filling the board from its edges
        // and corners inwards leaves fewer holes that no later word can reach.
        std::stable_sort(rest.begin(), rest.begin() + back, [&](int a, int b) {
            return std::popcount(nearMask_[static_cast<std::size_t>(a)] & emptyMask_) <
                   std::popcount(nearMask_[static_cast<std::size_t>(b)] & emptyMask_);
        });
        std::copy(rest.begin(), rest.begin() + back, cells + front);
    }

    // An empty tile whose neighbours all hold letters can only be filled by a later word
    // that steps onto it from one of them, so through a tile it shares with an earlier word;
    // one shared tile serves at most two such holes (the one before it and the one after it
    // in the path). Holes beside `spared` are left out: the word being laid may go on there.
    bool TooManyHoles(std::uint64_t spared, int shared) const {
        int holes = 0;
        for (std::uint64_t m = emptyMask_ & ~spared; m != 0; m &= m - 1) {
            const int t = std::countr_zero(m);
            holes += (nearMask_[static_cast<std::size_t>(t)] & emptyMask_) == 0 ? 1 : 0;
        }
        return holes > 2 * shared;
    }

    bool Fits(int cell, char16_t letter) const {
        const char16_t t = board_.tiles[static_cast<std::size_t>(cell)];
        return t == u'\0' || t == letter;
    }

    // Puts the next letter of `word` on `cell` and continues the path from there.
    bool Step(std::size_t i, const std::u16string& word, int cell) {
        if (--budget_ <= 0) {
            return false;
        }
        Path& path = paths_[static_cast<std::size_t>(order_[i])];
        const bool wasEmpty = board_.tiles[static_cast<std::size_t>(cell)] == u'\0';
        // Every letter still to place can fill at most one empty tile.
        const int lettersAfter = static_cast<int>(word.size() - path.size() - 1);
        if (empty_ - (wasEmpty ? 1 : 0) > lettersAfter + suffixLetters_[i + 1]) {
            return false;
        }
        if (wasEmpty) {
            board_.tiles[static_cast<std::size_t>(cell)] = word[path.size()];
            --empty_;
            emptyMask_ &= ~(std::uint64_t{1} << cell);
        }
        path.push_back(cell);
        bool done = false;
        if (wasEmpty && avoid_ && avoid_->FirstTraceableThrough(board_, std::uint64_t{1} << cell)) {
            // A blocked word runs through the new letter: every way on from here keeps it.
        } else if ((wasEmpty || path.size() == word.size()) &&
                   TooManyHoles(
                       path.size() == word.size() ? 0 : nearMask_[static_cast<std::size_t>(cell)],
                       lettersAfter + suffixLetters_[i + 1] - empty_)) {
            // Left for the undo below.
        } else if (path.size() == word.size()) {
            done = PlaceWord(i + 1);
        } else {
            Near next = near_[static_cast<std::size_t>(cell)];
            Order(next.cells.data(), next.count, word[path.size()],
                  static_cast<int>(word.size() - path.size()), i);
            for (int k = 0; k < next.count; ++k) {
                const int nb = next.cells[static_cast<std::size_t>(k)];
                if (std::find(path.begin(), path.end(), nb) == path.end() &&
                    Fits(nb, word[path.size()]) && Step(i, word, nb)) {
                    done = true;
                    break;
                }
                if (budget_ <= 0) {
                    break;
                }
            }
        }
        if (!done) {
            path.pop_back();
            if (wasEmpty) {
                board_.tiles[static_cast<std::size_t>(cell)] = u'\0';
                ++empty_;
                emptyMask_ |= std::uint64_t{1} << cell;
            }
        }
        return done;
    }

    const std::vector<std::u16string>& words_;
    int n_;
    Rng& rng_;
    long budget_;
    const BlockedWords* avoid_;
    TileGrid board_;
    std::vector<Path> paths_;
    std::vector<int> order_;
    std::vector<int> suffixLetters_;
    std::vector<Near> near_;
    std::vector<std::uint64_t> nearMask_;  // by tile: its neighbours
    std::uint64_t emptyMask_ = 0;          // the tiles without a letter yet
    int empty_ = n_ * n_;
};

// later[i]: the tiles that the words from i on can cover at all.
bool Cover(const std::vector<std::vector<std::uint64_t>>& masks,
           const std::vector<std::uint64_t>& later, std::size_t i, std::uint64_t covered,
           std::uint64_t full, std::vector<std::size_t>& choice, long& budget) {
    if (--budget <= 0) {
        return false;
    }
    if (i == masks.size()) {
        return covered == full;
    }
    if ((covered | later[i]) != full) {
        return false;
    }
    for (std::size_t k = 0; k < masks[i].size(); ++k) {
        if (((covered | masks[i][k] | later[i + 1]) == full)) {
            choice[i] = k;
            if (Cover(masks, later, i + 1, covered | masks[i][k], full, choice, budget)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<Path> FindPaths(const TileGrid& board, std::u16string_view word, std::size_t limit) {
    if (board.n <= 0 || board.tiles.size() != static_cast<std::size_t>(board.n * board.n)) {
        return {};
    }
    return BoardRules::FindPaths(board.tiles, board.n, word, limit);
}

bool TracesAlong(const TileGrid& board, std::u16string_view word, const Path& path) {
    if (path.size() != word.size()) {
        return false;
    }
    for (std::size_t k = 0; k < path.size(); ++k) {
        if (path[k] < 0 || path[k] >= board.n * board.n ||
            board.tiles[static_cast<std::size_t>(path[k])] != word[k] ||
            std::count(path.begin(), path.end(), path[k]) != 1 ||
            (k > 0 && !BoardRules::Adjacent(path[k - 1], path[k], board.n))) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<Path>> FindCovering(const TileGrid& board,
                                              const std::vector<std::u16string>& words) {
    const int cells = board.n * board.n;
    if (cells <= 0 || cells > 64) {
        return std::nullopt;
    }
    std::vector<std::vector<Path>> paths;
    std::vector<std::vector<std::uint64_t>> masks;
    for (const auto& w : words) {
        paths.push_back(FindPaths(board, w));
        if (paths.back().empty()) {
            return std::nullopt;
        }
        masks.emplace_back();
        for (const auto& p : paths.back()) {
            std::uint64_t m = 0;
            for (int c : p) {
                m |= std::uint64_t{1} << c;
            }
            masks.back().push_back(m);
        }
    }
    const std::uint64_t full =
        cells == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cells) - std::uint64_t{1};
    std::vector<std::uint64_t> later(words.size() + 1, 0);
    for (std::size_t i = words.size(); i-- > 0;) {
        later[i] = later[i + 1];
        for (std::uint64_t m : masks[i]) {
            later[i] |= m;
        }
    }
    std::vector<std::size_t> choice(words.size(), 0);
    long budget = 20'000'000;
    if (!Cover(masks, later, 0, 0, full, choice, budget)) {
        return std::nullopt;
    }
    std::vector<Path> out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        out.push_back(paths[i][choice[i]]);
    }
    return out;
}

std::optional<Embedding> Embed(const std::vector<std::u16string>& words, int n, Rng& rng,
                               long budget, const BlockedWords* avoid) {
    if (n < 1 || n * n > 64) {
        return std::nullopt;
    }
    Embedder e(words, n, rng, budget, avoid);
    return e.Run();
}

}  // namespace levelgen
