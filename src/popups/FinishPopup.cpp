/*
 * Shows the result of a finished board and, once closed, pays the reward and moves the player on.
 * Prepare reads the completion data and sorts it into the weekly puzzle, the current level or a
 * replay; each case sets the visible parts and the fields that decide what follows. OnEnable then
 * starts the ring's glide, and OnClosed uses those fields to choose between the categories screen
 * and GoOn. The flag `pending_` ties the two halves together, so that one Prepare leads to at most
 * one payment.
 */
#include "popups/FinishPopup.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "components/SceneRefs.h"
#include "data/CategoryInfo.h"
#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/system/Log.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/IScreenController.h"
#include "session/Session.h"

namespace {

// Null data and a missing key are treated alike: both throw. Once one call has returned, `data` is
// known not to be null.
int Required(const PopupData* data, const std::string& key) {
    const int* value = data != nullptr ? data->Get<int>(key) : nullptr;
    if (value == nullptr) {
        throw std::invalid_argument("FinishPopup: the completion data has no int \"" + key + "\"");
    }
    return *value;
}

// For steps that make no sense without a session; ShowScreen below does nothing instead of
// throwing.
GameManager& RunningSession() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        throw std::logic_error("FinishPopup: there is no session");
    }
    return *session;
}

// The mascot, when it is one, takes the look of the finished category.
void PoseCharacter(const Ref<SceneObject>& character, int categoryId) {
    // A missing object or one without a skeleton is left as it is. The look is set before the
    // animation, whose name carries the same id, such as "Character_3_Idle" for category 3. A
    // failure in either is only logged, so the popup still opens.
    SceneObject* object = character.get();
    ui::Skeleton* skeleton = object != nullptr ? object->GetComponent<ui::Skeleton>() : nullptr;
    if (skeleton == nullptr) {
        return;
    }
    try {
        skeleton->SetSkeletonData(ui::MascotRig::ForCategory(categoryId));
        skeleton->SetAnimation(0, "Character_" + std::to_string(categoryId) + "_Idle", true);
    } catch (const std::exception& e) {
        Log::Warning(std::string("FinishPopup: the mascot has no look for category ") +
                     std::to_string(categoryId) + ": " + e.what());
    }
}

void ShowScreen(const char* id) {
    GameManager* session = Session::Current();
    if (IScreenController* screens = session != nullptr ? session->screens.get() : nullptr) {
        screens->ShowFromLeft(id);
    }
}

// The ring jumps to `fill` at once.
void SetRing(const ComponentLink<IProgressRing>& ring, float fill) {
    if (IProgressRing* r = ring.get()) {
        r->SetProgress(fill);
    }
}

// The ring glides to `fill`.
void GlideRing(const ComponentLink<IProgressRing>& ring, float fill) {
    if (IProgressRing* r = ring.get()) {
        r->ChangeProgress(fill);
    }
}

}  // namespace

void FinishPopup::Prepare(const PopupData* data) {
    Popup::Prepare(data);
    // Cleared first and set again on the last line, so if a missing value throws in between,
    // closing the popup pays nothing.
    pending_ = false;
    const int activeCategoryId = Required(data, "ActiveCategoryId");
    const int activeLevelIndex = Required(data, "ActiveLevelIndex");
    const int startCategoryId = Required(data, "startCategoryId");
    const int startLevelIndex = Required(data, "startLevelIndex");
    // `data` needs no null check here, because the Required calls above would have thrown. The
    // words must be stored before the cases below run, as ShowRing decides by them.
    const std::string* words = data->Get<std::string>("words");
    words_ = words != nullptr ? *words : std::string();
    SceneRefs::SetText(wordsText, words_);
    const int pick = engine().random().Range(1, PraiseCount + 1);
    // A default that the weekly puzzle and a completed category overwrite with their own line.
    Praise("finishPraise_" + std::to_string(pick));
    // A start category of -1 marks the weekly puzzle.
    if (startCategoryId == -1) {
        PrepareWeekly();
    } else {
        PrepareLevel(activeCategoryId, activeLevelIndex, startCategoryId, startLevelIndex);
    }
    pending_ = true;
}

