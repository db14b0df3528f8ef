#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/CategoryInfo.h"
#include "data/LevelInfo.h"

// The categories of one language in id order. Reading a language takes only the categories'
// headers; the levels of a category are read when something first asks for that category,
// so that the first screen does not wait for a thousand files. Reading them changes nothing
// a caller can see, so the const lookups read them too.
class CategoryList {
public:
    // Forgets the categories held and reads the headers of `language`'s.
    void Read(const std::string& language);

    // Every category with its levels (the levels not read yet are read now).
    std::vector<CategoryInfo>& All();
    const std::vector<CategoryInfo>& All() const;
    // The category `id` with its levels, or nullptr; reads no other category's levels.
    CategoryInfo* Find(int id);
    const CategoryInfo* Find(int id) const;
    bool Has(int id) const;
    // The category `id` with its levels, or nullptr, found through a cache of its place.
    const CategoryInfo* Active(int id);

    // Level `levelIndex` of `category`, or nullptr: there is no category (an error), or the
    // index is past its last level (every level done, logged as information) or outside its
    // levels (logged as a warning).
    static const LevelInfo* LevelOf(const CategoryInfo* category, int levelIndex);
    // The first level of `category` from `levelIndex` on that can be played (its file could
    // be read), or the index past its last level.
    static int FirstPlayable(const CategoryInfo& category, int levelIndex);

private:
    // The entry at `position` with its levels.
    CategoryInfo& WithLevels(std::size_t position) const;

    mutable std::vector<CategoryInfo> categories_;
    // Whether each entry of categories_ holds its levels yet.
    mutable std::vector<bool> levelsRead_;
    // Position of the cached current category in categories_, or -1.
    int active_ = -1;
};
