/*
 * Integer and float draws all go through Below, which reduces raw 64-bit generator output to a
 * range. It may discard values, so a draw can use up more than one, and the order of calls decides
 * what a seed yields. Callers rule out empty ranges first, because Below divides by its bound.
 */
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

std::uint64_t Random::FreshSeed() {
    std::random_device device;
    const auto high = static_cast<std::uint64_t>(device());
    const auto low = static_cast<std::uint64_t>(device());
    return (high << 32) ^ low;
}

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    generator_.seed(seed);
}

std::uint64_t Random::Below(std::uint64_t bound) {
    // Raw values at or above the largest multiple of bound would favour the small results.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % bound;
    // In four bits with bound 6, the limit would be 15 - 3 = 12: 12 to 15 are redrawn, and 0 to 11
    // hit each result twice.
    std::uint64_t value = generator_();
    while (value >= limit) {
        value = generator_();
    }
    return value % bound;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        throw std::invalid_argument("Random.Range: nothing lies in [" + std::to_string(min) + ", " +
                                    std::to_string(max) + ")");
    }
    // Widened before subtracting, since the span of a large range does not fit in an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(Below(span)));
}

std::size_t Random::Index(std::size_t count) {
    if (count == 0) {
        throw std::invalid_argument("Random.Index: no choices to draw from");
    }
    return static_cast<std::size_t>(Below(count));
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max) || max < min) {
        throw std::invalid_argument("Random.Range: [" + std::to_string(min) + ", " +
                                    std::to_string(max) + "] is not a range");
    }
    // 24 bits, a float's precision, over the closed unit interval.
    constexpr std::uint64_t Steps = (std::uint64_t{1} << 24) - 1;
    // Dividing by Steps, the largest draw, lets unit reach exactly 1.
    const float unit = static_cast<float>(Below(Steps + 1)) / static_cast<float>(Steps);
    // Rounding could otherwise step just past an end.
    return std::clamp(min + (max - min) * unit, min, max);
}
