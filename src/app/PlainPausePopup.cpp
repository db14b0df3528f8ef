/*
 * Turns the action name of a pressed popup button into calls on the game session and, when
 * leaving, on the screen controller. The base class sees the action first, and without a session
 * nothing further happens. Standard exceptions from the screen lookup or the level start are
 * logged here, so the popup is closed either way.
 */
#include "app/PlainPausePopup.h"

#include <exception>

#include "board/UIScreenGame.h"
#include "components/TweenStyle.h"
#include "platform/Log.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"

void PlainPausePopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
    if (!GameManager::Exists()) {
        return;
    }
    GameManager& session = *GameManager::Instance();
    if (action == "continue") {
        session.ClosePopup();
    } else if (action == "exit") {
        // Without a controller, "exit" still closes the popup but shows no other screen.
        UIScreenController* controller =
            UIScreenController::Exists() ? UIScreenController::Instance() : nullptr;
        try {
            if (controller != nullptr) {
                if (auto* game = dynamic_cast<UIScreenGame*>(
                        controller->GetScreenInfo(UIScreenController::GameScreenId))) {
                    game->StopAnimate();
                }
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("PausePopup.OnClick Exception : ") + e.what());
        }
        session.ClosePopup();
        if (controller != nullptr) {
            controller->Show(UIScreenController::MainScreenId, true, true, false,
                             TweenStyle::EaseOut);
        }
    } else if (action == "reset") {
        // Both ids are copied before the board is removed, so the calls below cannot change which
        // level is restarted.
        const int categoryId = session.StartCategoryId();
        const int levelIndex = session.StartLevelIndex();
        session.RemoveBoard(categoryId, levelIndex);
        try {
            session.StartLevel(categoryId, levelIndex, false);
        } catch (const std::exception& e) {
            Log::Error("PausePopup.OnClick: the level cannot be started again: " +
                       std::string(e.what()));
        }
        session.ClosePopup();
    }
}
