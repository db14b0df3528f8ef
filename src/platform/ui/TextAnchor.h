#pragma once

namespace ui {

// Where text (or a grid's cells) sit inside a rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalOf(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
// 0 bottom, 0.5 middle, 1 top.
inline float VerticalOf(TextAnchor a) {
    return 1.0f - static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace ui
