/*
 * Turns pointer events into a pressed state and click calls, and shows the state as a tint on the
 * target graphic. The tint is worked out afresh by ApplyLook on changes and in every Update, which
 * also picks up canvas groups switched above the button.
 */
#include "platform/ui/Button.h"

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace ui {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) {
        // Otherwise a button switched off while held would look pressed when switched on again.
        pressed_ = false;
    }
    ApplyLook();
}

bool Button::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) {
        return false;
    }
    for (const SceneObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->interactable()) {
                return false;
            }
        }
    }
    return true;
}

// Once a target was set, even to nullptr, there is no falling back to the object's own graphic.
Graphic* Button::targetGraphic() const {
    return hasTarget_ ? target_.get() : gameObject().GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic is looked up before target_ changes, so it does not keep the button's tint.
    if (Graphic* old = targetGraphic()) {
        old->SetTint(Color::White());
    }
    target_ = graphic;
    hasTarget_ = true;
    ApplyLook();
}

Vector2 Button::ScreenCenter() const {
    const RectTransform* rt = gameObject().rectTransform();
    if (rt == nullptr) {
        return transform().position().xy();
    }
    return rt->TransformPoint(Vector3(rt->rect().center())).xy();
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) {
        pressed_ = true;
        ApplyLook();
    }
}

// Not tied to interactability, so a button switched off by a group during the press is still
// released.
void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnDisable() {
    pressed_ = false;
    // ApplyLook would choose the disabled tint here; a disabled component leaves its graphic
    // untinted.
    if (Graphic* g = targetGraphic()) {
        g->SetTint(Color::White());
    }
}

void Button::ApplyLook() {
    Graphic* g = targetGraphic();
    if (g == nullptr) {
        return;
    }
    g->SetTint(!IsInteractable() ? DisabledTint : pressed_ ? PressedTint : Color::White());
}

}  // namespace ui
