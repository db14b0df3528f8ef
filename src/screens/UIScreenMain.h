#pragma once

#include <any>

#include "platform/core/Ref.h"
#include "session/UIScreen.h"

class Character;
class GameManager;
class LanguageController;
class ProgressRing;
class SceneObject;
namespace ui {
class Text;
}

// The home screen: the player's place in the active category (the progress ring, the
// category and level titles), the play button whose caption reads "start" or "continue",
// the category's mascot, and the ways into the weekly puzzle and the gift popup. When the
// last level of a category is done it runs the curtain that moves the player on to the
// next category; after the last category a coming-soon sign stands in for the play button.
class UIScreenMain : public UIScreen {
public:
    // --- set by the scene ---
    Ref<ProgressRing> progressRing;
    // The play button's upper caption.
    Ref<LanguageController> continueBtnTopText;
    Ref<ui::Text> levelTitle;
    Ref<ui::Text> categoryTitle;
    // Exactly one of the two is shown.
    Ref<SceneObject> playButton;
    Ref<SceneObject> comingSoon;
    Ref<Character> character;
    // Hidden while the session has no "GiftPopup" to open; shown by its GiftButton once the
    // referral service runs.
    Ref<SceneObject> giftButton;

    // --- state ---
    // Levels of the active category, and how many of them are done.
    int totalNumberOfLevels = 0;
    int totalNumberOfCompletedLevels = 0;
    // The play button can start something.
    bool hasLevel = true;
    // The new-levels warning was shown since the last category or language change.
    bool newLevelsWarningShowed = false;

    void OnShowing(const std::any& data) override;
    void OnShowed() override;
    // The session's level-changed event, and the language screen after a language change.
    void OnLevelChanged();

    // Button handlers.
    void OnContinueButtonClicked();
    void OnWeeklyClicked();
    void OnGiftClicked();

    static constexpr const char* GiftPopupId = "GiftPopup";

protected:
    void Awake() override;

private:
    // Joins the session's level-changed event once.
    void Subscribe(GameManager& session);
    // The weekly button and its badge, and the gift button, from the session's state.
    void RefreshButtons(GameManager& session);

    bool subscribed_ = false;
};
