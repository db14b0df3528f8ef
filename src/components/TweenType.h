/*
 * Selects the property a Tween writes and keys the lookup that reuses a live tween.
 */
#pragma once

#include <cstdint>

// What a Tween animates.
enum class TweenType : std::int32_t {
    PositionX = 0,
    PositionY = 1,
    PositionZ = 2,
    ScaleX = 3,
    ScaleY = 4,
    ScaleZ = 5,
    Rotation = 6,
    RotationPoint = 7,
    ColourImage = 8,
    ColourText = 9,
    ColourMaterial = 10,
};
