/*
 * Puts a localized text on the object's label, or picks the sprite that fits the current language.
 * Every Change method stores its new fields first and then runs SetLanguage once.
 */
#include "localization/LanguageController.h"

#include <utility>

#include "localization/Language.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void LanguageController::SetLanguage() {
    if (!activate) {
        return;
    }
    // Placeholders are filled in either way; `languaged` skips only the table lookup.
    const std::string display = languaged ? Language::ReplaceValues(languageTag, values)
                                          : Language::getText(languageTag, values);
    if (auto* label = GetComponent<ui::Text>()) {
        label->SetText(display);
        return;
    }
    if (auto* image = GetComponent<ui::Image>()) {
        // Built from the looked-up text, which is the key itself when the key has no text: "logo"
        // in English looks for "logo_en". Without a match the image keeps its sprite.
        const std::string name = display + "_" + Language::GetLanguage();
        for (const ui::Sprite& sprite : sprites) {
            if (sprite.name() == name) {
                image->SetSprite(sprite);
                return;
            }
        }
    }
}

void LanguageController::ChangeValues(std::vector<std::string> newValues) {
    values = std::move(newValues);
    SetLanguage();
}

void LanguageController::ChangeTag(std::string tag, bool isLanguaged) {
    languageTag = std::move(tag);
    languaged = isLanguaged;
    SetLanguage();
}

void LanguageController::Change(std::string tag, std::vector<std::string> newValues,
                                bool isLanguaged) {
    languageTag = std::move(tag);
    values = std::move(newValues);
    languaged = isLanguaged;
    SetLanguage();
}
