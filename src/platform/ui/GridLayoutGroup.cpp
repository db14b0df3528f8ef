/*
 * Arranges child rectangles in a grid: SetLayout gathers the cells, settles the number of columns,
 * aligns the whole block and then overwrites each cell's anchors, size and position.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"

namespace ui {

void GridLayoutGroup::SetLayout() {
    RectTransform* self = gameObject().rectTransform();
    if (self == nullptr) {
        return;
    }
    std::vector<RectTransform*> cells;
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        SceneObject& child = gameObject().child(i);
        if (child.activeSelf() && child.rectTransform() != nullptr) {
            cells.push_back(child.rectTransform());
        }
    }
    // Also guarantees a count of at least 1, which the clamp below needs for a valid range.
    if (cells.empty()) {
        return;
    }
    const Rect area = self->rect();
    const int count = static_cast<int>(cells.size());
    int columns = constraintCount_;
    if (constraint_ == Constraint::Flexible) {
        const float step = cellSize_.x + spacing_.x;
        // The last column needs no spacing after it, so one spacing is added to the width: 320
        // wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps an
        // exact fit from rounding down to 2.
        columns =
            step > 0 ? static_cast<int>(std::floor((area.width + spacing_.x) / step + 1e-4f)) : 1;
    }
    columns = std::clamp(columns, 1, count);
    // Rounds up, so 7 cells in 3 columns take 3 rows.
    const int rows = (count + columns - 1) / columns;
    const float usedW = columns * cellSize_.x + (columns - 1) * spacing_.x;
    const float usedH = rows * cellSize_.y + (rows - 1) * spacing_.y;
    // Offsets from the upper-left corner of the rectangle, x right and y down.
    const float startX = (area.width - usedW) * HorizontalOf(childAlignment_);
    const float startY = (area.height - usedH) * (1.0f - VerticalOf(childAlignment_));
    for (int i = 0; i < count; ++i) {
        RectTransform& rt = *cells[static_cast<std::size_t>(i)];
        const float x = startX + static_cast<float>(i % columns) * (cellSize_.x + spacing_.x);
        const float y = startY + static_cast<float>(i / columns) * (cellSize_.y + spacing_.y);
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetSizeDelta(cellSize_);
        const Vector2 pivot = rt.pivot();
        // The position is that of the pivot, measured from the upper-left anchor with y up, hence
        // the minus. A 100 x 100 cell at x 110, y 0 with a centred pivot goes to (160, -50).
        rt.SetAnchoredPosition({x + cellSize_.x * pivot.x, -(y + cellSize_.y * (1 - pivot.y))});
    }
}

}  // namespace ui
