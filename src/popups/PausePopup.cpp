/*
 * Carries out the buttons of the pause card. The base step runs first for every action, and the
 * rest needs a live session. Leaving stops the board's animation before the main screen slides in,
 * while a reset swaps the active board for a new one and carries its revealed hint letters over.
 */
#include "popups/PausePopup.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/system/Log.h"
#include "session/GameManager.h"
#include "session/IScreenController.h"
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
        // A failure while stopping the animation is only logged, so the player can still leave the
        // level.
        try {
            if (IGameScreen* game = session.gameScreen.get()) {
                game->StopAnimate();
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("PausePopup.OnClick Exception : ") + e.what());
        }
        session.ClosePopup();
        if (IScreenController* screens = session.screens.get()) {
            screens->ShowFromLeft(IScreenController::MainScreenId);
        }
    } else if (action == "share") {
        session.ShareGame();
    } else if (action == "help") {
        session.PlayEffect("Click");
        session.OpenPopup("Tutorial");
    } else if (action == "reset") {
        const int categoryId = session.StartCategoryId();
        const int levelIndex = session.StartLevelIndex();
        // The letters that hints revealed were paid for: the fresh board shows them again.
        std::vector<std::pair<int, int>> hints;
        int nextHintIndex = 0;
        // Only a board of the very level being restarted hands on its hints. They are copied here
        // because RemoveBoard below discards the old board.
        if (const std::shared_ptr<BoardState>& old = session.ActiveBoardState();
            old && old->categoryId == categoryId && old->levelIndex == levelIndex) {
            hints = old->hintLettersShown;
            nextHintIndex = old->nextHintIndex;
        }
        session.RemoveBoard(categoryId, levelIndex);
        try {
            // With no hints to carry over, the board StartLevel made is used as it is. Otherwise
            // the letters and the next hint index are put in together, and RestartBoard runs after
            // both so that it works from the restored state.
            if (session.StartLevel(categoryId, levelIndex, false) && !hints.empty()) {
                const std::shared_ptr<BoardState>& fresh = session.ActiveBoardState();
                fresh->hintLettersShown = std::move(hints);
                fresh->nextHintIndex = nextHintIndex;
                session.RestartBoard();
            }
        } catch (const std::exception& e) {
            Log::Error("PausePopup.OnClick: the level cannot be started again: " +
                       std::string(e.what()));
        }
        session.ClosePopup();
    }
}
