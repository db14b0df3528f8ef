#pragma once

#include <string_view>
#include <vector>

#include "TileGrid.h"

namespace levelgen {

// The tutorial hand's paths of the game screen (FIRST_WORD ... FOURTH_WORD_EN): on level
// `level` of category 1, word 1 must be traced along paths[0] and word 2 along paths[1].
struct TutorialLevel {
    int level = 0;  // 1-based level number
    std::vector<Path> paths;
};

inline const std::vector<TutorialLevel>& TutorialLevels(std::string_view lang) {
    static const std::vector<TutorialLevel> tr{{1, {{0, 2, 1}, {3, 2, 1}}},
                                               {2, {{2, 0, 3}, {1, 3}}}};
    static const std::vector<TutorialLevel> en{{1, {{0, 2, 1}, {3, 2, 1}}},
                                               {2, {{0, 1, 2}, {3, 1, 2}}}};
    return lang == "en" ? en : tr;
}

}  // namespace levelgen
