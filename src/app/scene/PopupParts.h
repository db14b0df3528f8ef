#pragma once

// Pieces the popup templates share: text blocks and the wide buttons of a popup.

#include <string>

#include "app/scene/SceneKit.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace scene {

// A popup's wrapped text block centred on `centre`.
ui::Text& AddPopupText(Engine& engine, Transform& parent, const std::string& name, Vector2 centre,
                       Vector2 size, const std::string& key, int fontSize);

// The caption label of a button made by AddButton.
ui::Text& CaptionOf(ui::Button& button);

// Gives a button's caption the text of `key`; nothing when `key` is empty.
void LocalizeCaption(ui::Text& caption, const std::string& key);

// A wide button of a popup, named after the action it sends to `popup`, its caption the text
// of `key` (none when `key` is empty: the popup sets it).
template <class P>
ui::Button& AddPopupWideButton(Engine& engine, SceneObject& root, P& popup,
                               const std::string& action, Vector2 centre, Vector2 size,
                               const std::string& sprite, const std::string& key) {
    ui::Button& button = AddButton(engine, root.transform(), action, centre, size, sprite, " ",
                                   [ref = Ref<P>(popup), action] {
                                       if (P* p = ref.get()) {
                                           p->OnClick(action);
                                       }
                                   });
    LocalizeCaption(CaptionOf(button), key);
    return button;
}

}  // namespace scene
