#include "localization/LanguageController.h"

#include "platform/SceneObject.h"
#include "platform/ui/Text.h"

void LanguageController::SetLanguage() {
    if (!activate) {
        return;
    }
    if (ui::Text* label = gameObject().GetComponent<ui::Text>()) {
        label->SetText(languageTag);
    }
}

void LanguageController::ChangeTag(std::string tag, bool isLanguaged) {
    languageTag = std::move(tag);
    languaged = isLanguaged;
    SetLanguage();
}
