#include "screens/UIScreenMain.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "components/SceneRefs.h"
#include "localization/Language.h"
#include "localization/LanguageController.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Text.h"
#include "screens/Character.h"
#include "screens/ProgressRing.h"
#include "screens/UIScreenController.h"
#include "session/PopupData.h"
#include "session/Session.h"

namespace {

// Takes the key of a text, not the text itself; the title is looked up in the current language
// when the popup opens.
void OpenWarning(const std::string& key) {
    PopupData data;
    data.Set("title", Language::getText(key));
    Session::OpenPopup("Warning", &data);
}

void ShowGameScreen() {
    if (UIScreenController::Exists()) {
        UIScreenController::Instance()->Show(UIScreenController::GameScreenId, false, true, false,
                                             TweenStyle::EaseOut);
    }
}

}  // namespace

// There may be no session yet at this point; OnShowing therefore tries to subscribe again, and
// subscribed_ keeps the handler from being added twice.
void UIScreenMain::Awake() {
    if (GameManager* session = Session::Current()) {
        Subscribe(*session);
    }
}

void UIScreenMain::Subscribe(GameManager& session) {
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    // The session keeps this callback in its list, so it holds a Ref and does nothing once the
    // screen is gone.
    session.onLevelChanged.push_back([self = Ref<UIScreenMain>(*this)] {
        if (UIScreenMain* screen = self.get()) {
            screen->OnLevelChanged();
        }
    });
}

void UIScreenMain::RefreshButtons(GameManager& session) {
    // A puzzle waits only if the session has a weekly level and also a saved board whose id
    // contains "weekly"; either one alone is not enough.
    bool waiting = false;
    if (!session.WeeklyLevel().empty()) {
        for (const auto& [id, state] : session.SavedBoardStates()) {
            waiting = waiting || id.find("weekly") != std::string::npos;
        }
    }
    // The session hides the weekly button from players who have not done three levels and
    // marks a waiting puzzle when it sets a language up; both follow the language shown.
    if (SceneObject* weekly = session.weeklyButton.get()) {
        // In category 1, level index 2 hides the button unless a puzzle waits, while index 3,
        // meaning three levels done, shows it. From category 2 on it shows at any level.
        weekly->SetActive(waiting || session.ActiveCategoryId() > 1 ||
                          session.ActiveLevelIndex() >= 3);
        if (SceneObject* badge = weekly->FindChild("Notification")) {
            badge->SetActive(waiting);
        }
    }
    // The gift button shows once the referral service runs (its GiftButton sees to that);
    // without a gift popup to open it stays hidden.
    bool hasGift = false;
    for (const PopupInfo& info : session.popups) {
        hasGift = hasGift || info.name == GiftPopupId;
    }
    if (!hasGift) {
        SceneRefs::SetShown(giftButton, false);
    }
}

void UIScreenMain::OnShowing(const std::any& /*data*/) {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    Subscribe(*session);
    RefreshButtons(*session);
    if (Character* c = character.get()) {
        c->Follow();
    }

    const CategoryInfo* category = session->ActiveCategory();
    const LevelInfo* level = category != nullptr ? session->ActiveLevel() : nullptr;
    totalNumberOfLevels = category != nullptr ? static_cast<int>(category->levelInfos.size()) : 0;
    // Progress counts positions in the level list: after a level file that could not be
    // found, a level's own index runs ahead of its position.
    totalNumberOfCompletedLevels =
        level != nullptr ? session->ActiveLevelIndex() : totalNumberOfLevels;
    if (ProgressRing* ring = progressRing.get()) {
        // A category without levels counts as not begun rather than dividing by zero.
        ring->SetProgress(totalNumberOfLevels > 0
                              ? static_cast<float>(totalNumberOfCompletedLevels) /
                                    static_cast<float>(totalNumberOfLevels)
                              : 0.0f);
    }
    if (LanguageController* caption = continueBtnTopText.get()) {
        const bool first = category != nullptr && category->id == 1 && level != nullptr &&
                           session->ActiveLevelIndex() == 0;
        caption->ChangeTag(first ? "start" : "continue", false);
    }
    SceneRefs::SetShown(playButton, true);
    SceneRefs::SetShown(comingSoon, false);
    hasLevel = true;

    if (level != nullptr) {
        SceneRefs::SetText(categoryTitle, category->name);
        SceneRefs::SetText(levelTitle, level->name);
        return;
    }
    SceneRefs::SetText(categoryTitle, "");
    SceneRefs::SetText(levelTitle, "");
    if (category != nullptr && session->HasCategory(category->id + 1)) {
        return;  // the category change follows in OnShowed
    }
    SceneRefs::SetShown(playButton, false);
    SceneRefs::SetShown(comingSoon, true);
    hasLevel = false;
}

