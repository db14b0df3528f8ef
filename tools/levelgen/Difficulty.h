#pragma once

#include <map>
#include <string>

#include "Level.h"

namespace levelgen {

// How hard a level is, by the content's own measure: what it asks and how it hides it.
struct Difficulty {
    int asked = 0;   // letters asked (the sum of the answer lengths)
    int words = 0;   // answers
    int rarity = 0;  // the answers' commonness: the sum of (band - 1), band 1 = most common
    int turns = 0;   // direction changes along the paths of one tracing that uses every tile
    int shared = 0;  // letters that lie on a tile another answer uses too (asked - tiles)
    // asked + 2 x words + 2 x rarity + turns / 2 + shared / 2
    double score = 0;
};

// `bands`: the band of each word of the word list; a word missing from it counts as band 1
// (the tutorial's words).
Difficulty Measure(const Level& level, const std::map<std::u16string, int>& bands);

}  // namespace levelgen
