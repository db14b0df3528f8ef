/*
 * Default reactions of a popup, carried out through the current session; with no session a click
 * does nothing.
 */
#include "session/Popup.h"

#include "session/GameManager.h"
#include "session/Session.h"

void Popup::Prepare(const PopupData* /*data*/) {}

void Popup::OnClosed() {}

void Popup::OnClick(const std::string& action) {
    CloseOnClick(action, "");
}

void Popup::CloseOnClick(const std::string& action, const std::string& popupId) {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    if (action == "close") {
        // OnClick passes the empty id, which closes the top popup; a given id names its own.
        if (popupId.empty()) {
            session->ClosePopup();
        } else {
            session->ClosePopup(popupId);
        }
    }
    session->PlayEffect("Click");
}
