#pragma once

#include <string>
#include <vector>

#include "data/CategoryInfo.h"

// What LoadWordBoard reads besides the level data: the loaded categories (whose entries
// a remote override replaces), the weekly level line and the remote overrides. The session
// implements it; a tool can implement it with fixed values.
class WordBoardSource {
public:
    virtual ~WordBoardSource() = default;
    // The loaded categories of the current language, in id order.
    virtual std::vector<CategoryInfo>& CategoryInfos() = 0;
    // The loaded category `id`, or nullptr. A source that loads its categories on first use
    // loads only this one.
    virtual CategoryInfo* FindCategory(int id) {
        for (CategoryInfo& category : CategoryInfos()) {
            if (category.id == id) {
                return &category;
            }
        }
        return nullptr;
    }
    // The level line of the waiting weekly puzzle, or "".
    virtual std::string WeeklyLevel() const = 0;
    // The remote override of one level line, or "" when there is none.
    virtual std::string RemoteLevelData(int categoryId, int levelIndex) = 0;
};
