#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace levelgen {

// A small deterministic random number generator (SplitMix64). The standard library's
// distributions differ between implementations, so the tool draws only through this,
// and a seed gives the same content on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // A seed mixed from a base seed and a text (language, category, level...).
    static std::uint64_t Mix(std::uint64_t seed, std::string_view text) {
        std::uint64_t h = seed ^ 0x9E3779B97F4A7C15ULL;
        for (unsigned char c : text) {
            h = (h ^ c) * 0x100000001B3ULL;
        }
        Rng r(h);
        return r.Next();
    }

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A uniform integer in [0, n); n must be positive.
    int Below(int n) {
        return static_cast<int>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }

    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            std::swap(v[i - 1], v[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
        }
    }

private:
    std::uint64_t state_;
};

}  // namespace levelgen
