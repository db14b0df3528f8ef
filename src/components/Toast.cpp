#include "components/Toast.h"

#include <algorithm>

#include "components/Timer.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/FontCache.h"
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
        RectTransform* background = backgroundTransform.get();
        if (label->wrap()) {
            label->SetWrap(false);
            label->SetFontSize(lineFontSize_);
            if (background != nullptr) {
                background->SetSizeDelta({background->sizeDelta().x, plateHeight_});
            }
        } else {
            lineFontSize_ = label->fontSize();
            plateHeight_ = background != nullptr ? background->sizeDelta().y : 0;
        }
        label->SetText(msg);
    }
    // The label measures its new text only once it is laid out, a frame later. A long
    // message is drawn smaller to fit its label; the plate follows the text as drawn, not
    // at its full size, which would run off the screen. One that is wider than the label
    // even at its smallest is broken into lines, and the plate takes the label's width.
    Timer::Schedule(*this, 0, [this] {
        RectTransform* background = backgroundTransform.get();
        ui::Text* text =
            messageTransform ? messageTransform->gameObject().GetComponent<ui::Text>() : nullptr;
        if (background == nullptr || text == nullptr) {
            return;
        }
        const float room = text->rectTransform().rect().width;
        float width = text->fittedWidth();
        float height = background->sizeDelta().y;
        if (width > room) {
            text->SetWrap(true);
            text->SetFontSize(WrappedFontSize);
            width = room;
            // The plate grows about its middle to hold the lines with a margin.
            render::FontCache& fonts = render::FontCache::Shared();
            const float lines = static_cast<float>(
                fonts.BreakLines(text->text(), WrappedFontSize, static_cast<int>(room)).size());
            const float linesHeight = lines * static_cast<float>(fonts.LineHeight(WrappedFontSize));
            height = std::max(height, linesHeight + PlateMargin);
        }
        background->SetSizeDelta({width + PlateMargin, height});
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
