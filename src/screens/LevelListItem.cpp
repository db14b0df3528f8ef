/*
 * Fills one level line and answers its press. Setup has to run first: it stores the level's index,
 * category and type and picks the texts, badge and marks from them, and OnClick later acts on
 * those stored values. A press asks the session to start the level and moves to the game screen
 * only when the session reports a start.
 */
#include "screens/LevelListItem.h"

#include <string>

#include "data/CategoryInfo.h"
#include "data/LevelInfo.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/CategoryListItem.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "session/Session.h"

void LevelListItem::Setup(const CategoryInfo& categoryInfo, const LevelInfo& levelInfo, int index,
                          Type lineType) {
    levelIndex = index;
    categoryId = categoryInfo.id;
    // A level whose file could not be read holds its place in the list but opens nothing.
    type = levelInfo.playable ? lineType : Type::Locked;
    gameObject().SetName("Level_" + std::to_string(index));
    if (ui::Text* label = levelText.get()) {
        label->SetText(levelInfo.name);
        label->SetColor(type == Type::Locked ? LockedColor : NormalColor);
    }
    if (ui::Text* number = numberText.get()) {
        number->SetText(std::to_string(index + 1));
    }
    if (ui::Image* badge = numberBadge.get()) {
        badge->SetSprite(ui::Sprite(type == Type::Locked ? LockedBadgeSprite : BadgeSprite));
    }
    if (SceneObject* lock = lockIcon.get()) {
        lock->SetActive(type == Type::Locked);
    }
    if (SceneObject* done = doneIcon.get()) {
        // Normal and Completed lines share this mark, so each type turns on exactly one of the
        // three: lock, done or play.
        done->SetActive(type == Type::Normal || type == Type::Completed);
    }
    if (SceneObject* play = playIcon.get()) {
        play->SetActive(type == Type::Current);
    }
}

void LevelListItem::OnClick() {
    if (type == Type::Locked) {
        return;
    }
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    bool createEgg = false;
    if (categoryId == session->ActiveCategoryId()) {
        // With no active level left, a press in this category starts nothing, replays included.
        if (CategoryListItem::ActiveLevelOf(*session) == nullptr) {
            return;
        }
        createEgg = session->ActiveLevelIndex() == levelIndex;
    }
    bool started = false;
    try {
        started = session->StartLevel(categoryId, levelIndex, createEgg);
    } catch (const std::exception& e) {
        // A level that cannot be loaded stays unplayed; the player stays on the list.
        Log::Error(std::string("LevelListItem.OnClick Exception : ") + e.what());
        return;
    }
    if (started && UIScreenController::Exists()) {
        UIScreenController::Instance()->Show(UIScreenController::GameScreenId, false, true, false,
                                             TweenStyle::EaseOut);
    }
}
