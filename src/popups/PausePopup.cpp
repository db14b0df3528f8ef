/*
 * Turns the pause card's actions into calls on the session, after the base step has seen each of
 * them. Leaving and restarting are done in steps, and a failure in the game's own part is logged
 * so that the steps after it still run.
 */
#include "popups/PausePopup.h"

#include <exception>

#include "components/TweenStyle.h"
#include "platform/Log.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "session/Session.h"

void PausePopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
    GameManager* current = Session::Current();
    if (current == nullptr) {
        return;
    }
    GameManager& session = *current;
    if (action == "continue") {
        session.ClosePopup();
    } else if (action == "exit") {
        try {
            if (IGameScreen* game = session.gameScreen.get()) {
                game->StopAnimate();
            }
        } catch (const std::exception& e) {
            // Caught here so that the popup still closes and the main screen still shows when
            // stopping the animation fails.
            Log::Error(std::string("PausePopup.OnClick Exception : ") + e.what());
        }
        session.ClosePopup();
        if (UIScreenController::Exists()) {
            UIScreenController::Instance()->Show(UIScreenController::MainScreenId, true, true,
                                                 false, TweenStyle::EaseOut);
        }
    } else if (action == "share") {
        session.ShareGame();
    } else if (action == "help") {
        session.PlayEffect("Click");
        session.OpenPopup("Tutorial");
    } else if (action == "reset") {
        // Both are read before the board is removed, so that the removal and the restart work on
        // the same level.
        const int categoryId = session.StartCategoryId();
        const int levelIndex = session.StartLevelIndex();
        session.RemoveBoard(categoryId, levelIndex);
        try {
            session.StartLevel(categoryId, levelIndex, false);
        } catch (const std::exception& e) {
            Log::Error("PausePopup.OnClick: the level cannot be started again: " +
                       std::string(e.what()));
        }
        // Reached after a failed start too: the card does not stay open over it.
        session.ClosePopup();
    }
}
