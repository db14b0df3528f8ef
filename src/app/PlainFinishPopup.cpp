/*
 * Shows the result of a finished level and sends the player on. Prepare sorts the completion into
 * a weekly puzzle, the level the player's progress stood at, or an older level played again, and
 * keeps the outcome in four fields. OnClick reads those fields to pay the gold and choose the next
 * screen, so Prepare must have run first. The session's progress moves in Prepare, the gold is
 * paid in OnClick.
 */
#include "app/PlainFinishPopup.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "components/TweenStyle.h"
#include "data/CategoryInfo.h"
#include "data/Utilities.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "session/Session.h"

namespace {

// A missing key and missing data both throw. The test is on the pointer and not the number, so 0
// and -1 pass as ordinary values.
int Required(const PopupData* data, const std::string& key) {
    const int* value = data != nullptr ? data->Get<int>(key) : nullptr;
    if (value == nullptr) {
        throw std::invalid_argument("FinishPopup: the completion data has no int \"" + key + "\"");
    }
    return *value;
}

void SetText(const Ref<ui::Text>& label, const std::string& text) {
    if (ui::Text* t = label.get()) {
        t->SetText(text);
    }
}

void SetShown(const Ref<ui::Text>& label, bool shown) {
    if (ui::Text* t = label.get()) {
        t->gameObject().SetActive(shown);
    }
}

}  // namespace

void PlainFinishPopup::Prepare(const PopupData* data) {
    Popup::Prepare(data);
    // All four numbers are read before the session or this popup's own fields are touched, so
    // incomplete data throws without moving the progress.
    const int activeCategoryId = Required(data, "ActiveCategoryId");
    const int activeLevelIndex = Required(data, "ActiveLevelIndex");
    const int startCategoryId = Required(data, "startCategoryId");
    const int startLevelIndex = Required(data, "startLevelIndex");
    GameManager* session = Session::Current();

    // A start category of -1 marks the weekly puzzle. This branch leaves changeCategory_ as it
    // was, which does no harm because OnClick looks at isWeekly_ first.
    if (startCategoryId == -1) {
        std::string name;
        if (session != nullptr) {
            // The name has to be fetched before ClearWeekly below. If that fails, the title stays
            // empty and the reward is still given.
            try {
                name = Utilities::GetLevelInfo(session->WeeklyLevel()).name;
            } catch (const std::exception& e) {
                Log::Error(std::string("FinishPopup: the weekly puzzle has no name: ") + e.what());
            }
        }
        SetText(sectionTitle, name);
        SetShown(categoryTitle, false);
        gold_ = WeeklyGold;
        toBack_ = false;
        isWeekly_ = true;
        if (session != nullptr) {
            session->ClearWeekly();
        }
    } else {
        const CategoryInfo* category =
            session != nullptr ? session->GetCategoryInfo(startCategoryId) : nullptr;
        std::string levelName;
        int levelCount = 0;
        if (category != nullptr) {
            levelCount = static_cast<int>(category->levelInfos.size());
            // Level positions and indexes part after a missing level file.
            const auto level = std::find_if(
                category->levelInfos.begin(), category->levelInfos.end(),
                [startLevelIndex](const LevelInfo& l) { return l.index == startLevelIndex; });
            if (level != category->levelInfos.end()) {
                levelName = level->name;
            }
        }
        SetText(sectionTitle, category != nullptr ? category->name : std::string());
        SetText(categoryTitle, levelName);
        SetShown(categoryTitle, true);
        isWeekly_ = false;
        // Equal pairs mean the finished level is the one the progress stood at, so it earns gold
        // and moves the progress on. An older level played again earns nothing and leads back to
        // the categories.
        if (activeCategoryId == startCategoryId && activeLevelIndex == startLevelIndex) {
            toBack_ = false;
            // Category 1 pays 5, category 2 pays 10, and from category 3 on it stays at 15.
            gold_ = std::min(5 * activeCategoryId, 15);
            // With 20 levels, index 18 gives false and the next level follows; index 19 gives
            // true, which leads to the main screen. An unknown category counts 0 levels and also
            // gives true.
            changeCategory_ = startLevelIndex + 1 >= levelCount;
            if (session != nullptr) {
                session->OnCompleteScreenShown();
            }
        } else {
            toBack_ = true;
            gold_ = 0;
        }
    }
    SetText(goldValue, gold_ > 0 ? "+" + std::to_string(gold_) : std::string());
    SetShown(goldValue, gold_ > 0);
}

void PlainFinishPopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
    GameManager* current = Session::Current();
    if (action != "continue" || current == nullptr) {
        return;
    }
    GameManager& session = *current;
    // The popup's fields are still read after this call, so the object has to live until the click
    // is handled.
    session.ClosePopup();
    UIScreenController* controller =
        UIScreenController::Exists() ? UIScreenController::Instance() : nullptr;
    if (toBack_) {
        if (controller != nullptr) {
            controller->Show(UIScreenController::CategoriesScreenId, true, true, false,
                             TweenStyle::EaseOut);
        }
        return;
    }
    if (gold_ > 0) {
        const SceneObject* from = button.get();
        // Without a button the coins start from the zero position, and the gold is paid all the
        // same.
        session.AddGold(gold_, from != nullptr ? from->transform().position() : Vector3{});
        // Paid once for each completion, however the popup is reached again.
        gold_ = 0;
    }
    if (!isWeekly_ && !changeCategory_) {
        // Asked from the session now, because Prepare has already moved the progress on: these
        // name the next level, not the finished one.
        const int categoryId = session.ActiveCategoryId();
        const int levelIndex = session.ActiveLevelIndex();
        try {
            if (session.StartLevel(categoryId, levelIndex, true)) {
                return;
            }
        } catch (const std::exception& e) {
            Log::Error("FinishPopup: level " + std::to_string(levelIndex) + " of category " +
                       std::to_string(categoryId) + " cannot be played: " + e.what());
        }
    }
    // Reached after a weekly puzzle or a category's last level, and also when the next level is
    // refused or throws, so the player is not left on a finished board.
    if (controller != nullptr) {
        controller->Show(UIScreenController::MainScreenId, true, true, false, TweenStyle::EaseOut);
    }
}
