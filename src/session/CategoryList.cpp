#include "session/CategoryList.h"

#include <algorithm>
#include <optional>

#include "data/Utilities.h"
#include "platform/core/Resources.h"
#include "platform/system/Log.h"
#include "platform/text/TextFields.h"

void CategoryList::Read(const std::string& language) {
    categories_.clear();
    levelsRead_.clear();
    active_ = -1;
    // The categories end where a header file is missing; one that exists but cannot be read
    // still counts, and says so when its levels are read. Only the name is taken here.
    const std::string folder = "Levels/" + language + "/";
    for (int id = 1;; ++id) {
        std::string fault;
        const std::optional<std::string> header =
            Resources::LoadText(folder + std::to_string(id) + "/0", fault);
        if (!header && fault.empty()) {
            break;
        }
        CategoryInfo category;
        category.id = id;
        category.name =
            header ? std::string(TextFields::Split(*header, ',').front()) : std::to_string(id);
        categories_.push_back(std::move(category));
        levelsRead_.push_back(false);
    }
}

CategoryInfo& CategoryList::WithLevels(std::size_t position) const {
    CategoryInfo& category = categories_.at(position);
    // An entry put in from outside (a test, a tool) holds its levels already.
    if (position < levelsRead_.size() && !levelsRead_[position]) {
        levelsRead_[position] = true;
        // A level or category that cannot be read is left out by the loader, keeping its
        // place: the others around it stay playable under their own ids.
        if (std::optional<CategoryInfo> read = Utilities::LoadCategoryInfo(category.id)) {
            category = std::move(*read);
        }
    }
    return category;
}

std::vector<CategoryInfo>& CategoryList::All() {
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        WithLevels(i);
    }
    return categories_;
}

const std::vector<CategoryInfo>& CategoryList::All() const {
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        WithLevels(i);
    }
    return categories_;
}

CategoryInfo* CategoryList::Find(int id) {
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        if (categories_[i].id == id) {
            return &WithLevels(i);
        }
    }
    return nullptr;
}

const CategoryInfo* CategoryList::Find(int id) const {
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        if (categories_[i].id == id) {
            return &WithLevels(i);
        }
    }
    return nullptr;
}

bool CategoryList::Has(int id) const {
    return std::any_of(categories_.begin(), categories_.end(),
                       [id](const CategoryInfo& category) { return category.id == id; });
}

const CategoryInfo* CategoryList::Active(int id) {
    const bool cached = active_ >= 0 && static_cast<std::size_t>(active_) < categories_.size();
    if (!cached || categories_[active_].id != id) {
        for (std::size_t i = 0; i < categories_.size(); ++i) {
            if (categories_[i].id == id) {
                active_ = static_cast<int>(i);
                break;
            }
        }
    }
    if (active_ < 0 || static_cast<std::size_t>(active_) >= categories_.size()) {
        return nullptr;
    }
    return &WithLevels(static_cast<std::size_t>(active_));
}

const LevelInfo* CategoryList::LevelOf(const CategoryInfo* category, int levelIndex) {
    if (category == nullptr) {
        Log::Error("ActiveLevel Exception : there is no current category");
        return nullptr;
    }
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= category->levelInfos.size()) {
        const std::string line = "ActiveLevel Exception : level " + std::to_string(levelIndex) +
                                 " is outside the " + std::to_string(category->levelInfos.size()) +
                                 " levels of category " + std::to_string(category->id);
        // Just past the last level is every finished category's place until the next one
        // begins: nothing went wrong. Anywhere else is progress that should not be.
        if (static_cast<std::size_t>(levelIndex) == category->levelInfos.size()) {
            Log::Info(line);
        } else {
            Log::Warning(line);
        }
        return nullptr;
    }
    return &category->levelInfos[levelIndex];
}

int CategoryList::FirstPlayable(const CategoryInfo& category, int levelIndex) {
    while (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < category.levelInfos.size() &&
           !category.levelInfos[levelIndex].playable) {
        ++levelIndex;
    }
    return levelIndex;
}
