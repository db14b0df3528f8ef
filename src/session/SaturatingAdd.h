#pragma once

#include <algorithm>
#include <cstdint>

// a + b held at the ends of the 32-bit range: a balance or id read from a file or the
// network may already stand at the limit.
inline int SaturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}
