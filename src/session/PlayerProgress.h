#pragma once

#include "data/CategoryInfo.h"
#include "data/LevelInfo.h"
#include "session/CategoryList.h"

// The player's progress through the categories of one language: the active category and
// level (the first level of it not yet completed), and the board last started. A level
// whose file cannot be read is passed over, so the progress always stands on one that plays
// or past the category's last level.
class PlayerProgress {
public:
    explicit PlayerProgress(CategoryList& categories) : categories_(categories) {}

    int ActiveCategoryId() const { return activeCategoryId_; }
    void SetActiveCategoryId(int id) { activeCategoryId_ = id; }
    int ActiveLevelIndex() const { return activeLevelIndex_; }
    void SetActiveLevelIndex(int index) { activeLevelIndex_ = index; }
    int StartCategoryId() const { return startCategoryId_; }
    int StartLevelIndex() const { return startLevelIndex_; }
    // The board of (categoryId, levelIndex) is started.
    void Started(int categoryId, int levelIndex);
    // The board started is the very first level of the game.
    bool StartedFirstLevel() const { return startCategoryId_ == 1 && startLevelIndex_ == 0; }

    // A new player's progress: the first level of the first category.
    void Reset();
    // The progress read from a save file; a level before the first is taken as 0.
    void Restore(int categoryId, int levelIndex);
    // The player is past the first levels of the game (the weekly puzzle is offered).
    bool PastFirstLevels() const { return activeCategoryId_ > 1 || activeLevelIndex_ >= 3; }

    // The active category, or nullptr.
    const CategoryInfo* ActiveCategory();
    // The active level of the active category, or nullptr.
    const LevelInfo* ActiveLevel();
    // The board started is the active level and the last of its category.
    bool StartEndsCategory();

    // Moves on by one level.
    void NextLevel();
    // Moves on to level 0 of the next category.
    void NextCategory();
    // Moves past levels of the active category that cannot be played (their file could not
    // be read); true when it moved.
    bool MovePastUnplayableLevels();

private:
    CategoryList& categories_;
    int activeCategoryId_ = 0;
    int activeLevelIndex_ = 0;
    int startCategoryId_ = 0;
    int startLevelIndex_ = 0;
};
