#pragma once

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Ref.h"
#include "platform/input/IBeginDragHandler.h"
#include "platform/input/IDragHandler.h"
#include "platform/input/IEndDragHandler.h"
#include "platform/input/IScrollHandler.h"
#include "platform/math/Vector2.h"

namespace ui {

// A scroll view: dragging inside it or turning the mouse wheel over it moves its content
// (by the content's anchored position), kept so that the content never leaves a gap at the
// edges of the view. The view is the object's own rectangle unless a viewport is set.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    // Canvas units per notch of the wheel.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    // Moves the content to `position`, limited to the enabled axes and the clamp.
    void MoveContentTo(Vector2 position);
    Vector2 LocalPoint(Vector2 screen) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    float scrollSensitivity_ = 60;
    bool dragging_ = false;
    Vector2 dragStartPointer_;
    Vector2 dragStartContent_;
};

}  // namespace ui
