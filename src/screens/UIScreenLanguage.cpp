/*
 * Carries the confirmed language through the session, the stored choice and the screens that show
 * its text, then slides main in from the right. The session is switched first because
 * OnLevelChanged reads the active category and level from it.
 */
#include "screens/UIScreenLanguage.h"

#include "localization/Language.h"
#include "screens/UIScreenCategories.h"
#include "screens/UIScreenController.h"
#include "screens/UIScreenMain.h"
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
        // The cast gives nullptr for a missing screen as well as for one of another type, so
        // either case just skips the refresh.
        if (auto* main = dynamic_cast<UIScreenMain*>(
                controller.GetScreenInfo(UIScreenController::MainScreenId))) {
            main->OnLevelChanged();
        }
        // The old language's list of categories is built again when next shown.
        if (auto* categories = dynamic_cast<UIScreenCategories*>(
                controller.GetScreenInfo(UIScreenController::CategoriesScreenId))) {
            // Only the flag changes here; the categories screen does the work in its next
            // OnShowing.
            categories->isSet = false;
        }
        controller.Show(UIScreenController::MainScreenId, false, true, false, TweenStyle::EaseOut);
    }
    if (session != nullptr) {
        if (IAnalytics* analytics = session->analytics.get()) {
            analytics->LogAttribute(IAnalytics::ATTRIBUTION_OPEN, 0);
        }
    }
}
