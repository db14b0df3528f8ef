/*
 * Fits the one-time offer to the screen once on waking, then on each Prepare sets the video row
 * and logs the opening. Both later steps need a running session and are skipped without one.
 */
#include "services/MarketPopup.h"

#include "localization/LanguageController.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "session/GameManager.h"
#include "session/Session.h"

void MarketPopup::Awake() {
    // A 1080 x 2340 screen gives about 0.46 and loses the picture; 1080 x 1920 gives about 0.56
    // and keeps it.
    if (render::Camera::main().aspect() < TallScreenRatio) {
        if (SceneObject* picture = oneTime.get()) {
            picture->SetActive(false);
        }
        if (LanguageController* text = oneTimeText.get()) {
            text->languageTag = "campaignLong";
            text->SetLanguage();
        }
    }
}

void MarketPopup::Prepare(const PopupData* data) {
    Popup::Prepare(data);
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    if (SceneObject* row = videoRow.get()) {
        row->SetActive(session->ads.get() != nullptr);
    }
    if (IAnalytics* analytics = session->analytics.get()) {
        analytics->Log("MarketOpened", 0, "");
    }
}

void MarketPopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
    if (action != "video") {
        return;
    }
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    // The market closes first, whether or not there are ads to show.
    session->ClosePopup(Id);
    if (IAds* ads = session->ads.get()) {
        ads->ShowRewardBasedVideo();
    }
}
