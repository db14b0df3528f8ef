#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/TextAnchor.h"

namespace ui {

// Places the active children of its object in a grid of equal cells, row by row from the
// upper left; with a fixed column count every row holds that many cells. The block of
// cells sits in the rectangle by childAlignment. Children get the cell's size and anchors
// at the rectangle's upper-left corner.
class GridLayoutGroup : public Component {
public:
    enum class Constraint { Flexible, FixedColumnCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) { SetLaidOut(cellSize_, s); }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) { SetLaidOut(spacing_, s); }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { SetLaidOut(constraint_, c); }
    int constraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int n) { SetLaidOut(constraintCount_, n < 1 ? 1 : n); }
    void SetChildAlignment(TextAnchor a) { SetLaidOut(childAlignment_, a); }

    // Places the children now (the canvas also does it before every frame is drawn and
    // before pointer input is handled).
    void SetLayout();

private:
    template <class T>
    void SetLaidOut(T& field, T value) {
        if (!(field == value)) {
            field = value;
            NoteLayoutChange();
        }
    }

    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace ui
