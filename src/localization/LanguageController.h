#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

// Shows the localized text of its key on the text label of its object, or, on an object
// with an image and no label, the image variant of the current language. It refreshes
// when enabled and at every language change (while active).
class LanguageController : public Component {
public:
    // The key to look up, or the display text itself when `languaged`.
    std::string languageTag;
    // Values of the placeholders "[1]", "[2]" ...
    std::vector<std::string> values;
    // The image variants, each named key + "_" + language code.
    std::vector<ui::Sprite> sprites;
    // `languageTag` is already display text and is not looked up.
    bool languaged = false;
    // When false the controller leaves its object alone.
    bool activate = true;

    // Shows the text or image of the current language.
    void SetLanguage();
    // Replaces the values, then refreshes.
    void ChangeValues(std::vector<std::string> newValues);
    // Replaces the key (or text) and `languaged`, then refreshes.
    void ChangeTag(std::string tag, bool isLanguaged);
    // Replaces the key (or text), the values and `languaged`, then refreshes.
    void Change(std::string tag, std::vector<std::string> newValues, bool isLanguaged);

protected:
    void OnEnable() override { SetLanguage(); }
};
