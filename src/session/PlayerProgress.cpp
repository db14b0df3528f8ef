/*
 * Keeps two positions apart: the active level, which advances, and the board last started, which
 * may be another one. An advance first sets the new position and then skips unplayable levels from
 * there, within the active category only.
 */
#include "session/PlayerProgress.h"

#include <cstddef>
#include <string>

#include "platform/system/Log.h"

void PlayerProgress::Started(int categoryId, int levelIndex) {
    startCategoryId_ = categoryId;
    startLevelIndex_ = levelIndex;
}

void PlayerProgress::Reset() {
    activeCategoryId_ = 1;
    activeLevelIndex_ = 0;
}

void PlayerProgress::Restore(int categoryId, int levelIndex) {
    activeCategoryId_ = categoryId;
    activeLevelIndex_ = levelIndex;
    if (activeLevelIndex_ < 0) {
        // No level lies before the first: read as it stands, the category would count as
        // done and be skipped.
        Log::Warning("GameManager.LoadSave: activeLevelIndex " + std::to_string(activeLevelIndex_) +
                     " is before the first level; taken as 0");
        activeLevelIndex_ = 0;
    }
}

const CategoryInfo* PlayerProgress::ActiveCategory() {
    return categories_.Active(activeCategoryId_);
}

const LevelInfo* PlayerProgress::ActiveLevel() {
    return CategoryList::LevelOf(ActiveCategory(), activeLevelIndex_);
}

// Must be asked before NextLevel moves the active level, or the two positions no longer match. In
// a category of 20 levels, index 19 gives 19 + 1 >= 20, so true; index 18 gives false.
bool PlayerProgress::StartEndsCategory() {
    const CategoryInfo* category = ActiveCategory();
    return startCategoryId_ == activeCategoryId_ && startLevelIndex_ == activeLevelIndex_ &&
           category != nullptr && category->id == startCategoryId_ &&
           static_cast<std::size_t>(startLevelIndex_) + 1 >= category->levelInfos.size();
}

// Never changes the category: after its last level the index stands past the end until
// NextCategory is called.
void PlayerProgress::NextLevel() {
    activeLevelIndex_ += 1;
    MovePastUnplayableLevels();
}

void PlayerProgress::NextCategory() {
    activeCategoryId_ += 1;
    activeLevelIndex_ = 0;
    MovePastUnplayableLevels();
}

bool PlayerProgress::MovePastUnplayableLevels() {
    const CategoryInfo* category = ActiveCategory();
    // Levels of a category with another id say nothing about this index, so it stays.
    if (category == nullptr || category->id != activeCategoryId_) {
        return false;
    }
    const int next = CategoryList::FirstPlayable(*category, activeLevelIndex_);
    const bool moved = next != activeLevelIndex_;
    activeLevelIndex_ = next;
    return moved;
}
