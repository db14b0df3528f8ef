#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/SandboxReferral.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Clock.h"
#include "support/FrameLoop.h"
#include "support/TempFolder.h"

namespace {

// Members are built in the order written, and each needs those above it: the engine takes the
// clock, the loop takes both, and the component hangs on the object. `dir` comes first so that its
// folder is removed last.
struct SandboxScene {
    TempFolder dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Engine engine{clock};
    FrameLoop loop{*clock, engine};
    Ref<SceneObject> object = engine.CreateObject("Services");
    SandboxReferral& referral = object->AddComponent<SandboxReferral>();

    SandboxScene() { referral.events = std::make_shared<EventLog>(dir.path() / "events.jsonl"); }
};

}  // namespace

TEST(SandboxTest, AnswersComeOnALaterFrameAndWaitWhileTheSandboxIsOff) {
    SandboxScene s;
    s.referral.settings.credits = 4;
    s.loop.Frames(1);
    int sessions = 0;
    s.referral.InitSession([&](const auto&, const auto&, const std::string& error) {
        EXPECT_EQ(error, "");
        ++sessions;
    });
    EXPECT_EQ(sessions, 0) << "never inside the call";
    s.object->SetActive(false);
    s.loop.Frames(3);
    EXPECT_EQ(sessions, 0);
    s.object->SetActive(true);
    s.loop.Frames(1);
    EXPECT_EQ(sessions, 1);

    bool loaded = false;
    s.referral.LoadRewards([&](bool, const std::string&) { loaded = true; });
    s.loop.Frames(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(s.referral.GetCredits(), 4);
    std::string answer = "none";
    s.referral.RedeemRewards(6, [&](const std::string& error) { answer = error; });
    // Asking for 6 with 4 in hand leaves 0 and not -2. The credits change inside the call, while
    // the answer waits for the next frame.
    EXPECT_EQ(s.referral.GetCredits(), 0);
    s.loop.Frames(1);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(EventLog::ReadLines(s.dir.path() / "events.jsonl").size(), 6u);
}

TEST(SandboxTest, ASectionMemberComesFromTheLastLayerThatSetsItAndWrongTypesAreRefused) {
    TempFolder dir;
    std::ofstream(dir.path() / "services.json")
        << R"({"referral": {"credits": 7, "link": 5}, "offerwall": {"connects": "yes"}})";
    const ConfigFile config = ConfigFile::Load("config/services", dir.path() / "services.json");
    const ServiceSettings referral(config, "referral");
    EXPECT_EQ(referral.Int("credits", 0, 0, 100), 7);
    // The shipped file's link stays: the override's is not a string.
    EXPECT_EQ(referral.String("link"), "https://tilecross.example/invite");
    EXPECT_EQ(referral.String("sessionError", "x"), "");
    // The override's "yes" is a string and not a bool; had the search ended there, the fallback
    // false would come back.
    EXPECT_TRUE(ServiceSettings(config, "offerwall").Bool("connects", false));
    // The override's 7 lies below the minimum of 10, so the fallback 3 is returned; the fallback
    // itself is not held to the range.
    EXPECT_EQ(referral.Int("credits", 3, 10, 100), 3);
}
