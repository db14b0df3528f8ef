/*
 * Lets the player pick a language by button and moves one shared arrow to the button picked. A
 * click switches the language through Language, then passes the clicked tag to the active buttons,
 * and each decides by comparing it with its own. At start only the button of the current language
 * acts.
 */
#include "localization/LanguageButton.h"

#include <vector>

#include "components/Tween.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"

namespace {
// Tweens count milliseconds.
constexpr float kArrowSlideMs = 1000;
}  // namespace

void LanguageButton::Start() {
    if (Language::GetLanguage() == tag) {
        Change(tag);
        Language::SetLanguage(tag);
    }
}

void LanguageButton::Change(const std::string& language) {
    if (language != tag) {
        isSelected = false;
        return;
    }
    isSelected = true;
    RectTransform& arrowRect = *arrow;
    RectTransform* own = gameObject().rectTransform();
    // The target is this button's own height, so only the arrow's y changes.
    const float toY = own != nullptr ? own->anchoredPosition().y : transform().localPosition().y;
    Tween* tween = Tween::PositionY(arrowRect, TweenStyle::EaseIn, arrowRect.anchoredPosition().y,
                                    toY, kArrowSlideMs, false, LoopType::None);
    tween->SetUseRectTransform(true);
}

void LanguageButton::OnClick() {
    std::vector<LanguageButton*> buttons;
    for (SceneObject* root : engine().RootObjects()) {
        for (LanguageButton* button : root->GetComponentsInChildren<LanguageButton>()) {
            if (button->isActiveAndEnabled()) {
                buttons.push_back(button);
            }
        }
    }
    Language::SetLanguage(tag);
    // After a click on "en", the "en" button calls the arrow over and the "tr" button clears its
    // flag.
    for (LanguageButton* button : buttons) {
        button->Change(tag);
    }
}
