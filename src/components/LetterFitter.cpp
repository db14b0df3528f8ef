/*
 * Awake finds the parent's rect, and Update compares its width with the size last applied,
 * touching the label only on a change.
 */
#include "components/LetterFitter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

void LetterFitter::Awake() {
    Transform* parent = transform().parent();
    p = parent != nullptr ? parent->As<RectTransform>() : nullptr;
    if (!p) {
        throw std::logic_error("LetterFitter: '" + gameObject().name() +
                               "' has no parent rect transform");
    }
}

void LetterFitter::Update() {
    const RectTransform* parentRect = p.get();
    if (parentRect == nullptr) {
        return;  // reported at creation
    }
    // Truncated toward zero; an absurd width is clamped so the conversion stays defined.
    const float width = parentRect->rect().width * 0.75f;
    // A width of 90 gives 67.5 and so size 67. The finite test comes first because clamp would let
    // NaN through to the cast.
    const int size = std::isfinite(width) ? static_cast<int>(std::clamp(width, -1e9f, 1e9f)) : 0;
    if (size == fSize) {
        return;
    }
    fSize = size;
    if (auto* label = GetComponent<ui::Text>()) {
        label->SetFontSize(size);
    }
}
