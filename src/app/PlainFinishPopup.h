#pragma once

#include <string>

#include "platform/Ref.h"
#include "session/Popup.h"

class SceneObject;
namespace ui {
class Text;
}

// A plain stand-in for the level finish popup: titles, the reward and one way on. The full
// popup, with its progress ring and reward display, comes with its own issue.
class PlainFinishPopup : public Popup {
public:
    // The reward for finishing the weekly puzzle.
    static constexpr int WeeklyGold = 50;

    // --- set by the scene ---
    Ref<ui::Text> sectionTitle;
    Ref<ui::Text> categoryTitle;
    Ref<ui::Text> goldValue;
    // The continue button: the reward's coins fly from it.
    Ref<SceneObject> button;

    // Reads the completion data ("ActiveCategoryId", "ActiveLevelIndex", "startCategoryId",
    // "startLevelIndex"); throws std::invalid_argument when one is missing. In the reward
    // case the progress moves on at once, so that leaving the popup any way keeps it.
    void Prepare(const PopupData* data) override;
    // "continue" goes on to the next level, the categories or the main screen.
    void OnClick(const std::string& action) override;

    int gold() const { return gold_; }
    bool toBack() const { return toBack_; }
    bool isWeekly() const { return isWeekly_; }
    bool changeCategory() const { return changeCategory_; }

private:
    int gold_ = 0;
    bool toBack_ = false;
    bool isWeekly_ = false;
    bool changeCategory_ = false;
};
