/*
 * Copies the session's progress, open popups, categories and boards into one JsonValue tree, which
 * Text turns into a string. The session is only read, through a const reference. The active board
 * and the saved ones go through the same conversion, so a reader can treat them alike.
 */
#include "app/SessionDump.h"

#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/core/SceneObject.h"
#include "session/GameManager.h"

JsonValue SessionDump::Value(const GameManager& session) {
    JsonValue state;
    state.Add("language", Language::GetLanguage());
    state.Add("screen", "");
    JsonValue::Array open;
    for (const Ref<SceneObject>& popup : session.activePopups()) {
        // A popup reference can be empty; such entries are skipped, so the list names only popups
        // that still have an object.
        if (const SceneObject* object = popup.get()) {
            open.emplace_back(session.PopupId(*object));
        }
    }
    state.Add("popups", std::move(open));
    state.Add("currentGolds", session.CurrentGolds());
    state.Add("activeCategoryId", session.ActiveCategoryId());
    state.Add("activeLevelIndex", session.ActiveLevelIndex());
    state.Add("startCategoryId", session.StartCategoryId());
    state.Add("startLevelIndex", session.StartLevelIndex());
    state.Add("lastWeeklyIndex", session.LastWeeklyIndex());
    state.Add("weeklyLevel", session.WeeklyLevel());
    state.Add("extraWordCount", session.ExtraWordCount());
    JsonValue::Array categories;
    for (const CategoryInfo& category : session.CategoryInfos()) {
        JsonValue entry;
        entry.Add("id", category.id);
        entry.Add("name", category.name);
        entry.Add("levels", static_cast<int>(category.levelInfos.size()));
        categories.push_back(std::move(entry));
    }
    state.Add("categories", std::move(categories));
    const std::shared_ptr<BoardState>& active = session.ActiveBoardState();
    // With no board in play the key is still written, with null, so readers can tell that state
    // from a missing entry.
    state.Add("activeBoard",
              active ? GameManager::ConvertBoardStateToJson(*active) : JsonValue(nullptr));
    JsonValue saved;
    // Each saved entry must hold a board, because the pointer is dereferenced without a test.
    for (const auto& [id, board] : session.SavedBoardStates()) {
        saved.Add(id, GameManager::ConvertBoardStateToJson(*board));
    }
    state.Add("savedBoards", std::move(saved));
    return state;
}

std::string SessionDump::Text(const GameManager& session) {
    return Utilities::ConvertToStandardJsonString(Value(session));
}
