#include "Difficulty.h"

namespace levelgen {

Difficulty Measure(const Level& level, const std::map<std::u16string, int>& bands) {
    Difficulty d;
    d.words = static_cast<int>(level.words.size());
    for (const auto& w : level.words) {
        d.asked += static_cast<int>(w.size());
        const auto it = bands.find(w);
        d.rarity += it == bands.end() ? 0 : it->second - 1;
    }
    const int n = level.board.n;
    d.shared = std::max(0, d.asked - n * n);
    if (const auto paths = FindCovering(level.board, level.words)) {
        for (const Path& p : *paths) {
            for (std::size_t k = 2; k < p.size(); ++k) {
                const int r1 = p[k - 1] / n - p[k - 2] / n, c1 = p[k - 1] % n - p[k - 2] % n;
                const int r2 = p[k] / n - p[k - 1] / n, c2 = p[k] % n - p[k - 1] % n;
                d.turns += (r1 != r2 || c1 != c2) ? 1 : 0;
            }
        }
    }
    // A shared tile counts half: its letter is counted among those asked already. (Counted
    // whole, it made a bigger board with the same words look easier than a smaller one.)
    d.score = d.asked + 2.0 * d.words + 2.0 * d.rarity + d.turns / 2.0 + d.shared / 2.0;
    return d;
}

}  // namespace levelgen
