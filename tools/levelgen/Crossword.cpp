/*
 * Builds, checks and draws the crossword of a level. BuildCrossword asks a Builder for several
 * random layouts, moves each one to the top-left corner, keeps those CheckCrossword finds no fault
 * with and returns the most compact. A layout grows word by word on a sparse map of cells whose
 * coordinates may be negative until that move. CheckCrossword rebuilds the grid from the
 * placements alone and shares no state with the Builder, so it tests the Builder's rules
 * independently.
 */
#include "Crossword.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

#include "Alphabet.h"

namespace levelgen {
namespace {

using Cell = std::pair<int, int>;  // row, column

// A cell is occupied when it is a key of the map, so empty cells are never stored. A crossing has
// both direction bits set, which makes dirs 3.
struct GridCell {
    char16_t letter = 0;
    int dirs = 0;  // bit kDown, bit kAcross
};

// Any value other than kDown or kAcross gives a step of zero here and in DeltaCol, which would
// pile a whole word onto one cell. CheckCrossword therefore refuses such directions before it
// steps along a word.
int DeltaRow(int dir) {
    return dir == kDown ? 1 : 0;
}
int DeltaCol(int dir) {
    return dir == kAcross ? 1 : 0;
}

std::string Where(const Cell& c) {
    return "row " + std::to_string(c.first) + " column " + std::to_string(c.second);
}

// Maximal runs of two or more letter cells in one direction: start cell and length.
std::set<std::tuple<int, int, int>> Runs(const std::map<Cell, GridCell>& grid, int dir) {
    std::set<std::tuple<int, int, int>> runs;
    const int dr = DeltaRow(dir);
    const int dc = DeltaCol(dir);
    for (const auto& [cell, g] : grid) {
        if (grid.count({cell.first - dr, cell.second - dc}) != 0) {
            continue;  // not the start of a run
        }
        int len = 1;
        while (grid.count({cell.first + dr * len, cell.second + dc * len}) != 0) {
            ++len;
        }
        // A letter of a down word that nothing crosses is an across run of length 1. It is no
        // word, so it is left out.
        if (len >= 2) {
            runs.insert({cell.first, cell.second, len});
        }
    }
    return runs;
}

class Builder {
public:
    // Keeps references to both arguments, so they must outlive the Builder. The random state
    // carries on from one Attempt to the next, which is what makes the attempts differ.
    Builder(const std::vector<std::u16string>& words, Rng& rng) : words_(words), rng_(rng) {}

    // One greedy layout without backtracking: words are placed one at a time and never moved
    // again. Returns nullopt as soon as none of the words left fits. Needs at least one word,
    // because order[0] is read unconditionally.
    std::optional<std::vector<Placement>> Attempt(int maxSide) {
        grid_.clear();
        placed_.clear();
        std::vector<int> order(words_.size());
        std::iota(order.begin(), order.end(), 0);
        rng_.Shuffle(order);
        // Long words go first because they offer the most letters to cross. The sort is stable, so
        // words of equal length keep the shuffled order and vary between attempts.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return words_[static_cast<std::size_t>(a)].size() >
                   words_[static_cast<std::size_t>(b)].size();
        });
        // Now and then a shorter word goes first, for other shapes.
        if (order.size() > 2 && rng_.Below(3) == 0) {
            std::swap(order[0], order[static_cast<std::size_t>(1 + rng_.Below(2))]);
        }
        // The first word fixes the origin, and later ones may reach above or left of it into
        // negative coordinates. Its length is not compared with maxSide here, but if it is too
        // long every later placement fails the extent test in BestPlacement.
        Put({order[0], 0, 0, rng_.Below(4) == 0 ? kDown : kAcross});
        std::vector<int> pending(order.begin() + 1, order.end());
        while (!pending.empty()) {
            bool progress = false;
            // After each placement the scan starts again from the longest word left, since the new
            // letters may give a crossing to a word that had none before.
            for (std::size_t i = 0; i < pending.size(); ++i) {
                auto best = BestPlacement(pending[i], maxSide);
                if (best) {
                    Put(*best);
                    pending.erase(pending.begin() + static_cast<long>(i));
                    progress = true;
                    break;
                }
            }
            if (!progress) {
                return std::nullopt;
            }
        }
        return placed_;
    }

private:
    // Writes without checking: the placement must be the first on an empty grid or have passed
    // Crossings. At a crossing the letter is overwritten with the same letter and the second
    // direction bit is added.
    void Put(const Placement& p) {
        const auto& w = words_[static_cast<std::size_t>(p.word)];
        for (std::size_t k = 0; k < w.size(); ++k) {
            auto& g = grid_[{p.row + DeltaRow(p.dir) * static_cast<int>(k),
                             p.col + DeltaCol(p.dir) * static_cast<int>(k)}];
            g.letter = w[k];
            g.dirs |= p.dir;
        }
        placed_.push_back(p);
    }

