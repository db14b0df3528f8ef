/*
 * Drives tweens frame by frame on a fake wall clock and checks the values they write to positions,
 * scales, rotations and colours. A tween is a component on the object it changes: a static call
 * creates it, or reconfigures the one of the same type that is still running. Its clock starts at
 * its first frame, so most tests run one frame before they step to a chosen point of the pass. A
 * tween without a loop calls its callback at the end and is then removed, while a looping one
 * calls it after each pass and goes on.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/MaterialColour.h"
#include "components/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/FrameLoop.h"

namespace {

struct TweenTest : ::testing::Test {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Engine engine{clock};
    FrameLoop loop{*clock, engine};

    // Moves the wall clock by `ms` and runs one frame.
    void Frame(double ms = 1000.0 / 30) { loop.StepMs(ms); }
    // Frames of 1/30 s until `ms` have passed.
    void RunFor(double ms) {
        // Only whole frames are run, so the time can go past `ms` by up to about one frame.
        for (double t = 0; t < ms; t += 1000.0 / 30) {
            Frame();
        }
    }
    SceneObject& Make(const std::string& name, bool rect = false) {
        return *engine.CreateObject(name, nullptr, rect);
    }
    static std::size_t TweenCount(const SceneObject& obj) {
        return obj.GetComponents<Tween>().size();
    }
};

TEST_F(TweenTest, EasedProgressAtHalfTime) {
    struct Case {
        TweenStyle style;
        float expected;
    };
    // The easing is cubic: at half time EaseIn gives 0.5^3 = 0.125 and EaseOut gives 1 - 0.5^3 =
    // 0.875.
    for (const Case c : {Case{TweenStyle::Linear, 0.5f}, Case{TweenStyle::EaseIn, 0.125f},
                         Case{TweenStyle::EaseOut, 0.875f}}) {
        SceneObject& obj = Make("eased");
        Tween::PositionX(obj.transform(), c.style, 0, 100, 1000, true);
        Frame();  // the clock starts here
        EXPECT_FLOAT_EQ(obj.transform().localPosition().x, 0);
        Frame(500);
        EXPECT_NEAR(obj.transform().localPosition().x, 100 * c.expected, 1e-3)
            << static_cast<int>(c.style);
        Object::Destroy(&obj);
    }
}

TEST_F(TweenTest, ZeroDurationEndsAtTheFirstFrameWithOneCallback) {
    SceneObject& obj = Make("zero");
    int calls = 0;
    SceneObject* calledWith = nullptr;
    Tween* tween = Tween::ScaleY(obj.transform(), TweenStyle::EaseOut, 1, 3, 0);
    tween->SetFinishCallback(
        [&](SceneObject& o, const Tween::Bundle& bundle) {
            ++calls;
            calledWith = &o;
            // The bundle given with the callback is handed back as std::any values, so the cast
            // must name the exact type that was stored, here int.
            EXPECT_EQ(std::any_cast<int>(bundle.at(0)), 7);
        },
        {7});
    Frame();
    // Only y was tweened, x and z keep their scale of 1.
    EXPECT_EQ(obj.transform().localScale(), (Vector3{1, 3, 1}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledWith, &obj);
    // The lookup finds nothing and the component is gone after this one frame, so no second
    // callback can follow.
    EXPECT_EQ(Tween::GetTween(&obj, TweenType::ScaleY), nullptr);
    EXPECT_EQ(TweenCount(obj), 0u);  // removed at the end of that frame
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ReconfiguringARunningTweenKeepsItsClockCallbackAndRectFlag) {
    SceneObject& obj = Make("reuse", true);
    int calls = 0;
    Tween* first = Tween::PositionX(obj.transform(), TweenStyle::Linear, 0, 100, 1000, false);
    // Set only on this first call. The later checks read the anchored position, so they also show
    // that the flag outlives the second PositionX call.
    first->SetUseRectTransform(true);
    first->SetFinishCallback([&](SceneObject&, const Tween::Bundle&) { ++calls; });
    Frame();
    Frame(600);
    EXPECT_NEAR(obj.rectTransform()->anchoredPosition().x, 60, 1e-3);

    Tween* second = Tween::PositionX(obj.transform(), TweenStyle::Linear, 0, 200, 1000, false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(TweenCount(obj), 1u);
    // The start time was kept: 600 + 200 ms of 1000 is 0.8, and 0.8 of the new range 0 to 200 is
    // 160. A restarted clock would give 40.
    Frame(200);  // 800 ms into the same pass
    EXPECT_NEAR(obj.rectTransform()->anchoredPosition().x, 160, 1e-3);
    Frame(200);  // the old end time
    EXPECT_FLOAT_EQ(obj.rectTransform()->anchoredPosition().x, 200);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween::GetTween(&obj, TweenType::PositionX), nullptr);
}

TEST_F(TweenTest, CallbackStartingTheSameTypeGetsAFreshTweenThatRuns) {
    SceneObject& obj = Make("chain");
    Tween* second = nullptr;
    Tween* first = Tween::PositionY(obj.transform(), TweenStyle::Linear, 0, 10, 100, true);
    first->SetFinishCallback([&](SceneObject& o, const Tween::Bundle&) {
        // This runs while the first tween is finishing. If the call reused that one, the new
        // movement would be removed together with it.
        second = Tween::PositionY(o.transform(), TweenStyle::Linear, 10, 50, 100, true);
    });
    Frame();
    Frame(100);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The new tween has not written anything yet, so the end value of the first still stands.
    EXPECT_FLOAT_EQ(obj.transform().localPosition().y, 10);
    Frame();  // the new tween's clock starts in the frame after it was made
    Frame(50);
    // Half of the way from 10 to 50.
    EXPECT_NEAR(obj.transform().localPosition().y, 30, 1e-3);
    Frame(50);
    EXPECT_FLOAT_EQ(obj.transform().localPosition().y, 50);
    EXPECT_EQ(TweenCount(obj), 0u);
}

TEST_F(TweenTest, ResetLoopSnapsBackAtEveryEndAndNeverShowsTheEnd) {
    SceneObject& obj = Make("reset");
    int calls = 0;
    Tween::PositionX(obj.transform(), TweenStyle::Linear, 0, 100, 300, true, LoopType::Reset)
        ->SetFinishCallback([&](SceneObject&, const Tween::Bundle&) { ++calls; });
    Frame();
    float highest = 0;
    // 30 frames make 1000 ms, so passes of 300 ms end three times, at about 300, 600 and 900 ms.
    for (int i = 0; i < 30; ++i) {  // about three passes
        Frame();
        highest = std::max(highest, obj.transform().localPosition().x);
    }
    // In the frame that ends a pass the start value is written instead of 100, so the object is
    // never seen at the end position.
    EXPECT_LT(highest, 100);
    EXPECT_EQ(calls, 3);
    EXPECT_NE(Tween::GetTween(&obj, TweenType::PositionX), nullptr);
}

TEST_F(TweenTest, ReverseLoopAlternatesDirection) {
    SceneObject& obj = Make("reverse");
    std::vector<float> atEnds;
    Tween::ScaleX(obj.transform(), TweenStyle::Linear, 1, 2, 100, LoopType::Reverse)
        ->SetFinishCallback([&](SceneObject& o, const Tween::Bundle&) {
            // The value is read inside the callback, which shows that the end value is written
            // before the callback runs.
            atEnds.push_back(o.transform().localScale().x);
        });
    Frame();
    Frame(50);
    EXPECT_NEAR(obj.transform().localScale().x, 1.5f, 1e-4);
    Frame(50);  // first end: the end value, then the ends swap
    Frame(25);
    // 25 ms into the second pass, a quarter of the way from 2 back to 1.
    EXPECT_NEAR(obj.transform().localScale().x, 1.75f, 1e-4);  // going back down
    Frame(75);
    Frame(100);
    // The ends come at 100, 200 and 300 ms, with the scale at 2, then 1, then 2 again.
    EXPECT_EQ(atEnds, (std::vector<float>{2, 1, 2}));
}

TEST_F(TweenTest, PositionTargetsLocalRectOrWorld) {
    // The parent is offset so that local, world and anchored positions all differ.
    SceneObject& parent = Make("parent", true);
    parent.transform().SetLocalPosition({1000, 1000, 1000});
    SceneObject& obj = *engine.CreateObject("child", &parent.transform(), true);
    RectTransform& rect = *obj.rectTransform();

    // A duration of 0 puts each tween at its end value in a single frame. The last argument
    // chooses local position when true.
    Tween::PositionX(rect, TweenStyle::Linear, 0, 5, 0, true)->SetUseRectTransform(true);
    Tween::PositionZ(rect, TweenStyle::Linear, 0, 7, 0, false)->SetUseRectTransform(true);
    Frame();
    EXPECT_FLOAT_EQ(rect.localPosition().x, 5);  // local wins over the rect flag
    EXPECT_FLOAT_EQ(rect.position().z, 7);       // z never uses the anchored position

    Tween::PositionY(rect, TweenStyle::Linear, 0, 9, 0, false)->SetUseRectTransform(true);
    // The earlier x tween has ended, so this is a new one without the rect flag, and it writes the
    // world position.
    Tween::PositionX(rect, TweenStyle::Linear, 0, 11, 0, false);
    Frame();
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 9);
    EXPECT_FLOAT_EQ(rect.position().x, 11);
    EXPECT_FLOAT_EQ(rect.position().z, 7);  // the other axes were kept

    SceneObject& plain = Make("plain");
    Tween* t = Tween::PositionX(plain.transform(), TweenStyle::Linear, 0, 1, 10, false);
    // A plain object has no RectTransform, so switching the flag on is refused with an exception.
    EXPECT_THROW(t->SetUseRectTransform(true), std::invalid_argument);
}

TEST_F(TweenTest, EndPassedWhileSuspendedJumpsToTheEnd) {
    SceneObject& obj = Make("suspended");
    Tween::PositionX(obj.transform(), TweenStyle::EaseIn, 0, 100, 1000, true);
    Frame();
    clock->SetNowMs(clock->NowMs() + 60'000);  // wall clock only, as after a suspend
    Frame(1);
    // 60 s are about 60 passes' worth of time. Without a limit on progress, EaseIn would cube that
    // and throw the object far beyond 100.
    EXPECT_FLOAT_EQ(obj.transform().localPosition().x, 100);
}

TEST_F(TweenTest, RotationOfNinetyDegreesEndsExactlyTurned) {
    SceneObject& obj = Make("spin");
    obj.transform().SetPosition({2, 1, 0});
    Tween::RotateAround(obj.transform(), TweenStyle::EaseOut, Vector3{1, 1, 0}, {0, 0, 1}, 90, 500);
    Frame();
    RunFor(600);
    // Seen from the centre (1, 1) the object starts at (1, 0). A quarter turn about z takes that
    // to (0, 1), which is (1, 2) in the world. The turn is applied over many frames, and the steps
    // have to add up to 90 degrees with no overshoot, although the run lasts longer than the
    // tween.
    const Vector3 p = obj.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(obj.transform().localEulerZ(), 90, 1e-3);
    EXPECT_EQ(TweenCount(obj), 0u);
}

TEST_F(TweenTest, LoopingRotationsComeBackToTheStart) {
    struct Case {
        LoopType loop;
        int passes;  // after which the object stands where it began
    };
    // Reset returns to the start at the end of each pass, Reverse needs a second pass to turn
    // back.
    for (const Case c : {Case{LoopType::Reset, 1}, Case{LoopType::Reverse, 2}}) {
        SceneObject& obj = Make("loop");
        obj.transform().SetPosition({1, 0, 0});
        int calls = 0;
        Tween::RotateAround(obj.transform(), TweenStyle::Linear, Vector3{0, 0, 0}, {0, 0, 1}, 90,
                            100, c.loop)
            ->SetFinishCallback([&](SceneObject&, const Tween::Bundle&) { ++calls; });
        Frame();
        // Frames of 30 ms: a pass ends between frames, part of the turn not yet applied.
        while (calls < c.passes) {
            // The frames fall at 90 and 120 ms around the end at 100 ms, so only 81 of the 90
            // degrees are applied before the frame that ends the pass. An error in what that frame
            // adds or takes back would leave the object away from its start.
            Frame(30);
        }
        EXPECT_NEAR(obj.transform().position().x, 1, 1e-4) << static_cast<int>(c.loop);
        EXPECT_NEAR(obj.transform().position().y, 0, 1e-4) << static_cast<int>(c.loop);
        Object::Destroy(&obj);
        Frame();
    }
}

TEST_F(TweenTest, RotationCentreFollowsATransformAndARotationPointTween) {
    SceneObject& pivot = Make("pivot");
    SceneObject& obj = Make("orbit");
    obj.transform().SetPosition({1, 0, 0});
    Tween::RotateAround(obj.transform(), TweenStyle::Linear, pivot.transform(), {0, 0, 1}, 180,
                        100);
    pivot.transform().SetPosition({2, 0, 0});  // read at every frame, not at creation
    Frame();
    Frame(100);
    // Around the moved pivot at x = 2 the object goes from 1 to 3. With the pivot's position at
    // creation, 0, it would have ended at -1.
    EXPECT_NEAR(obj.transform().position().x, 3, 1e-4);

    Tween* moved = Tween::RotateAround(obj.transform(), TweenStyle::Linear, Vector3{0, 0, 0},
                                       {0, 0, 1}, 90, 100);
    ASSERT_NE(moved, nullptr);
    // The second tween moves the centre of the first, not the object itself. Halfway through, the
    // centre has gone from x = 0 to 2.
    Tween* centre = moved->TweenRotationPoint(TweenStyle::Linear, {0, 0, 0}, {4, 0, 0}, 100);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->tweenType, TweenType::RotationPoint);
    Frame();
    Frame(50);
    EXPECT_NEAR(moved->Point().x, 2, 1e-4);
}

TEST_F(TweenTest, RotationPointMisuseAndOrphans) {
    SceneObject& obj = Make("orphan");
    Log::Capture log;
    Tween* position = Tween::PositionX(obj.transform(), TweenStyle::Linear, 0, 1, 100, true);
    // The call fails softly: it returns null and logs one warning.
    EXPECT_EQ(position->TweenRotationPoint(TweenStyle::Linear, {}, {1, 1, 1}, 100), nullptr);
    EXPECT_EQ(log.Count(Log::Level::Warning,
                        "Cannot set a TweenType.RotationPoint on a Tween that is not a "
                        "TweenType.Rotation."),
              1);

    // Without a live Rotation tween it removes itself at its first frame, with no callback,
    // both during a pass and when its pass ends at once.
    for (float duration : {100.0f, 0.0f}) {
        Tween* rotation = Tween::RotateAround(obj.transform(), TweenStyle::Linear, Vector3{0, 0, 0},
                                              {0, 0, 1}, 10, 100);
        Tween* centre = rotation->TweenRotationPoint(TweenStyle::Linear, {}, {1, 1, 1}, duration);
        int calls = 0;
        centre->SetFinishCallback([&](SceneObject&, const Tween::Bundle&) { ++calls; });
        // The rotation is taken away before any frame has run, so the centre tween finds no
        // partner at its very first frame.
        Tween::RemoveTween(&obj, TweenType::Rotation);
        Frame();
        EXPECT_EQ(calls, 0) << duration;
        EXPECT_EQ(Tween::GetTween(&obj, TweenType::RotationPoint), nullptr) << duration;
    }
}

TEST_F(TweenTest, LookupAndRemoval) {
    // A null object is allowed and simply has no tween.
    EXPECT_EQ(Tween::GetTween(nullptr, TweenType::PositionX), nullptr);
    SceneObject& obj = Make("lookup");
    // Two tweens of one type: the first attached decides, even once it is being removed.
    Tween& first = obj.AddComponent<Tween>();
    Tween& second = obj.AddComponent<Tween>();
    first.tweenType = TweenType::ScaleZ;
    second.tweenType = TweenType::ScaleZ;
    EXPECT_EQ(Tween::GetTween(&obj, TweenType::ScaleZ), &first);
    first.DestroyTween();
    EXPECT_TRUE(first.isDestroyed);
    // `second` is still alive and of the same type, but the lookup does not go on to it.
    EXPECT_EQ(Tween::GetTween(&obj, TweenType::ScaleZ), nullptr);
    Object::Destroy(&second);
    Frame();

    // RemoveTween writes nothing and calls nothing; the object stays where it was.
    int calls = 0;
    Tween::PositionX(obj.transform(), TweenStyle::Linear, 0, 100, 100, true)
        ->SetFinishCallback([&](SceneObject&, const Tween::Bundle&) { ++calls; });
    Frame();
    Frame(50);
    Tween::RemoveTween(&obj, TweenType::PositionX);
    // These two frames go well past the 100 ms of the pass. A tween that was still running would
    // have moved the object to 100 and called back.
    Frame(100);
    Frame(100);
    EXPECT_NEAR(obj.transform().localPosition().x, 50, 1e-3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenCount(obj), 0u);
}

TEST_F(TweenTest, ColoursOfImageTextAndMaterial) {
    SceneObject& obj = Make("colours", true);
    auto& image = obj.AddComponent<ui::Image>();
    SceneObject& label = Make("label", true);
    auto& text = label.AddComponent<ui::Text>();
    SceneObject& world = Make("world");
    auto& material = world.AddComponent<MaterialColour>();

    const Color from{0, 0, 0, 0};
    // Red, green and blue have different targets, so a mix-up between those channels would show in
    // the halfway values.
    const Color to{1, 0.5f, 0.25f, 1};
    Tween::Colour(image, TweenStyle::Linear, from, to, 100);
    Tween::Colour(text, TweenStyle::Linear, from, to, 100, LoopType::Reverse);
    Tween::Colour(material, TweenStyle::Linear, from, to, 100);
    Frame();
    Frame(50);
    for (const Color c : {image.color(), text.color(), material.color}) {
        EXPECT_NEAR(c.r, 0.5f, 1e-4);
        EXPECT_NEAR(c.g, 0.25f, 1e-4);
        EXPECT_NEAR(c.b, 0.125f, 1e-4);
        EXPECT_NEAR(c.a, 0.5f, 1e-4);
    }
    Frame(50);
    // Image and material have finished and keep the end colour, while the text loops and starts on
    // its way back.
    EXPECT_EQ(image.color(), to);
    EXPECT_EQ(material.color, to);
    Frame(25);
    // A quarter of the way from 1 back to 0.
    EXPECT_NEAR(text.color().a, 0.75f, 1e-4);  // reversed: fading back
}

TEST_F(TweenTest, LoopingCallbackMayReplaceItself) {
    SceneObject& obj = Make("replace");
    std::vector<std::string> calls;
    Tween* tween =
        Tween::PositionX(obj.transform(), TweenStyle::Linear, 0, 1, 50, true, LoopType::Reset);
    tween->SetFinishCallback([&, tween, name = std::string(64, 'a')](SceneObject&,
                                                                     const Tween::Bundle&) {
        // Replacing the running callback must not free it while it runs.
        tween->SetFinishCallback([&](SceneObject&, const Tween::Bundle&) { calls.push_back("b"); });
        // `name` belongs to the callback that has just been replaced. Its 64 characters are too
        // many for the usual in-place string storage, so reading it here would touch freed memory
        // if the callback had been released early.
        calls.push_back(name.substr(0, 1));
    });
    Frame();
    Frame(50);
    Frame(50);
    Frame(50);
    // The replacement takes over from the second pass on, it is not run in the pass that set it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(TweenTest, WhatACallbackSetsOnItsOwnTweenStands) {
    struct Case {
        const char* name;
        // What the callback does to its tween at its first call.
        std::function<void(Tween&, std::vector<std::string>&)> change;
        // The calls expected over three passes: "a" from the original callback, "b" from one set
        // by `change`.
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Tween&, std::vector<std::string>&) {}, {"a", "a", "a"}},
        {"clears itself",
         [](Tween& t, std::vector<std::string>&) { t.SetFinishCallback(nullptr); },
         {"a"}},
        {"clears itself, then sets another",
         [](Tween& t, std::vector<std::string>& calls) {
             // Clearing first must not win over the callback set right after it, although both
             // happen while the old one is still running.
             t.SetFinishCallback(nullptr);
             t.SetFinishCallback(
                 [&calls](SceneObject&, const Tween::Bundle&) { calls.push_back("b"); });
         },
         {"a", "b", "b"}},
        {"sets another, then clears it",
         [](Tween& t, std::vector<std::string>& calls) {
             t.SetFinishCallback(
                 [&calls](SceneObject&, const Tween::Bundle&) { calls.push_back("b"); });
             // A null callback clears even when a bundle comes with it, so the one set just before
             // is never run.
             t.SetFinishCallback(nullptr, {std::string("gone")});
         },
         {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& obj = Make(c.name);
        std::vector<std::string> calls;
        Tween* tween =
            Tween::PositionX(obj.transform(), TweenStyle::Linear, 0, 1, 50, true, LoopType::Reset);
        // Lives outside the callback, which captures it by reference, so that the change is made
        // once and later passes only record their call.
        bool first = true;
        tween->SetFinishCallback([&, tween](SceneObject&, const Tween::Bundle&) {
            calls.push_back("a");
            if (first) {
                first = false;
                c.change(*tween, calls);
            }
        });
        Frame();
        // Each of these three frames completes one pass of 50 ms, so a callback that stays in
        // place is called three times.
        Frame(50);
        Frame(50);
        Frame(50);
        EXPECT_EQ(calls, c.calls);
        Object::Destroy(&obj);
    }
}

}  // namespace
