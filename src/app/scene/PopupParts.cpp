/*
 * Makes the text blocks of popups and finishes button captions. A caption is first created by
 * AddButton, then found by CaptionOf and given its fit, margins and language key by
 * LocalizeCaption.
 */
#include "app/scene/PopupParts.h"

#include <stdexcept>

#include "localization/LanguageController.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace scene {

ui::Text& AddPopupText(Engine& engine, Transform& parent, const std::string& name, Vector2 centre,
                       Vector2 size, const std::string& key, int fontSize) {
    SceneObject& box = Node(engine, name, parent, centre, size);
    // Without a key the label gets no LanguageController, and its text is left to the caller.
    ui::Text& text = key.empty() ? AddLabel(engine, box, "Text", "", fontSize, Ink)
                                 : AddLocalizedLabel(engine, box, "Text", key, fontSize, Ink);
    text.SetWrap(true);
    return text;
}

// Relies on the child name "Caption" that AddButton and AddCaption use. A button made with an
// empty caption has no such child and ends in the exception.
ui::Text& CaptionOf(ui::Button& button) {
    SceneObject* caption = button.gameObject().FindChild("Caption");
    ui::Text* text = caption != nullptr ? caption->GetComponent<ui::Text>() : nullptr;
    if (text == nullptr) {
        throw std::logic_error("scene::CaptionOf: the button has no caption");
    }
    return *text;
}

void LocalizeCaption(ui::Text& caption, const std::string& key) {
    // Long words shrink rather than run out of the button, and keep clear of its round ends.
    caption.SetBestFit(true, 24);
    // The margin is a share of the button's width, so the button must have its size by now.
    // Without a parent the width counts as 0 and the caption gets no margins.
    const SceneObject* button = caption.gameObject().parent();
    const float width = button != nullptr ? button->rectTransform()->sizeDelta().x : 0;
    caption.rectTransform().SetOffsetMin({CaptionMargin * width, 0});
    caption.rectTransform().SetOffsetMax({-CaptionMargin * width, 0});
    // Fit and margins are already set at this point, so they also apply to captions whose text the
    // popup writes.
    if (key.empty()) {
        return;
    }
    caption.gameObject().AddComponent<LanguageController>().languageTag = key;
}

}  // namespace scene
