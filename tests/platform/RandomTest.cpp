/*
 * Checks that Random repeats its draws for a given seed, keeps them within their bounds and
 * refuses ranges with nothing to draw. Draws collects a run of numbers so that two generators can
 * be compared. The last test does the same with the generator held by an Engine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Random.h"

namespace {

// Takes the generator by reference, so every call moves it on by count draws and a second call
// continues the sequence.
std::vector<int> Draws(Random& random, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(random.Range(0, 1000));
    }
    return out;
}

TEST(RandomTest, ASeedGivesTheSameSequenceEveryTime) {
    Random a(42);
    Random b(7);
    const std::vector<int> first = Draws(a, 50);
    EXPECT_NE(first, Draws(b, 50));
    // b has already made 50 draws with another seed, so this also shows that Seed starts the
    // sequence afresh.
    b.Seed(42);
    EXPECT_EQ(b.seed(), 42u);
    EXPECT_EQ(first, Draws(b, 50));
    // The draws are the game's own, not a standard library's: a seed from a bug report
    // replays on any build.
    Random fixed(12345);
    EXPECT_EQ(Draws(fixed, 5), (std::vector<int>{346, 521, 285, 954, 996}));
}

TEST(RandomTest, DrawsCoverEveryChoiceAndStayInTheirBounds) {
    Random random(3);
    struct Case {
        int min;
        int max;
    };
    for (const Case c : {Case{0, 1}, Case{0, 2}, Case{1, 10}, Case{-3, 3}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int r = random.Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max) << "the upper bound is excluded";
            seen.insert(r);
        }
        // Since max is excluded, max - min values are possible: -3 to 3 gives the six from -3 to
        // 2.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
    std::set<std::size_t> indices;
    for (int i = 0; i < 500; ++i) {
        indices.insert(random.Index(3));
    }
    EXPECT_EQ(indices, (std::set<std::size_t>{0, 1, 2})) << "the last choice comes up too";
    for (int i = 0; i < 2000; ++i) {
        const float f = random.Range(10.0f, 20.0f);
        ASSERT_GE(f, 10.0f);
        ASSERT_LE(f, 20.0f);
    }
    // For floats an interval of a single point is allowed and gives that point, while the int
    // version throws when both bounds are equal.
    EXPECT_EQ(random.Range(5.0f, 5.0f), 5.0f);
    EXPECT_THROW(random.Range(3, 3), std::invalid_argument);
    EXPECT_THROW(random.Index(0), std::invalid_argument);
    EXPECT_THROW(random.Range(2.0f, 1.0f), std::invalid_argument);
}

TEST(RandomTest, TheEngineOwnsTheGamesSource) {
    Engine engine(std::make_shared<FakeClock>());
    engine.random().Seed(9);
    Random same(9);
    EXPECT_EQ(Draws(engine.random(), 20), Draws(same, 20));
}

}  // namespace
