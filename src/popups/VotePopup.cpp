#include "popups/VotePopup.h"

#include "platform/Engine.h"
#include "platform/Settings.h"
#include "platform/Url.h"
#include "session/GameManager.h"
#include "session/Session.h"

void VotePopup::OnClick(const std::string& action) {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    if (action == "rate") {
        // The player went to rate: the message popup no longer asks for it either.
        engine().settings().SetInt("RATE", 1);
        Url::Open(ratingUrl);
        session->ClosePopup(Id);
    } else if (action == "close") {
        session->ClosePopup(Id);
    }
    session->PlayEffect("Click");
}
