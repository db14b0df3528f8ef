#include "components/Toast.h"

#include "components/Timer.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

void Toast::Awake() {
    instance_ = this;
    SetChildrenActive(false);
}

void Toast::ShowMessage(const std::string& msg, float time) {
    queue_.push_back({msg, time});
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    if (queue_.empty() || isShowing_) {
        return;
    }
    const AToast record = queue_.front();
    queue_.pop_front();
    Show(record);
}

void Toast::Show(const AToast& record) {
    SetMessage(record.msg);
    SetChildrenActive(true);
    SetShowAnimation(true);
    Timer::Schedule(*this, record.time, [this] { Hide(); });
    isShowing_ = true;
}

void Toast::SetMessage(const std::string& msg) {
    ui::Text* label = messageTransform->gameObject().GetComponent<ui::Text>();
    if (label != nullptr) {
        label->SetText(msg);
    }
    // The label measures its new text only once it is laid out, a frame later. A long
    // message is drawn smaller to fit its label; the plate follows the text as drawn, not
    // at its full size, which would run off the screen.
    Timer::Schedule(*this, 0, [this] {
        RectTransform* background = backgroundTransform.get();
        const ui::Text* text =
            messageTransform ? messageTransform->gameObject().GetComponent<ui::Text>() : nullptr;
        if (background != nullptr && text != nullptr) {
            background->SetSizeDelta(
                {text->fittedWidth() + PlateMargin, background->sizeDelta().y});
        }
    });
}

void Toast::Hide() {
    SetShowAnimation(false);
    Timer::Schedule(*this, HideSeconds, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetChildrenActive(false);
    isShowing_ = false;
    ShowOldestToast();
}

void Toast::SetChildrenActive(bool enabled) {
    Transform& root = transform();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        root.GetChild(i).gameObject().SetActive(enabled);
    }
}

void Toast::SetShowAnimation(bool show) {
    if (auto* animator = GetComponent<ui::Animator>()) {
        animator->SetBool("show", show);
    }
}
