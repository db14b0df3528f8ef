/*
 * Lets the player confirm a new language or go back to the stored one. OnShowing remembers the
 * stored choice in languageBefore_, which stays empty on a first start and so decides whether
 * there is a way back. Both exits clear it before they show the main screen, so neither can be
 * undone by a late back press.
 */
#include "screens/UIScreenLanguage.h"

#include "components/SceneRefs.h"
#include "localization/Language.h"
#include "localization/LanguageButton.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Settings.h"
#include "screens/UIScreenCategories.h"
#include "screens/UIScreenController.h"
#include "screens/UIScreenMain.h"
#include "session/GameManager.h"
#include "session/IAnalytics.h"
#include "session/Session.h"

void UIScreenLanguage::OnShowing(const std::any&) {
    // A choice stored before means a language is in play: the screen came from the settings.
    languageBefore_ = engine().settings().GetString("LANG", "");
    SceneRefs::SetShown(backButton, !languageBefore_.empty());
}

void UIScreenLanguage::OnBackClicked() {
    // The back key arrives here even while the button is hidden; on a first start the player has
    // to choose.
    if (languageBefore_.empty()) {
        return;
    }
    Session::PlayEffect("Click");
    // Copied, then cleared, so that a second press during the slide ends at the check above.
    const std::string before = languageBefore_;
    languageBefore_.clear();
    if (Language::GetLanguage() != before) {
        Language::SetLanguage(before);
        for (LanguageButton* button : gameObject().GetComponentsInChildren<LanguageButton>()) {
            button->Change(before);
        }
    }
    if (UIScreenController::Exists()) {
        UIScreenController::Instance()->Show(UIScreenController::MainScreenId, false, true, false,
                                             TweenStyle::EaseOut);
    }
}

void UIScreenLanguage::SelectLanguage() {
    languageBefore_.clear();
    GameManager* session = Session::Current();
    if (session != nullptr) {
        // Has to come before OnLevelChanged below, which reads the category and level names from
        // the session.
        session->LanguageSet();
    }
    Language::SaveLanguage();
    if (UIScreenController::Exists()) {
        UIScreenController& controller = *UIScreenController::Instance();
        const UIScreen* mainScreen = controller.GetScreenInfo(UIScreenController::MainScreenId);
        if (auto* main = mainScreen != nullptr ? mainScreen->As<UIScreenMain>() : nullptr) {
            // Also resets the main screen's new-levels warning, so it can appear again for this
            // language.
            main->OnLevelChanged();
        }
        // The old language's list of categories is built again when next shown.
        const UIScreen* categoriesScreen =
            controller.GetScreenInfo(UIScreenController::CategoriesScreenId);
        if (auto* categories = categoriesScreen != nullptr
                                   ? categoriesScreen->As<UIScreenCategories>()
                                   : nullptr) {
            // Otherwise the next showing would go through Refresh and reuse the old entries
            // whenever the counts match.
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
