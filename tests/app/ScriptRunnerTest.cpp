#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"

namespace {

// Records what a script asks of the game.
struct RecordingTarget : ScriptTarget {
    void RunFrames(int count) override { frames += count; }
    void PointerDown(Vector2 p) override { points.push_back(p); }
    void PointerMove(Vector2 p) override { points.push_back(p); }
    void PointerUp(Vector2 p) override { points.push_back(p); }
    void BackKey() override {}
    void DumpState(const std::filesystem::path&) override {}
    void Screenshot(const std::filesystem::path&) override {}

    long long frames = 0;
    std::vector<Vector2> points;
};

TEST(ScriptRunnerTest, WaitsLongerThanAnIntOfFramesAreRefused) {
    RecordingTarget target;
    ScriptRunner runner(target);
    runner.Run("wait 2\nwait 0.1");
    EXPECT_EQ(target.frames, 63);
    for (const char* line : {"wait 1e30", "wait 72000000"}) {
        EXPECT_THROW(runner.Run(line), ScriptError) << line;
    }
    EXPECT_EQ(target.frames, 63);
    runner.Run("wait 70000000");  // 2.1e9 frames still fit
    EXPECT_EQ(target.frames, 63 + 2100000000LL);
}

TEST(ScriptRunnerTest, DragsBetweenFarPointsStayFinite) {
    RecordingTarget target;
    ScriptRunner runner(target);
    runner.Run("drag -3e38 10 3e38 10");
    ASSERT_EQ(target.points.size(), 2u + ScriptRunner::DragStepsPerSegment);
    for (const Vector2& p : target.points) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << "," << p.y;
    }
    EXPECT_FLOAT_EQ(target.points[2].x, 0);  // half way
    EXPECT_FLOAT_EQ(target.points.back().x, 3e38f);
}

}  // namespace