void FinishPopup::Praise(const std::string& key) {
    SceneRefs::SetText(praise, Language::getText(key));
}

void FinishPopup::ShowRing(bool shown) {
    // With no words to list the ring stays, empty, rather than a blank space.
    const bool list = !shown && !words_.empty();
    if (IProgressRing* r = ring.get()) {
        r->SetShown(!list);
    }
    SceneRefs::SetShown(wordsBox, list);
}

void FinishPopup::PrepareWeekly() {
    GameManager& session = RunningSession();
    std::string name;
    try {
        name = Utilities::GetLevelInfo(session.WeeklyLevel()).name;
    } catch (const std::exception& e) {
        // The puzzle was played, so its line was read before; a title is all that is lost.
        Log::Error(std::string("FinishPopup.Prepare Exception : ") + e.what());
    }
    SceneRefs::SetText(sectionTitle, name);
    SceneRefs::SetShown(categoryTitle, false);
    gold_ = WeeklyGold;
    SceneRefs::SetShown(goldTitle, true);
    SceneRefs::SetShown(goldBar, true);
    SceneRefs::SetText(goldValue, std::to_string(gold_));
    toBack_ = false;
    // GoOn tests this before `changeCategory_`, so a value left there by an earlier level does not
    // matter.
    isWeekly_ = true;
    SetRing(ring, 0);
    nextPogress_ = 0;
    SceneRefs::SetShown(character, false);
    SceneRefs::SetShown(upgradeIcon, false);
    SceneRefs::SetShown(gift, true);
    ShowRing(false);
    Praise("finishWeeklyTitle");
    // Comes after WeeklyLevel has been read for the title, since this uses the puzzle up.
    session.ClearWeekly();
}

void FinishPopup::PrepareLevel(int activeCategoryId, int activeLevelIndex, int startCategoryId,
                               int startLevelIndex) {
    GameManager& session = RunningSession();
    isWeekly_ = false;
    const CategoryInfo* category = session.GetCategoryInfo(startCategoryId);
    // Levels are played by their position in the category, as StartLevel finds them.
    if (category == nullptr || startLevelIndex < 0 ||
        static_cast<std::size_t>(startLevelIndex) >= category->levelInfos.size()) {
        // No level of the game was finished: nothing is paid and the progress stays.
        Log::Error("FinishPopup.Prepare Exception : there is no level " +
                   std::to_string(startLevelIndex) + " in category " +
                   std::to_string(startCategoryId));
        // The category may be known even though the level index is out of range; its name is still
        // shown then.
        SceneRefs::SetText(sectionTitle, category != nullptr ? category->name : std::string());
        SceneRefs::SetShown(categoryTitle, false);
        PrepareReplay(startCategoryId);
        return;
    }
    SceneRefs::SetText(sectionTitle, category->name);
    SceneRefs::SetText(categoryTitle, category->levelInfos[startLevelIndex].name);
    SceneRefs::SetShown(categoryTitle, true);
    // Only the level the player currently stands on earns progress and gold; any other is a
    // replay.
    if (activeCategoryId != startCategoryId || activeLevelIndex != startLevelIndex) {
        PrepareReplay(startCategoryId);
        return;
    }

    const int n = static_cast<int>(category->levelInfos.size());
    const int i = startLevelIndex;
    toBack_ = false;
    // The ring starts at the levels done before this one and glides to one more: level index 2 of
    // 4 starts at 0.5 and goes to 0.75.
    SetRing(ring, static_cast<float>(i) / static_cast<float>(n));
    nextPogress_ = static_cast<float>(i + 1) / static_cast<float>(n);
    // Category 2 pays 10 and category 3 pays 15; category 4 would give 20 but is held at 15.
    gold_ = std::min(GoldPerCategory * activeCategoryId, MaxLevelGold);
    SceneRefs::SetText(goldValue, std::to_string(gold_));
    // True for the last level, index 3 of 4, where the ring fills to 1 and GoOn leads to the main
    // screen instead of another level.
    changeCategory_ = i + 1 >= n;
    ShowRing(true);
    if (changeCategory_) {
        Praise("finishCategoryDone");
    }
    SceneRefs::SetShown(goldTitle, true);
    SceneRefs::SetShown(goldBar, true);
    SceneRefs::SetShown(upgradeIcon, true);
    SceneRefs::SetShown(character, true);
    PoseCharacter(character, startCategoryId);
    SceneRefs::SetShown(gift, false);
    // Moves the progress on, so the active level that GoOn later asks the session for is the next
    // one. The comparison with the active level and the ring values are settled before this.
    session.OnCompleteScreenShown();
}

