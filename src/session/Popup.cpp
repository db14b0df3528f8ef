#include "session/Popup.h"

#include "session/GameManager.h"
#include "session/Session.h"

void Popup::Prepare(const PopupData* /*data*/) {}

void Popup::OnClick(const std::string& action) {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    if (action == "close") {
        session->ClosePopup();
    }
    session->PlayEffect("Click");
}
