#include "popups/VotePopup.h"

#include "session/GameManager.h"
#include "session/Session.h"

void VotePopup::OnClick(const std::string& action) {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    if (action == "close") {
        session->ClosePopup(Id);
    }
    session->PlayEffect("Click");
}
