/*
 * Forwards the settings card's actions to the session and the screen controller, after the base
 * step. Sharing and help do not close the card here, while changing the language does.
 */
#include "popups/SettingsPopup.h"

#include "components/TweenStyle.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "session/Session.h"

void SettingsPopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    if (action == "share") {
        session->ShareGame();
    } else if (action == "help") {
        session->PlayEffect("Click");
        session->OpenPopup("Tutorial");
    } else if (action == "change") {
        if (UIScreenController::Exists()) {
            UIScreenController::Instance()->Show(UIScreenController::LanguageScreenId, true, true,
                                                 false, TweenStyle::EaseOut);
        }
        // Runs even when there is no screen controller to show the language screen.
        session->ClosePopup();
    }
}
