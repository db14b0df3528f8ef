#pragma once

#include "platform/core/Component.h"
#include "platform/input/IPointerClickHandler.h"
#include "platform/input/IPointerDownHandler.h"
#include "platform/input/IPointerUpHandler.h"
#include "platform/math/Color.h"
#include "platform/ui/ClickEvent.h"

namespace ui {

class Graphic;

// A clickable widget. A click (press and release on it, not turned into a drag) calls
// onClick while the button is interactable. Its target graphic (the first graphic on the
// object unless set) darkens while pressed and greys out while not interactable.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    ClickEvent onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, enabled, active, and no canvas group above it switched off.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    // The graphic that shows the pressed and disabled looks.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    // The centre of the button's rectangle in screen pixels (where a script taps it).
    Vector2 ScreenCenter() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    static constexpr Color PressedTint{0.78f, 0.78f, 0.78f, 1};
    static constexpr Color DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    void OnEnable() override { ApplyLook(); }
    void OnDisable() override;
    void Update() override { ApplyLook(); }

private:
    void ApplyLook();

    bool interactable_ = true;
    bool pressed_ = false;
    bool hasTarget_ = false;
    Ref<Graphic> target_;
};

}  // namespace ui
