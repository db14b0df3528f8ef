/*
 * Tests delayed callbacks tied to a component, and a label that counts time up or down in whole
 * seconds. Both run on game time, which moves only when the scene runs a frame, so each check is
 * placed a little before or after the moment it is about. The label tests set the public fields
 * first, then start the count by Run() or by letting the first frame do it, and count completions
 * through a callback set in the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/Timer.h"
#include "components/TimerText.h"
#include "platform/ui/Text.h"
#include "support/ComponentScene.h"

namespace {

// A component with no behaviour of its own, there only to own the scheduled calls.
struct Host : Component {};

struct TimerTest : ::testing::Test, ComponentScene {};

TEST_F(TimerTest, ScheduleRunsOnceAfterItsDelayOfGameTime) {
    Host& host = engine.CreateObject("host")->AddComponent<Host>();
    int now = 0;
    int later = 0;
    Timer::Schedule(host, 0, [&] { ++now; });
    Timer::Schedule(host, 0.5f, [&] { ++later; });
    EXPECT_EQ(Timer::behaviour(), &host);
    EXPECT_EQ(now, 0);  // never at once
    Frame();
    EXPECT_EQ(now, 1);
    // One frame and 0.4 s make about 0.43 s, still short of 0.5. The next 0.2 s go past it.
    RunSeconds(0.4);
    EXPECT_EQ(later, 0);
    RunSeconds(0.2);
    EXPECT_EQ(later, 1);
    RunSeconds(1);
    EXPECT_EQ(now + later, 2);
}

TEST_F(TimerTest, ScheduleDiesWithItsBehaviour) {
    Ref<SceneObject> disabled = engine.CreateObject("disabled");
    Ref<SceneObject> destroyed = engine.CreateObject("destroyed");
    int runs = 0;
    Timer::Schedule(disabled->AddComponent<Host>(), 0.1f, [&] { ++runs; });
    Timer::Schedule(destroyed->AddComponent<Host>(), 0.1f, [&] { ++runs; });
    // Both owners are stopped before the first frame. Activating one again later must not revive
    // its pending call.
    disabled->SetActive(false);
    Object::Destroy(destroyed.get());
    RunSeconds(1);
    disabled->SetActive(true);
    RunSeconds(1);
    EXPECT_EQ(runs, 0);
}

struct TimerTextTest : ::testing::Test, ComponentScene {
    ui::Text* label = nullptr;
    TimerText* timer = nullptr;
    int completions = 0;

    TimerTextTest() {
        SceneObject& obj = *engine.CreateObject("clock", nullptr, true);
        label = &obj.AddComponent<ui::Text>();
        timer = &obj.AddComponent<TimerText>();
        timer->onCountDownComplete = [this] { ++completions; };
    }
    // The label's text after each frame, listed when it changes.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> shown;
        const double until = engine.time().time + seconds;
        while (engine.time().time < until) {
            Frame();
            // The text after the first frame is always listed, even if it was already showing
            // before the call.
            if (shown.empty() || shown.back() != label->text()) {
                shown.push_back(label->text());
            }
        }
        return shown;
    }
};

TEST_F(TimerTextTest, CountdownShowsEachSecondThenCompletesOneSecondAfterZero) {
    timer->countUp = false;
    timer->timeValue = 3;
    timer->runOnStart = true;
    Frame();  // first frame: shows the value and starts
    EXPECT_EQ(label->text(), "00:03");
    EXPECT_TRUE(timer->isRunning);
    // The texts change at about 1, 2 and 3 s, so 3.2 s reach "00:00" but not the completion, which
    // comes at about 4 s.
    EXPECT_EQ(Watch(3.2), (std::vector<std::string>{"00:03", "00:02", "00:01", "00:00"}));
    EXPECT_EQ(completions, 0);
    RunSeconds(0.9);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->isRunning);
    RunSeconds(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(label->text(), "00:00");
}

TEST_F(TimerTextTest, RunWithNoTimeCompletesAtOnceInEitherDirection) {
    for (bool up : {true, false}) {
        timer->countUp = up;
        // A negative time is stored as 0.
        timer->SetTime(-5);
        EXPECT_EQ(timer->timeValue, 0);
        completions = 0;
        // The callback comes from inside Run(), with no frame in between.
        timer->Run();
        EXPECT_EQ(completions, 1) << up;
        EXPECT_FALSE(timer->isRunning);
    }
}

TEST_F(TimerTextTest, Formats) {
    struct Case {
        bool hour, minute, second;
        int value;
        const char* text;
    };
    // 3725 s are 1 h 2 min 5 s, and 90061 s are one day and 1 h 1 min 1 s. Hour and second without
    // minute, or no flag at all, give minutes and seconds.
    for (const Case c :
         {Case{true, true, false, 3725, "01:02"}, Case{false, true, true, 3725, "02:05"},
          Case{true, true, true, 3725, "01:02:05"},
          Case{true, true, true, 90061, "01:01:01"},  // a whole day dropped
          Case{true, false, true, 3725, "02:05"}, Case{false, false, false, 59, "00:59"}}) {
        timer->showHour = c.hour;
        timer->showMinute = c.minute;
        timer->showSecond = c.second;
        timer->SetTime(c.value);
        EXPECT_EQ(label->text(), c.text) << c.value;
    }
}

TEST_F(TimerTextTest, CountsUpStopsWhenDisabledAndDoesNotRestart) {
    timer->SetTime(10);
    timer->Run();
    // The 0.05 s put the check clearly past the second tick, so 10 has become 12.
    RunSeconds(2.05);
    EXPECT_EQ(timer->timeValue, 12);
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->isRunning);
    timer->SetEnabled(true);
    RunSeconds(3);
    EXPECT_EQ(timer->timeValue, 12);
}

TEST_F(TimerTextTest, StopAndRunAtOnceCountsOnce) {
    timer->SetTime(10);
    timer->Run();
    RunSeconds(0.5);
    // Stopping halfway through a second must end the old count for good. If it went on beside the
    // new one, the value would pass 13.
    timer->Stop();
    timer->Run();
    RunSeconds(3.05);
    EXPECT_EQ(timer->timeValue, 13);
}

TEST_F(TimerTextTest, CountdownPushedBelowZeroStillCompletes) {
    timer->countUp = false;
    timer->SetTime(2);
    timer->Run();
    // 2 - 5 jumps over zero, so a countdown that waited for exactly 0 would never end.
    timer->AddTime(-5);
    RunSeconds(1.5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->isRunning);
}

}  // namespace
