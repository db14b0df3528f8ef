/*
 * Builds a letter tree from a set of words and searches letter boards for paths that spell them,
 * with the tiles of a board held as bits of one 64-bit mask. The constructor fills the tree and
 * the neighbour masks, and the searches only read them. FirstTraceableThrough prepares a Walk and
 * lets Step descend from each starting tile until the first hit; FirstTraceable is the same search
 * with every tile counted as fresh. AllTraceable goes through Collect instead, which does not stop
 * at a hit.
 */
#include "BlockedWords.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "data/BoardRules.h"

namespace levelgen {

std::set<std::u16string> UntraceableWords(const std::set<std::u16string>& blocked,
                                          const std::set<std::u16string>& rude) {
    std::set<std::u16string> words = rude;
    words.insert(blocked.begin(), blocked.end());
    return words;
}

BlockedWords::BlockedWords(const std::set<std::u16string>& words) : nodes_(1) {
    // Neighbour masks for every side are made once here, so a search only looks them up. Tile
    // numbers reach 63 on a board of side 8, which is why the shifts below start from a 64-bit
    // one.
    for (int side = 1; side <= 8; ++side) {
        for (int tile = 0; tile < side * side; ++tile) {
            for (int next : BoardRules::Neighbours(tile, side)) {
                near_[static_cast<std::size_t>(side)][static_cast<std::size_t>(tile)] |=
                    std::uint64_t{1} << next;
            }
        }
    }
    std::set<char16_t> letters;
    for (const auto& w : words) {
        if (w.size() >= 3) {
            letters.insert(w.begin(), w.end());
        }
    }
    // Node::letters has one bit per letter, so a 65th letter would have no place in it.
    if (letters.size() > 64) {
        throw std::invalid_argument("the blocked words use more than 64 different letters");
    }
    letters_.assign(letters.begin(), letters.end());
    index_.fill(-1);
    for (std::size_t k = 0; k < letters_.size(); ++k) {
        if (letters_[k] < index_.size()) {
            index_[letters_[k]] = static_cast<std::int8_t>(k);
        }
    }
    const std::size_t width = letters_.size();
    // next_ is a flat table with one row of `width` entries per node; this is the root's row. CAR
    // and CAT use the letters A, C, R, T (0 to 3), so width is 4: C becomes node 1 at next_[1], A
    // node 2 at next_[4], R node 3 at next_[10] and T node 4 at next_[11].
    next_.assign(width, -1);
    for (const auto& w : words) {
        if (w.size() < 3) {
            continue;
        }
        int node = 0;
        for (char16_t c : w) {
            const int k = LetterIndex(c);
            int child = Child(node, k);
            if (child < 0) {
                child = static_cast<int>(nodes_.size());
                next_[static_cast<std::size_t>(node) * width + static_cast<std::size_t>(k)] = child;
                nodes_[static_cast<std::size_t>(node)].letters |= std::uint64_t{1} << k;
                // nodes_ and next_ must grow together, or Child would read past the table. The new
                // node takes the index stored above, the node count before it was added.
                nodes_.emplace_back();
                next_.resize(next_.size() + width, -1);
            }
            node = child;
        }
        // Numbers run over the kept words only, in the order of the set, so Node::word always
        // matches a place in words_.
        nodes_[static_cast<std::size_t>(node)].word = static_cast<int>(words_.size());
        words_.push_back(w);
    }
    // Children are made after their parents, so one pass from the last node up fills in
    // every height.
    for (std::size_t node = nodes_.size(); node-- > 0;) {
        for (std::size_t k = 0; k < width; ++k) {
            const int child = next_[node * width + k];
            if (child >= 0) {
                // For CAR and CAT the two leaves stay at 0, A gets 1, C gets 2 and the root 3.
                nodes_[node].height = std::max(nodes_[node].height,
                                               nodes_[static_cast<std::size_t>(child)].height + 1);
            }
        }
    }
    rings_ = std::min(nodes_[0].height, 15);
}

int BlockedWords::LetterIndex(char16_t c) const {
    if (c < index_.size()) {
        return index_[c];
    }
    // Letters from 0x200 up have no entry in index_; letters_ is sorted because it was filled from
    // a set, so a binary search finds them.
    const auto it = std::lower_bound(letters_.begin(), letters_.end(), c);
    return it != letters_.end() && *it == c ? static_cast<int>(it - letters_.begin()) : -1;
}

// `tile` holds the last letter of the path to `node`; `used` has the path's tiles.
bool BlockedWords::Step(Walk& walk, int node, int tile, std::uint64_t used) const {
    const Node& here = nodes_[static_cast<std::size_t>(node)];
    const bool throughFresh = (used & walk.fresh) != 0;
    if (here.word >= 0 && throughFresh) {
        walk.found = here.word;
        return true;
    }
    // A trace that has not met a fresh tile yet must still reach one in the letters left.
    if (!throughFresh && (walk.within[static_cast<std::size_t>(std::min(here.height, 15))] &
                          (std::uint64_t{1} << tile)) == 0) {
        // The next fresh tile is further away than the letters left can reach. With height 2 on a
        // tile three steps from the nearest fresh one, no longer word could pass through it, so
        // the whole branch is dropped.
        return false;
    }
    const std::uint64_t open = walk.near[tile] & ~used;
    // `x &= x - 1` clears the lowest set bit, so these loops visit only the letters that go on
    // from here and, for each, only the unused neighbours that hold it.
    for (std::uint64_t letters = here.letters; letters != 0; letters &= letters - 1) {
        const int k = std::countr_zero(letters);
        for (std::uint64_t to = open & walk.tilesOf[static_cast<std::size_t>(k)]; to != 0;
             to &= to - 1) {
            const int next = std::countr_zero(to);
            // `used` is passed by value, so going back to try another tile needs no undoing.
            if (Step(walk, Child(node, k), next, used | (std::uint64_t{1} << next))) {
                return true;
            }
        }
    }
    return false;
}

std::optional<std::u16string> BlockedWords::FirstTraceableThrough(const TileGrid& board,
                                                                  std::uint64_t fresh) const {
    const int tiles = board.n * board.n;
    if (board.n <= 0 || board.n > 8 || board.tiles.size() != static_cast<std::size_t>(tiles) ||
        fresh == 0) {
        // A board the masks cannot describe, or no fresh tile at all, counts as having no trace.
        return std::nullopt;
    }
    const std::uint64_t* near = near_[static_cast<std::size_t>(board.n)].data();
    // Only the masks of the letters in use are cleared: the walk reads no others, and
    // clearing all of them cost more than the walk itself on a sparse board.
    Walk walk;
    walk.near = near;
    walk.fresh = fresh;
    std::fill_n(walk.tilesOf.begin(), letters_.size(), std::uint64_t{0});
    walk.within[0] = fresh;
    // Each ring grows from the tiles the last one added; once the board is full, so are
    // the rest.
    std::uint64_t added = fresh;
    // A fresh corner tile of a large board gives 4 tiles in within[1] and 9 in within[2]. Rings
    // past rings_ copy the one before, so that Step can index with any height up to 15 and read a
    // set value.
    for (std::size_t d = 1; d < walk.within.size(); ++d) {
        if (d > static_cast<std::size_t>(rings_)) {
            walk.within[d] = walk.within[d - 1];
            continue;
        }
        std::uint64_t grown = walk.within[d - 1];
        for (std::uint64_t m = added; m != 0; m &= m - 1) {
            grown |= near[std::countr_zero(m)];
        }
        added = grown & ~walk.within[d - 1];
        walk.within[d] = grown;
    }
    for (int t = 0; t < tiles; ++t) {
        const int k = LetterIndex(board.tiles[static_cast<std::size_t>(t)]);
        // Tiles whose letter no blocked word uses stay out of every mask, and so the walk cannot
        // enter them.
        if (k >= 0) {
            walk.tilesOf[static_cast<std::size_t>(k)] |= std::uint64_t{1} << t;
        }
    }
    const Node& root = nodes_[0];
    // Starts are tried by letter first and by tile second, so with several traceable words the one
    // returned depends on this order, not on the length of the words.
    for (std::uint64_t letters = root.letters; letters != 0; letters &= letters - 1) {
        const int k = std::countr_zero(letters);
        for (std::uint64_t from = walk.tilesOf[static_cast<std::size_t>(k)]; from != 0;
             from &= from - 1) {
            const int t = std::countr_zero(from);
            if (Step(walk, Child(0, k), t, std::uint64_t{1} << t)) {
                return words_[static_cast<std::size_t>(walk.found)];
            }
        }
    }
    return std::nullopt;
}

// Marks the words spelled by the path so far and by all its continuations. It goes on after a hit,
// since a longer word may begin with the one just found. Each call moves one node down the tree,
// so the depth is at most the length of the longest word.
void BlockedWords::Collect(const TileGrid& board, int node, int tile, std::uint64_t used,
                           std::vector<bool>& found) const {
    const Node& here = nodes_[static_cast<std::size_t>(node)];
    if (here.word >= 0) {
        found[static_cast<std::size_t>(here.word)] = true;
    }
    const std::uint64_t open =
        near_[static_cast<std::size_t>(board.n)][static_cast<std::size_t>(tile)] & ~used;
    for (std::uint64_t to = open; to != 0; to &= to - 1) {
        const int next = std::countr_zero(to);
        const int k = LetterIndex(board.tiles[static_cast<std::size_t>(next)]);
        if (k >= 0 && Child(node, k) >= 0) {
            Collect(board, Child(node, k), next, used | (std::uint64_t{1} << next), found);
        }
    }
}

std::vector<std::u16string> BlockedWords::AllTraceable(const TileGrid& board) const {
    std::vector<std::u16string> out;
    const int tiles = board.n * board.n;
    if (board.n <= 0 || board.n > 8 || board.tiles.size() != static_cast<std::size_t>(tiles)) {
        return out;
    }
    // One flag per word: a word with several traces on the board is still returned once.
    std::vector<bool> found(words_.size(), false);
    for (int t = 0; t < tiles; ++t) {
        const int k = LetterIndex(board.tiles[static_cast<std::size_t>(t)]);
        if (k >= 0 && Child(0, k) >= 0) {
            Collect(board, Child(0, k), t, std::uint64_t{1} << t, found);
        }
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i]) {
            out.push_back(words_[i]);
        }
    }
    return out;
}

std::optional<std::u16string> BlockedWords::FirstTraceable(const TileGrid& board) const {
    // With all bits fresh, the first tile of a path already counts, so Step never cuts a branch
    // for distance.
    return FirstTraceableThrough(board, ~std::uint64_t{0});
}

}  // namespace levelgen