    bool Empty(int r, int c) const { return grid_.count({r, c}) == 0; }

    // Crossings of a valid placement, or -1 when it is not valid.
    int Crossings(const Placement& p) const {
        const auto& w = words_[static_cast<std::size_t>(p.word)];
        const int dr = DeltaRow(p.dir);
        const int dc = DeltaCol(p.dir);
        const int len = static_cast<int>(w.size());
        // The cells just before and just after the word must be empty, or its letters would join
        // others into a longer run.
        if (!Empty(p.row - dr, p.col - dc) || !Empty(p.row + dr * len, p.col + dc * len)) {
            return -1;
        }
        int crossings = 0;
        for (int k = 0; k < len; ++k) {
            const int r = p.row + dr * k;
            const int c = p.col + dc * k;
            auto it = grid_.find({r, c});
            if (it != grid_.end()) {
                // A cell already used in this direction is refused even when the letter matches,
                // because two words would then overlap along the same line.
                if (it->second.letter != w[static_cast<std::size_t>(k)] ||
                    (it->second.dirs & p.dir) != 0) {
                    return -1;
                }
                // The cells beside a crossing are not examined, as they normally belong to the
                // word being crossed. The test below covers new cells only, and swapping dr and dc
                // there gives the step at right angles to the word.
                ++crossings;
            } else if (!Empty(r + dc, c + dr) || !Empty(r - dc, c - dr)) {
                return -1;  // would touch a word beside it
            }
        }
        return crossings;
    }

    // Tries to lay the word through each occupied cell, in both directions, at each position where
    // the letters match. The result is nullopt when no such placement is valid and within maxSide.
    std::optional<Placement> BestPlacement(int word, int maxSide) {
        const auto& w = words_[static_cast<std::size_t>(word)];
        std::vector<std::pair<std::tuple<int, int, int, int>, Placement>> options;
        for (const auto& [cell, g] : grid_) {
            for (int dir : {kAcross, kDown}) {
                if ((g.dirs & dir) != 0) {
                    continue;
                }
                for (std::size_t k = 0; k < w.size(); ++k) {
                    if (w[k] != g.letter) {
                        continue;
                    }
                    // Steps back k letters from the shared cell to find the start. For example,
                    // the letter at k = 2 of a down word on cell (0, 3) gives a start at (-2, 3).
                    Placement p{word, cell.first - DeltaRow(dir) * static_cast<int>(k),
                                cell.second - DeltaCol(dir) * static_cast<int>(k), dir};
                    const int crossings = Crossings(p);
                    // The shared cell itself counts as a crossing, so what is dropped here is the
                    // -1 of an invalid placement.
                    if (crossings < 1) {
                        continue;
                    }
                    auto [rows, cols] = ExtentWith(p);
                    if (std::max(rows, cols) > maxSide) {
                        continue;
                    }
                    // The tuple orders by longest side, then area, then most crossings (negated so
                    // that more sorts first), then a random number to break ties. With equal
                    // extents, two crossings give -2 and come before one crossing with -1.
                    options.push_back(
                        {{std::max(rows, cols), rows * cols, -crossings, rng_.Below(1000)}, p});
                }
            }
        }
        if (options.empty()) {
            return std::nullopt;
        }
        std::sort(options.begin(), options.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Mostly the most compact placement, sometimes the second, for variety.
        const std::size_t pick = options.size() > 1 && rng_.Below(4) == 0 ? 1 : 0;
        return options[pick].second;
    }

    // Rows and columns of the bounding box of the grid with p added, without changing the grid.
    // Both ends are inclusive, hence the + 1: rows -2 to 3 make 6.
    std::pair<int, int> ExtentWith(const Placement& p) const {
        int r0 = p.row, r1 = p.row, c0 = p.col, c1 = p.col;
        const int len = static_cast<int>(words_[static_cast<std::size_t>(p.word)].size());
        r1 = std::max(r1, p.row + DeltaRow(p.dir) * (len - 1));
        c1 = std::max(c1, p.col + DeltaCol(p.dir) * (len - 1));
        for (const auto& [cell, g] : grid_) {
            r0 = std::min(r0, cell.first);
            r1 = std::max(r1, cell.first);
            c0 = std::min(c0, cell.second);
            c1 = std::max(c1, cell.second);
        }
        return {r1 - r0 + 1, c1 - c0 + 1};
    }

    const std::vector<std::u16string>& words_;
    Rng& rng_;
    std::map<Cell, GridCell> grid_;
    std::vector<Placement> placed_;
};

}  // namespace

