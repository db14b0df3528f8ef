#include "screens/ProgressRing.h"

#include <algorithm>

#include "localization/Language.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "session/PopupData.h"
#include "session/Session.h"

namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) {
        o->SetActive(shown);
    }
}

}  // namespace

void ProgressRing::OnEnable() {
    SetShown(curtainContainer, false);
    SetShown(progressBlack, false);
}

void ProgressRing::SetProgress(float p) {
    target = p;
    percent = p;
    ShowFill();
}

void ProgressRing::ChangeProgress(float p) {
    target = p;
}

void ProgressRing::Update() {
    if (target == percent) {
        return;
    }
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
    SetShown(progressBlack, true);
    SetShown(curtainContainer, true);
}

void ProgressRing::Change() {
    changing = true;
    if (GameManager* session = Session::Current()) {
        session->ChangeCategory();
    }
}

void ProgressRing::Finish() {
    SetShown(progressBlack, false);
    SetShown(curtainContainer, false);
    target = 0;
    changing = false;
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    const CategoryInfo* category = session->ActiveCategory();
    if (category != nullptr && category->id == 2) {
        session->OpenPopup("Vote");
    }
}

void ProgressRing::OnClick() {
    if (changing) {
        return;
    }
    PopupData data;
    data.Set("title", Language::getText("upgradeToImprove"));
    Session::OpenPopup("Warning", &data);
}
