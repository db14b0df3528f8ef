#include "BlockedWords.h"

#include <cstdint>

#include "data/BoardRules.h"

namespace levelgen {

BlockedWords::BlockedWords(const std::set<std::u16string>& words) : nodes_(1) {
    for (int side = 0; side <= 8; ++side) {
        near_.emplace_back();
        for (int cell = 0; cell < side * side; ++cell) {
            near_.back().push_back(BoardRules::Neighbours(cell, side));
        }
    }
    for (const auto& w : words) {
        if (w.size() < 3) {
            continue;
        }
        int node = 0;
        for (char16_t c : w) {
            auto it = nodes_[static_cast<std::size_t>(node)].next.find(c);
            if (it == nodes_[static_cast<std::size_t>(node)].next.end()) {
                nodes_.emplace_back();
                const int fresh = static_cast<int>(nodes_.size()) - 1;
                nodes_[static_cast<std::size_t>(node)].next.emplace(c, fresh);
                node = fresh;
            } else {
                node = it->second;
            }
        }
        nodes_[static_cast<std::size_t>(node)].word = static_cast<int>(words_.size());
        words_.push_back(w);
    }
}

bool BlockedWords::Walk(const LetterBoard& board, const std::vector<std::vector<int>>& near,
                        int cell, int node, std::uint64_t used, int& found) const {
    const Node& here = nodes_[static_cast<std::size_t>(node)];
    const auto it = here.next.find(board.tiles[static_cast<std::size_t>(cell)]);
    if (it == here.next.end()) {
        return false;
    }
    const Node& step = nodes_[static_cast<std::size_t>(it->second)];
    if (step.word >= 0) {
        found = step.word;
        return true;
    }
    used |= std::uint64_t{1} << cell;
    for (int next : near[static_cast<std::size_t>(cell)]) {
        if ((used & (std::uint64_t{1} << next)) == 0 &&
            Walk(board, near, next, it->second, used, found)) {
            return true;
        }
    }
    return false;
}

std::optional<std::u16string> BlockedWords::FirstTraceable(const LetterBoard& board) const {
    const int cells = board.n * board.n;
    if (board.n <= 0 || board.n > 8 || board.tiles.size() != static_cast<std::size_t>(cells)) {
        return std::nullopt;
    }
    const auto& near = near_[static_cast<std::size_t>(board.n)];
    for (int cell = 0; cell < cells; ++cell) {
        int found = -1;
        if (Walk(board, near, cell, 0, 0, found)) {
            return words_[static_cast<std::size_t>(found)];
        }
    }
    return std::nullopt;
}

}  // namespace levelgen
