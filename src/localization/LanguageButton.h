#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RectTransform;

// One choice of the language screen. The selected button has the screen's shared arrow
// slide over to it.
class LanguageButton : public Component {
public:
    // A display title; the game does not read it.
    std::string title;
    // The language code this button selects ("tr" or "en").
    std::string tag;
    // This button's language is the selected one.
    bool isSelected = false;
    // The selection arrow shared by the screen's buttons.
    Ref<RectTransform> arrow;

    // Selects this button when `language` is its own (the arrow moves to it over 1 second),
    // else clears the selection.
    void Change(const std::string& language);
    // The button's click: switches the language and tells every active button.
    void OnClick();

protected:
    void Start() override;
};
