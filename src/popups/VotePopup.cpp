#include "popups/VotePopup.h"

#include "platform/core/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/text/Url.h"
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