void UIScreenMain::OnShowed() {
    if (Character* c = character.get()) {
        c->Set();
    }
    // Uses the counts from the last OnShowing. With levels left, such as 5 of 20, there is nothing
    // more to do; at 20 of 20 the method goes on.
    if (totalNumberOfCompletedLevels < totalNumberOfLevels) {
        return;
    }
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    if (session->HasCategory(session->ActiveCategoryId() + 1)) {
        if (ProgressRing* ring = progressRing.get()) {
            ring->ChangeCharacter();
        }
        return;
    }
    // Shown once, not on every return to this screen; OnLevelChanged clears the flag.
    if (!newLevelsWarningShowed) {
        newLevelsWarningShowed = true;
        OpenWarning("newLevels");
    }
}

void UIScreenMain::OnLevelChanged() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    // Category and level are handled in separate try blocks, so a missing category does not keep
    // the level title from updating. A title whose lookup fails keeps its old text, and the flag
    // and buttons below are still brought up to date.
    try {
        const CategoryInfo* category = session->ActiveCategory();
        if (category == nullptr) {
            throw std::runtime_error("there is no category " +
                                     std::to_string(session->ActiveCategoryId()));
        }
        SceneRefs::SetText(categoryTitle, category->name);
    } catch (const std::exception& e) {
        Log::Error(std::string("UIScreenMain.OnLevelChanged Exception : ") + e.what());
    }
    try {
        const LevelInfo* level = session->ActiveLevel();
        if (level == nullptr) {
            throw std::runtime_error("there is no level " +
                                     std::to_string(session->ActiveLevelIndex()) + " in category " +
                                     std::to_string(session->ActiveCategoryId()));
        }
        SceneRefs::SetText(levelTitle, level->name);
    } catch (const std::exception& e) {
        Log::Error(std::string("UIScreenMain.OnLevelChanged Exception : ") + e.what());
    }
    newLevelsWarningShowed = false;
    RefreshButtons(*session);
}

void UIScreenMain::OnContinueButtonClicked() {
    Session::PlayEffect("Continue");
    if (!hasLevel) {
        OpenWarning("newLevels");
        return;
    }
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    const CategoryInfo* category = session->ActiveCategory();
    const LevelInfo* level = category != nullptr ? session->ActiveLevel() : nullptr;
    if (level == nullptr) {
        return;  // a finished category whose change has not run yet
    }
    bool started = false;
    try {
        // StartLevel finds a level by its position in the list, not by its own index.
        started = session->StartLevel(category->id, session->ActiveLevelIndex(), true);
    } catch (const std::exception& e) {
        // A level that cannot be loaded stays unplayed; the player stays here.
        Log::Error(std::string("UIScreenMain.OnContinueButtonClicked Exception : ") + e.what());
        return;
    }
    if (!started) {
        return;
    }
    if (IAnalytics* analytics = session->analytics.get()) {
        analytics->Log("StartTime", 0, "");
    }
    ShowGameScreen();
}

void UIScreenMain::OnWeeklyClicked() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    bool started = false;
    try {
        started = session->StartLevel(-1, session->LastWeeklyIndex(), true);
    } catch (const std::exception& e) {
        // No puzzle, or one whose level cannot be loaded: it is given up. Having none is the
        // ordinary case between puzzles; only a puzzle that cannot be played is a fault.
        const std::string line =
            std::string("UIScreenMain.OnWeeklyClicked Exception : ") + e.what();
        if (session->WeeklyLevel().empty()) {
            Log::Info(line);
        } else {
            Log::Error(line);
        }
        session->ClearWeekly();
        OpenWarning("newPuzzles");
        return;
    }
    if (!started) {
        OpenWarning("newPuzzles");
        return;
    }
    Session::PlayEffect("Continue");
    ShowGameScreen();
}

void UIScreenMain::OnGiftClicked() {
    Session::OpenPopup(GiftPopupId);
}
