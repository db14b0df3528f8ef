#pragma once

#include <cstdint>

// The easing of a Tween.
enum class TweenStyle : std::int32_t {
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
};