// Works in two stages. The first collects faults of single entries and cells; the second, on runs,
// connection and extent, starts only when the first found none, because it uses each entry's word
// index and direction unchecked.
std::vector<std::string> CheckCrossword(const std::vector<std::u16string>& words,
                                        const std::vector<Placement>& entries) {
    std::vector<std::string> errors;
    if (entries.size() != words.size()) {
        errors.push_back(std::to_string(entries.size()) + " puzzle entries for " +
                         std::to_string(words.size()) + " words");
    }
    std::vector<int> seen(words.size(), 0);
    std::map<Cell, GridCell> grid;
    std::map<Cell, std::vector<int>> wordsAt;
    bool across = false;
    bool down = false;
    int minRow = 1 << 20, minCol = 1 << 20;
    for (const auto& p : entries) {
        if (p.word < 0 || p.word >= static_cast<int>(words.size())) {
            errors.push_back("puzzle entry names word " + std::to_string(p.word + 1) +
                             ", which does not exist");
            continue;
        }
        // Comparing with exactly 2 reports a repeated word once, however often it recurs. Counting
        // comes before the direction test, so a word with a bad direction is not also reported as
        // missing.
        if (++seen[static_cast<std::size_t>(p.word)] == 2) {
            errors.push_back("word " + std::to_string(p.word + 1) + " is placed twice");
        }
        if (p.dir != kAcross && p.dir != kDown) {
            errors.push_back("word " + std::to_string(p.word + 1) + " has direction " +
                             std::to_string(p.dir));
            continue;
        }
        across = across || p.dir == kAcross;
        down = down || p.dir == kDown;
        const auto& w = words[static_cast<std::size_t>(p.word)];
        for (std::size_t k = 0; k < w.size(); ++k) {
            const Cell c{p.row + DeltaRow(p.dir) * static_cast<int>(k),
                         p.col + DeltaCol(p.dir) * static_cast<int>(k)};
            minRow = std::min(minRow, c.first);
            minCol = std::min(minCol, c.second);
            // An existing cell is left as it was and fresh is false, which means another word
            // already runs through it. Its direction bits must be tested before this word's bit is
            // added below, or the test would always succeed.
            auto [it, fresh] = grid.try_emplace(c, GridCell{w[k], p.dir});
            if (!fresh) {
                if (it->second.letter != w[k]) {
                    errors.push_back("inconsistent crossing at " + Where(c) + ": " +
                                     U8(std::u16string(1, it->second.letter)) + " and " +
                                     U8(std::u16string(1, w[k])));
                }
                if ((it->second.dirs & p.dir) != 0) {
                    errors.push_back("two words run the same way through " + Where(c));
                }
                it->second.dirs |= p.dir;
            }
            wordsAt[c].push_back(p.word);
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] == 0) {
            errors.push_back("word " + std::to_string(i + 1) + " is not in the crossword");
        }
    }
    // This also catches an empty list of entries, which the call to entries.front() further down
    // depends on.
    if (!across || !down) {
        errors.push_back("the crossword needs at least one across and one down word");
    }
    if (!errors.empty()) {
        return errors;
    }
    // Words touch only where they cross: the runs of letters are exactly the words.
    for (int dir : {kAcross, kDown}) {
        // Compares both ways. If a word of 3 at column 0 is followed directly by a word of 2 at
        // column 3, the grid has one run of 5: that run matches no word, and neither word matches
        // a run. Words side by side in neighbouring rows show up as down runs that no entry
        // accounts for.
        std::set<std::tuple<int, int, int>> placedRuns;
        for (const auto& p : entries) {
            if (p.dir == dir) {
                placedRuns.insert(
                    {p.row, p.col,
                     static_cast<int>(words[static_cast<std::size_t>(p.word)].size())});
            }
        }
        const auto runs = Runs(grid, dir);
        for (const auto& run : runs) {
            if (placedRuns.count(run) == 0) {
                errors.push_back(std::string("letters ") + (dir == kAcross ? "across" : "down") +
                                 " from " + Where({std::get<0>(run), std::get<1>(run)}) +
                                 " do not form one of the words (words touch)");
            }
        }
        for (const auto& run : placedRuns) {
            if (runs.count(run) == 0) {
                errors.push_back(std::string("the word ") + (dir == kAcross ? "across" : "down") +
                                 " from " + Where({std::get<0>(run), std::get<1>(run)}) +
                                 " runs into other letters");
            }
        }
    }
    // Connected: every word reached from the first through shared cells.
    std::vector<bool> reached(words.size(), false);
    std::vector<int> todo{entries.front().word};
    reached[static_cast<std::size_t>(entries.front().word)] = true;
    while (!todo.empty()) {
        const int w = todo.back();
        todo.pop_back();
        for (const auto& [cell, ws] : wordsAt) {
            if (std::find(ws.begin(), ws.end(), w) == ws.end()) {
                continue;
            }
            for (int other : ws) {
                if (!reached[static_cast<std::size_t>(other)]) {
                    reached[static_cast<std::size_t>(other)] = true;
                    todo.push_back(other);
                }
            }
        }
    }
    if (std::find(reached.begin(), reached.end(), false) != reached.end()) {
        errors.push_back("the crossword is not connected");
    }
    // The version-2 extent starts at the top-left corner and holds every cell.
    if (minRow != 0 || minCol != 0) {
        errors.push_back("the crossword does not start at the top-left corner");
    }
    // Columns are measured from across words only and rows from down words only, then compared
    // with the true bounding box. In a connected grid they agree, because each down word shares
    // its column with an across word and each across word its row with a down word.
    int extentCols = -1, extentRows = -1, maxRow = 0, maxCol = 0;
    for (const auto& p : entries) {
        const int len = static_cast<int>(words[static_cast<std::size_t>(p.word)].size());
        if (p.dir == kAcross) {
            extentCols = std::max(extentCols, p.col + len);
        } else {
            extentRows = std::max(extentRows, p.row + len);
        }
        maxRow = std::max(maxRow, p.row + DeltaRow(p.dir) * (len - 1));
        maxCol = std::max(maxCol, p.col + DeltaCol(p.dir) * (len - 1));
    }
    if (extentCols != maxCol + 1 || extentRows != maxRow + 1) {
        errors.push_back("the version-2 extent (" + std::to_string(extentCols) + " x " +
                         std::to_string(extentRows) + ") is not the bounding box of the words");
    }
    return errors;
}

