#pragma once

#include <cstdint>
#include <random>

// The game's one source of random draws. Every draw of the game (egg cells, egg payouts,
// wiggle pauses, praise pictures) comes from the engine's source, so a run started with
// the same seed and driven by the same script replays to the same state. The draws are
// made here from the generator's raw output rather than through the standard
// distributions, whose results differ between standard libraries: a seed from a bug
// report replays the same on every build.
class Random {
public:
    // Seeded from the system's entropy source.
    Random() : Random(FreshSeed()) {}
    explicit Random(std::uint64_t seed) { Seed(seed); }

    // A seed from the system's entropy source.
    static std::uint64_t FreshSeed();

    // Starts the sequence of `seed` over.
    void Seed(std::uint64_t seed);
    // The seed of the current sequence.
    std::uint64_t seed() const { return seed_; }

    // A uniform integer with min <= r < max: the upper bound is excluded. Throws
    // std::invalid_argument when max <= min (there is nothing to draw from).
    int Range(int min, int max);
    // A uniform index with 0 <= r < count; throws std::invalid_argument for count 0.
    std::size_t Index(std::size_t count);
    // A uniform float with min <= r <= max: both ends can come up. Throws
    // std::invalid_argument when max < min or either is not finite.
    float Range(float min, float max);

private:
    // A uniform integer with 0 <= r < bound, bound > 0, without modulo bias.
    std::uint64_t Below(std::uint64_t bound);

    std::uint64_t seed_ = 0;
    std::mt19937_64 generator_;
};
