#include "popups/SettingsPopup.h"

#include "components/TweenStyle.h"
#include "localization/Language.h"
#include "platform/Share.h"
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
        // While referrals run, the share is an invitation link that credits the player.
        IAnalytics* analytics = session->analytics.get();
        if (analytics != nullptr && analytics->ReferralInitialised()) {
            analytics->Share();
        } else {
            Share::Open(Language::getText("appName"), Language::getText("downloadApp"));
        }
        if (analytics != nullptr) {
            analytics->Log("ShareUsed", 0, "");
        }
    } else if (action == "help") {
        session->PlayEffect("Click");
        session->OpenPopup("Tutorial");
    } else if (action == "change") {
        if (UIScreenController::Exists()) {
            UIScreenController::Instance()->Show(UIScreenController::LanguageScreenId, true, true,
                                                 false, TweenStyle::EaseOut);
        }
        session->ClosePopup();
    }
}
