/*
 * Animates the ring's fill and steps through a category change. SetProgress and ChangeProgress set
 * the target, Update moves the shown fill towards it and ShowFill draws it. For a change,
 * ChangeCharacter shows the curtain, Change moves the session on, and Finish hides the curtain and
 * empties the ring; from Change until Finish taps on the ring are ignored.
 */
#include "screens/ProgressRing.h"

#include <algorithm>

#include "components/SceneRefs.h"
#include "components/Timer.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "session/PopupData.h"
#include "session/Session.h"

void ProgressRing::OnEnable() {
    SceneRefs::SetShown(curtainContainer, false);
    SceneRefs::SetShown(progressBlack, false);
}

void ProgressRing::SetProgress(float p) {
    target = p;
    percent = p;
    ShowFill();
}

void ProgressRing::ChangeProgress(float p) {
    target = p;
}

void ProgressRing::SetShown(bool shown) {
    gameObject().SetActive(shown);
}

void ProgressRing::Update() {
    if (target == percent) {
        return;
    }
    // Taking the smaller value ends a rise exactly on the target, which stops Update and lets
    // ShowFill's test for 1 succeed. Going from 0.25 to 0.75 takes half a second; a lower target,
    // such as the 0 set by Finish, is reached in a single step.
    percent = std::min(target, percent + engine().time().deltaTime);
    ShowFill();
}

void ProgressRing::ShowFill() {
    if (ui::Image* bar = levelBar.get()) {
        bar->SetFillAmount(percent);
    }
    if (ui::Image* icon = upgrade.get()) {
        icon->SetSprite(percent == 1 ? upgradeBlue : upgradeGrey);
    }
}

void ProgressRing::ChangeCharacter() {
    SceneRefs::SetShown(progressBlack, true);
    SceneRefs::SetShown(curtainContainer, true);
}

void ProgressRing::Change() {
    changing = true;
    if (GameManager* session = Session::Current()) {
        session->ChangeCategory();
    }
}

void ProgressRing::Finish() {
    SceneRefs::SetShown(progressBlack, false);
    SceneRefs::SetShown(curtainContainer, false);
    target = 0;
    changing = false;
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    const CategoryInfo* category = session->ActiveCategory();
    if (category == nullptr || category->id != 2) {
        return;
    }
    // The new category's mascot makes its entrance first; the vote comes once it is seen, on
    // the main screen still and over nothing else.
    Timer::Schedule(*this, VoteDelaySeconds, [self = Ref<ProgressRing>(*this)] {
        ProgressRing* ring = self.get();
        // The delay has passed by now, so the ring, the session and the screen are all checked
        // afresh. A popup that is open at this moment drops the vote instead of postponing it.
        GameManager* s = Session::Current();
        if (ring != nullptr && s != nullptr && ring->gameObject().activeInHierarchy() &&
            !s->HasPopup()) {
            s->OpenPopup("Vote");
        }
    });
}

void ProgressRing::OnClick() {
    if (changing) {
        return;
    }
    PopupData data;
    data.Set("title", Language::getText("upgradeToImprove"));
    Session::OpenPopup("Warning", &data);
}
