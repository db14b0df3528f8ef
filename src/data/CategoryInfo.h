#pragma once

#include <string>
#include <vector>

#include "data/LevelInfo.h"

// One category of a language with its levels in file order.
struct CategoryInfo {
    int id = 0;
    // The display name, as the category file gives it (UTF-8).
    std::string name;
    // The levels that exist; after a missing level file, positions and `index` differ.
    std::vector<LevelInfo> levelInfos;

    bool operator==(const CategoryInfo&) const = default;
};