void FinishPopup::PrepareReplay(int startCategoryId) {
    gold_ = 0;
    SceneRefs::SetShown(goldTitle, false);
    SceneRefs::SetShown(goldBar, false);
    // Makes OnClosed go to the categories without calling GoOn, so neither the gold nor
    // `changeCategory_` is looked at for a replay.
    toBack_ = true;
    SetRing(ring, 0);
    nextPogress_ = 0;
    SceneRefs::SetShown(character, true);
    PoseCharacter(character, startCategoryId);
    SceneRefs::SetShown(gift, false);
    SceneRefs::SetShown(upgradeIcon, false);
    ShowRing(false);
}

void FinishPopup::OnEnable() {
    // Each prepared glide starts once: the value is reset after use, so enabling the popup again
    // leaves the ring alone. The exact comparison works because NoProgress is assigned as it is,
    // and real fills are 0 or more.
    if (nextPogress_ != NoProgress) {
        GlideRing(ring, nextPogress_);
        nextPogress_ = NoProgress;
    }
}

void FinishPopup::OnClick(const std::string& action) {
    // "close" is closed by the base step; either way OnClosed goes on.
    Popup::OnClick(action);
    if (action != "continue") {
        return;
    }
    RunningSession().ClosePopup();
}

void FinishPopup::OnClosed() {
    // The progress moved on when the popup opened: the reward and the way on belong to the
    // player however the popup is closed, and only once.
    if (!pending_) {
        return;
    }
    // Cleared before anything is paid or shown, so a second call, even one made during the steps
    // below, returns early.
    pending_ = false;
    if (toBack_) {
        ShowScreen(IScreenController::CategoriesScreenId);
        return;
    }
    GoOn();
}

void FinishPopup::GoOn() {
    GameManager& session = RunningSession();
    // Paid before the next level is started, so a level that fails to load does not cost the
    // player the reward. Without a button the coins start from a default position.
    if (gold_ > 0) {
        const SceneObject* from = button.get();
        session.AddGold(gold_, from != nullptr ? from->transform().position() : Vector3{});
    }
    if (!isWeekly_ && !changeCategory_) {
        // Read outside the try block so that the error message can name the level.
        const int categoryId = session.ActiveCategoryId();
        const int levelIndex = session.ActiveLevelIndex();
        try {
            if (session.StartLevel(categoryId, levelIndex, true)) {
                return;
            }
        } catch (const std::exception& e) {
            // A next level that cannot be loaded must not leave the player on an empty game
            // screen: the main screen takes over.
            Log::Error("FinishPopup.OnClick Exception : level " + std::to_string(levelIndex) +
                       " of category " + std::to_string(categoryId) + ": " + e.what());
        }
    }
    // Reached after the weekly puzzle, after a category's last level, and when StartLevel returns
    // false or throws.
    ShowScreen(IScreenController::MainScreenId);
}
