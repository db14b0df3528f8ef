#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LetterBoard.h"

namespace levelgen {

// The blocked words of a language that a letter board must not let a player trace: every
// one of three letters or more. Kept as a letter tree, so that one walk over the board
// looks for all of them at once.
class BlockedWords {
public:
    explicit BlockedWords(const std::set<std::u16string>& words);

    // A blocked word that can be traced on the board (8-neighbour steps, no tile twice),
    // or nullopt when there is none.
    std::optional<std::u16string> FirstTraceable(const LetterBoard& board) const;

private:
    struct Node {
        std::map<char16_t, int> next;
        int word = -1;  // index into words_ when a blocked word ends here
    };
    bool Walk(const LetterBoard& board, const std::vector<std::vector<int>>& near, int cell,
              int node, std::uint64_t used, int& found) const;

    std::vector<Node> nodes_;
    std::vector<std::u16string> words_;
    std::vector<std::vector<std::vector<int>>> near_;  // by board side: neighbours of each tile
};

}  // namespace levelgen
