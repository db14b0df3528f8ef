/*
 * Answers the buttons of the settings card once the base step has seen the click. Without a
 * session nothing more happens. Of the actions here only "change" closes the card, after asking
 * for the language screen.
 */
#include "popups/SettingsPopup.h"

#include "session/GameManager.h"
#include "session/IScreenController.h"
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
        if (IScreenController* screens = session->screens.get()) {
            screens->ShowFromLeft(IScreenController::LanguageScreenId);
        }
        session->ClosePopup();
    }
}
