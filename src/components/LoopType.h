#pragma once

#include <cstdint>

// What a Tween does at the end of a pass.
enum class LoopType : std::int32_t {
    None = 0,
    Reset = 1,
    Reverse = 2,
};
