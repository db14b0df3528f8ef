/*
 * Feeds short scripts to ScriptRunner through a target that adds up frames and stores pointer
 * positions, so nothing of the game has to run. ErrorOf turns a raised ScriptError into its text
 * and can hand back the frame count of the same run. The cases sit at the edges: the longest wait,
 * command words that are unprintable or huge, and drags across nearly the whole float range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"

namespace {

struct CountingTarget : ScriptTarget {
    void RunFrames(int count) override { frames += count; }
    void PointerDown(Vector2 p) override { points.push_back(p); }
    void PointerMove(Vector2 p) override { points.push_back(p); }
    void PointerUp(Vector2 p) override { points.push_back(p); }
    void BackKey() override {}
    void DumpState(const std::filesystem::path&) override {}
    void Screenshot(const std::filesystem::path&) override {}
    long frames = 0;
    std::vector<Vector2> points;
};

// The message of the ScriptError that `script` raises, or "" when it runs.
std::string ErrorOf(const std::string& script, long* frames = nullptr) {
    CountingTarget target;
    ScriptRunner runner(target);
    std::string message;
    try {
        runner.Run(script);
    } catch (const ScriptError& e) {
        message = e.what();
    }
    if (frames != nullptr) {
        *frames = target.frames;
    }
    return message;
}

}  // namespace

TEST(ScriptRunnerTest, WaitsBeyondAnHourAreRefusedBeforeAnyFrameRuns) {
    // Starts at -1 so that a count ErrorOf failed to write could not pass for a real one.
    long frames = -1;
    EXPECT_EQ(ErrorOf("wait 3600", &frames), "");
    EXPECT_EQ(frames, 3600L * ScriptRunner::FramesPerSecond);
    // 3600 itself is accepted above, so the limit is inclusive and half a second more is refused.
    for (const char* huge : {"wait 1e9", "wait 3600.5", "wait 3.4e38"}) {
        const std::string message = ErrorOf(huge, &frames);
        EXPECT_NE(message.find("at most 3600 seconds"), std::string::npos) << message;
        EXPECT_EQ(frames, 0) << huge;
    }
    EXPECT_NE(ErrorOf("wait inf").find("is not a number"), std::string::npos);
}

TEST(ScriptRunnerTest, BadWordsAreEchoedEscapedAndCut) {
    using namespace std::string_literals;
    // The reason after a NUL in the command word is still there.
    EXPECT_EQ(ErrorOf("fl\0y away"s), "script line 1 (fl\\x00y): unknown command");
    const std::string word(1 << 20, '9');
    const std::string tap = ErrorOf("tap " + word + "x 1");
    // The word is 2^20 nines and an x, 1048577 bytes; the message gives that full length but
    // repeats little of the word.
    EXPECT_LT(tap.size(), 200u) << tap.substr(0, 200);
    EXPECT_NE(tap.find("(1048577 bytes)"), std::string::npos) << tap.substr(0, 200);
}

TEST(ScriptRunnerTest, DragsBetweenFarPointsStayFinite) {
    CountingTarget target;
    ScriptRunner runner(target);
    // The ends lie 6e38 apart, more than a float can hold (about 3.4e38), so subtracting one from
    // the other in floats would give infinity.
    runner.Run("drag -3e38 10 3e38 10");
    // One press, one point for each step and one release.
    ASSERT_EQ(target.points.size(), 2u + ScriptRunner::DragStepsPerSegment);
    for (const Vector2& p : target.points) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << "," << p.y;
    }
    EXPECT_FLOAT_EQ(target.points[2].x, 0);  // half way
    EXPECT_FLOAT_EQ(target.points.back().x, 3e38f);
}