// Returns nullopt when no attempt gives a layout that passes, which includes attempts being 0. A
// single word never passes, since the check wants both directions.
std::optional<Crossword> BuildCrossword(const std::vector<std::u16string>& words, Rng& rng,
                                        int attempts, int maxSide) {
    std::optional<Crossword> best;
    std::tuple<int, int> bestScore{1 << 20, 0};
    Builder builder(words, rng);
    for (int a = 0; a < attempts; ++a) {
        auto placed = builder.Attempt(maxSide);
        if (!placed) {
            continue;
        }
        // The first word starts at (0, 0), so the maxima always rise above their initial -1, while
        // the minima may be negative.
        int r0 = 1 << 20, c0 = 1 << 20, r1 = -1, c1 = -1;
        for (const auto& p : *placed) {
            const int len = static_cast<int>(words[static_cast<std::size_t>(p.word)].size());
            r0 = std::min(r0, p.row);
            c0 = std::min(c0, p.col);
            r1 = std::max(r1, p.row + DeltaRow(p.dir) * (len - 1));
            c1 = std::max(c1, p.col + DeltaCol(p.dir) * (len - 1));
        }
        Crossword cw;
        cw.rows = r1 - r0 + 1;
        cw.cols = c1 - c0 + 1;
        // Each placement is copied and shifted so that the smallest row and column become 0, as
        // CheckCrossword requires.
        for (auto p : *placed) {
            p.row -= r0;
            p.col -= c0;
            cw.entries.push_back(p);
        }
        std::sort(cw.entries.begin(), cw.entries.end(),
                  [](const Placement& x, const Placement& y) { return x.word < y.word; });
        if (!CheckCrossword(words, cw.entries).empty()) {
            continue;
        }
        // The longest side decides and the area breaks ties: 5 x 4 scores 5020 and beats 6 x 2
        // with 6012. This ordering holds while the area stays below 1000. On equal scores the
        // earlier layout is kept.
        const std::tuple<int, int> score{std::max(cw.rows, cw.cols) * 1000 + cw.rows * cw.cols, 0};
        if (!best || score < bestScore) {
            best = cw;
            bestScore = score;
        }
    }
    return best;
}

// Expects placements already shifted to the origin and within rows and cols, because they index
// the text directly. Letters at a crossing are written twice, and each character is followed by a
// space, the last of a row included.
std::string DrawCrossword(const std::vector<std::u16string>& words, const Crossword& cw) {
    std::vector<std::u16string> rows(static_cast<std::size_t>(cw.rows),
                                     std::u16string(static_cast<std::size_t>(cw.cols), u'.'));
    for (const auto& p : cw.entries) {
        const auto& w = words[static_cast<std::size_t>(p.word)];
        for (std::size_t k = 0; k < w.size(); ++k) {
            rows[static_cast<std::size_t>(p.row + DeltaRow(p.dir) * static_cast<int>(k))]
                [static_cast<std::size_t>(p.col + DeltaCol(p.dir) * static_cast<int>(k))] = w[k];
        }
    }
    std::string out;
    for (const auto& r : rows) {
        for (char16_t c : r) {
            out += U8(std::u16string(1, c));
            out += ' ';
        }
        out += '\n';
    }
    return out;
}

}  // namespace levelgen
