/*
 * Changes a wired object's visibility or a label's text, doing nothing when the reference reads as
 * null.
 */
#include "components/SceneRefs.h"

#include "platform/ui/Text.h"

void SceneRefs::SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) {
        o->SetActive(shown);
    }
}

void SceneRefs::SetText(const Ref<ui::Text>& label, const std::string& text) {
    if (ui::Text* l = label.get()) {
        l->SetText(text);
    }
}
