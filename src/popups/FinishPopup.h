#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "session/ComponentLink.h"
#include "session/IProgressRing.h"
#include "session/Popup.h"

class SceneObject;
namespace ui {
class Text;
}

// The popup "Finish", opened when a board is complete. It names the board, praises the player
// and shows what fits the case: the player's current level fills the category's ring by one
// level and pays gold by category (the progress moves on; the last level says that the
// category is complete), a replay of an earlier level lists the board's words (nothing paid,
// back to the categories), the weekly puzzle lists its words with a fixed reward and a gift
// (back to the main screen).
class FinishPopup : public Popup {
public:
    // The reward for the weekly puzzle.
    static constexpr int WeeklyGold = 50;
    // Gold per category id for the current level, and its ceiling.
    static constexpr int GoldPerCategory = 5;
    static constexpr int MaxLevelGold = 15;
    // `nextPogress` when there is no glide to start.
    static constexpr float NoProgress = -1;
    // The praise lines, "finishPraise_1" ... of the text tables, one picked at random.
    static constexpr int PraiseCount = 5;

    // --- set by the scene ---
    // The category's name, or the weekly puzzle's.
    Ref<ui::Text> sectionTitle;
    // The level's name; hidden for the weekly puzzle.
    Ref<ui::Text> categoryTitle;
    ComponentLink<IProgressRing> ring;
    // The continue button: the reward's coins fly from it.
    Ref<SceneObject> button;
    Ref<ui::Text> goldValue;
    Ref<SceneObject> goldBar;
    Ref<SceneObject> goldTitle;
    // The mascot, the weekly gift and the ring's upgrade icon, shown by case.
    Ref<SceneObject> character;
    Ref<SceneObject> gift;
    Ref<SceneObject> upgradeIcon;
    // A word of praise, or that the category is complete.
    Ref<ui::Text> praise;
    // Shown in the ring's place for a replay and the weekly puzzle: the board's words.
    Ref<SceneObject> wordsBox;
    Ref<ui::Text> wordsText;

    // Reads the completion data ("ActiveCategoryId", "ActiveLevelIndex", "startCategoryId",
    // "startLevelIndex"; "words", the board's words, may be left out) and sets the popup up for its
    // case; throws std::invalid_argument when one is missing. A level the session does not know is
    // logged and shown as a replay. In the current level's case the progress moves on at once; the
    // weekly puzzle is used up at once.
    void Prepare(const PopupData* data) override;
    // "close" and "continue" close the popup. Every action clicks.
    void OnClick(const std::string& action) override;
    // However it closed (a button, the back key), pays the reward once and goes on to the
    // next level, the categories or the main screen.
    void OnClosed() override;

    // --- state, for tests ---
    // The ring fill to glide to when the popup is next enabled, or NoProgress.
    float nextPogress() const { return nextPogress_; }
    bool changeCategory() const { return changeCategory_; }
    bool toBack() const { return toBack_; }
    bool isWeekly() const { return isWeekly_; }
    int gold() const { return gold_; }

protected:
    void OnEnable() override;

private:
    void PrepareWeekly();
    // The ring for the current level, or the board's words in its place.
    void ShowRing(bool shown);
    void Praise(const std::string& key);
    void PrepareLevel(int activeCategoryId, int activeLevelIndex, int startCategoryId,
                      int startLevelIndex);
    // An earlier level again: nothing paid, back to the categories.
    void PrepareReplay(int startCategoryId);
    // Pays and goes on: the next level, or the main screen when there is none.
    void GoOn();

    float nextPogress_ = NoProgress;
    bool changeCategory_ = false;
    bool toBack_ = false;
    bool isWeekly_ = false;
    int gold_ = 0;
    // Prepared and not yet closed: the reward and the way on are still to come.
    bool pending_ = false;
    std::string words_;
};
