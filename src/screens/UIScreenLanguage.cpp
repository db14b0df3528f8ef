#include "screens/UIScreenLanguage.h"

#include "localization/Language.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "session/IAnalytics.h"
#include "session/Session.h"

void UIScreenLanguage::SelectLanguage() {
    GameManager* session = Session::Current();
    if (session != nullptr) {
        session->LanguageSet();
    }
    Language::SaveLanguage();
    if (UIScreenController::Exists()) {
        UIScreenController& controller = *UIScreenController::Instance();
        // MERGE: the main screen's OnLevelChanged() and the categories screen's isSet = false
        // go here once UIScreenMain and UIScreenCategories are on main.
        controller.Show(UIScreenController::MainScreenId, false, true, false, TweenStyle::EaseOut);
    }
    if (session != nullptr) {
        if (IAnalytics* analytics = session->analytics.get()) {
            analytics->LogAttribute(IAnalytics::ATTRIBUTION_OPEN, 0);
        }
    }
}
