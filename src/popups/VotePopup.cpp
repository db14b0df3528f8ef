#include "popups/VotePopup.h"

#include "platform/Engine.h"
#include "platform/Settings.h"
#include "platform/Url.h"
#include "session/Session.h"

void VotePopup::OnClick(const std::string& action) {
    const bool rate = action == "rate" && Session::Current() != nullptr;
    if (rate) {
        // The player went to rate: the message popup no longer asks for it either.
        engine().settings().SetInt("RATE", 1);
        Url::Open(ratingUrl);
    }
    // Rating closes the popup as "close" does.
    CloseOnClick(rate ? "close" : action, Id);
}
