/*
 * Checks canvas scaling, grid layout, image, text, animator and skeleton directly on the
 * components. Each test gets a fresh engine and a canvas fitted to 1080 x 1920, and hangs its
 * objects under that canvas with MakeRect. Layout and text checks set properties and read the
 * resulting sizes back. Animation checks move time by hand with Step, then read the state or draw
 * the canvas into a draw list and compare pictures. The raster cache is not part of the fixture,
 * so its test measures growth from a starting count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "WidgetScene.h"
#include "platform/core/RectTransform.h"
#include "platform/render/DrawList.h"
#include "platform/render/SvgCache.h"
#include "platform/system/Clock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"

namespace {

struct WidgetTest : ::testing::Test {
    Engine engine{std::make_shared<FakeClock>()};
    // Members are initialised in the order they are declared, and this initialiser calls into
    // engine, so engine must stay above it. At 1080 x 1920 one design pixel is one screen pixel,
    // which lets the tests below give sizes without scaling them.
    SceneObject& canvas = [this]() -> SceneObject& {
        SceneObject& c = *engine.CreateObject("Canvas", nullptr, true).get();
        c.AddComponent<ui::Canvas>().FitToScreen(1080, 1920);
        return c;
    }();
};

}  // namespace

TEST_F(WidgetTest, CanvasScaleFitsTheDesignResolution) {
    struct Case {
        int w, h;
        float scale;
    };
    // The scale is the smaller of width / 1080 and height / 1920, so the whole design fits. For
    // 1080 x 2340 the ratios are 1 and about 1.22, giving 1; for 1200 x 1920 they are about 1.11
    // and 1, giving 1 again.
    for (const Case c : {Case{540, 960, 0.5f}, Case{1080, 2340, 1.0f}, Case{1200, 1920, 1.0f},
                         Case{1440, 2560, 4.0f / 3.0f}}) {
        EXPECT_FLOAT_EQ(ui::Canvas::ScaleFactorFor(c.w, c.h), c.scale) << c.w << "x" << c.h;
    }
    auto& cv = *canvas.GetComponent<ui::Canvas>();
    // The canvas measures the screen size divided by the scale. A taller screen at scale 1
    // therefore gets a taller canvas, 2340 instead of 1920, while 540 x 960 at 0.5 comes back to
    // 1080 x 1920.
    cv.FitToScreen(1080, 2340);
    EXPECT_EQ(canvas.rectTransform()->rect().size(), (Vector2{1080, 2340}));
    cv.FitToScreen(540, 960);
    EXPECT_FLOAT_EQ(cv.scaleFactor(), 0.5f);
    EXPECT_EQ(canvas.rectTransform()->rect().size(), (Vector2{1080, 1920}));
    // World space is screen pixels: the canvas's upper-right corner is the screen's.
    EXPECT_EQ(canvas.rectTransform()->GetWorldCorners()[2], (Vector3{540, 960, 0}));
}

TEST_F(WidgetTest, GridPlacesActiveChildrenRowByRow) {
    SceneObject& grid = MakeRect(engine, "Grid", canvas, 0, 0, 400, 400);
    auto& layout = grid.AddComponent<ui::GridLayoutGroup>();
    layout.SetCellSize({80, 80});
    layout.SetSpacing({10, 10});
    layout.SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    layout.SetConstraintCount(4);
    layout.SetChildAlignment(ui::TextAnchor::MiddleCenter);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(engine.CreateObject("c", &grid.transform(), true).get()->rectTransform());
    }
    engine.CreateObject("hidden", &grid.transform(), true, false);
    layout.SetLayout();
    // 4 columns of 80 with 10 between: 350 wide, centred in 400 (25 spare on the left); two
    // rows: 170 tall, 115 spare above. Positions from the grid's upper-left corner, y up.
    auto center = [&](int i) {
        // Takes the cell's world position back into the grid's own space, so the comparison does
        // not depend on where the grid lies on the canvas.
        return grid.rectTransform()->InverseTransformPoint(cells[i]->position()).xy();
    };
    auto expected = [](int col, int row) {
        // A column or row advances by 90, the cell of 80 plus the gap of 10, and 40 is half a
        // cell. Cell 6 is column 2 of row 1: x = 25 + 180 + 40 = 245, y = -(115 + 90 + 40) = -245.
        return Vector2{25.0f + col * 90 + 40, -(115.0f + row * 90 + 40)};
    };
    EXPECT_EQ(cells[0]->sizeDelta(), (Vector2{80, 80}));
    EXPECT_EQ(center(0), expected(0, 0));
    EXPECT_EQ(center(3), expected(3, 0));
    EXPECT_EQ(center(4), expected(0, 1));
    EXPECT_EQ(center(6), expected(2, 1));
    // A count of 0 is raised to 1, so the grid keeps at least one column.
    layout.SetConstraintCount(0);
    EXPECT_EQ(layout.constraintCount(), 1);
}

TEST_F(WidgetTest, ImageFillAmountIsClamped) {
    auto& img = MakeRect(engine, "Ring", canvas, 0, 0, 100, 100).AddComponent<ui::Image>();
    // Only the first pair names its type; the braced ones after it are converted to the type
    // deduced from it, so the first must keep std::pair.
    for (const auto& [in, out] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}}) {
        img.SetFillAmount(in);
        EXPECT_EQ(img.fillAmount(), out);
    }
}

TEST_F(WidgetTest, TextPreferredWidthGrowsWithTextAndSize) {
    auto& t = MakeRect(engine, "Label", canvas, 0, 0, 100, 100).AddComponent<ui::Text>();
    t.SetFontSize(40);
    t.SetText("");
    EXPECT_EQ(t.preferredWidth(), 0);
    t.SetText("Kedi");
    const float short_ = t.preferredWidth();
    t.SetText("Kediler ağaçta");
    const float long_ = t.preferredWidth();
    EXPECT_GT(short_, 0);
    EXPECT_GT(long_, short_);
    t.SetFontSize(80);
    // Twice the font size should give about twice the width; the tolerance is a tenth of the width
    // at size 40.
    EXPECT_NEAR(t.preferredWidth(), 2 * long_, long_ * 0.1f);
    // The widest line counts.
    t.SetText("Kediler ağaçta\nKedi");
    EXPECT_NEAR(t.preferredWidth(), 2 * long_, long_ * 0.1f);
}

TEST_F(WidgetTest, TextBestFitShrinksOneLineTextToItsWidth) {
    auto& t = MakeRect(engine, "Label", canvas, 0, 0, 300, 100).AddComponent<ui::Text>();
    // The widest line of `text` at `size`.
    auto widthAt = [&](const std::string& text, int size) {
        auto& probe = MakeRect(engine, "Probe", canvas, 0, 0, 100, 100).AddComponent<ui::Text>();
        probe.SetText(text);
        probe.SetFontSize(size);
        return probe.preferredWidth();
    };
    struct Case {
        std::string name, text;
        bool bestFit, wrap;
        int minSize;
        int expected;  // 0: smaller than 80, and the largest size that fits
    };
    // The label is 300 wide and starts at size 80. A size of 80 in the last column means the text
    // is left alone: it already fits, best fit is off, or it wraps. The row with a minimum of 40
    // stops there instead of shrinking on.
    const std::vector<Case> cases = {
        {"fits as it is", "KAŞ", true, false, 10, 80},
        {"too wide without best fit", "ŞEKERLEMECİLER", false, false, 10, 80},
        {"too wide: shrinks to fit", "ŞEKERLEMECİLER", true, false, 10, 0},
        {"widest line counts", "KAŞ\nŞEKERLEMECİLER", true, false, 10, 0},
        {"never below the minimum", "ŞEKERLEMECİLERİMİZDENMİSİNİZ", true, false, 40, 40},
        {"wrapping text keeps its size", "ŞEKERLEMECİLER", true, true, 10, 80},
    };
    // One label serves all the cases, so each pass sets text, size, best fit and wrap again; a
    // setting left out here would carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetText(c.text);
        t.SetFontSize(80);
        t.SetBestFit(c.bestFit, c.minSize);
        t.SetWrap(c.wrap);
        const int fitted = t.fittedFontSize();
        if (c.expected != 0) {
            EXPECT_EQ(fitted, c.expected);
            continue;
        }
        // The exact size depends on the font, so it is pinned from both sides: the text fits in
        // 300 at the fitted size and no longer fits one size larger.
        EXPECT_LT(fitted, 80);
        EXPECT_LE(widthAt(c.text, fitted), 300);
        EXPECT_GT(widthAt(c.text, fitted + 1), 300);
    }
}

TEST_F(WidgetTest, AnimatorFollowsTriggersBoolsAndClipEnds) {
    SceneObject& egg = MakeRect(engine, "Egg", canvas, 0, 0, 100, 100);
    auto& anim = egg.AddComponent<ui::Animator>();
    int opened = 0;
    int halfway = 0;
    // Idle is added first and is current before any trigger or step. It is also the state that
    // enabling the animator again returns to.
    anim.AddState({"Idle", 1, true, {}, {}});
    anim.AddState(
        {"Wave",
         0.5f,
         false,
         {{"", ui::AnimationClip::Property::RotationZ, {{0, 0}, {0.25f, 20}, {0.5f, 0}}, false}},
         {}});
    // The scale runs from 1 to 2 over one second, with one event in the middle and one exactly at
    // the end, so the steps below can land between them.
    anim.AddState({"Open",
                   1,
                   false,
                   {{"", ui::AnimationClip::Property::Scale, {{0, 1}, {1, 2}}, false}},
                   {{0.5f, [&] { ++halfway; }}, {1.0f, [&] { ++opened; }}}});
    anim.AddState({"Shown", 1, false, {}, {}});
    // Wave and Open are entered by triggers of the same name, Shown by the bool "show". Open is
    // entered from Idle and Shown from Open, though neither transition names the state it leaves.
    // Wave returns to Idle without a SetTrigger or SetBool call.
    anim.AddTransition({"", "Wave", "Wave", "", true});
    anim.AddTransition({"", "Open", "Open", "", true});
    anim.AddTransition({"Wave", "Idle", "", "", true});
    anim.AddTransition({"", "Shown", "", "show", true});
    EXPECT_EQ(anim.currentState(), "Idle");

    anim.SetTrigger("Wave");
    // The step that takes the trigger also plays the new clip for its full length: 0.25 s in, the
    // rotation is on the middle key, 20 degrees.
    anim.Step(0.25f);
    EXPECT_EQ(anim.currentState(), "Wave");
    EXPECT_NEAR(egg.transform().localEulerZ(), 20, 0.01f);
    // 0.25 + 0.3 = 0.55 s, past the end of the 0.5 s clip.
    anim.Step(0.3f);
    EXPECT_EQ(anim.currentState(), "Idle") << "back to idle at the end of the wave";

    anim.SetTrigger("Open");
    // At 0.6 s the event at 0.5 has run and the one at 1.0 has not; the scale is 1 + 0.6 * (2 - 1)
    // = 1.6.
    anim.Step(0.6f);
    EXPECT_EQ(halfway, 1);
    EXPECT_EQ(opened, 0);
    EXPECT_NEAR(egg.transform().localScale().x, 1.6f, 1e-4f);
    // The time would reach 1.2 s, beyond the one-second clip. The value stays on the last key, and
    // the further second below does not run the end event again.
    anim.Step(0.6f);
    EXPECT_EQ(opened, 1) << "the end event runs once";
    EXPECT_EQ(egg.transform().localScale().x, 2.0f) << "a clip played once holds its end";
    anim.Step(1.0f);
    EXPECT_EQ(opened, 1);

    anim.SetBool("show", true);
    anim.Step(0.1f);
    EXPECT_EQ(anim.currentState(), "Shown");
    // Enabling again starts over from the default state.
    anim.SetEnabled(false);
    // The state is read without a Step in between, so the check sees what enabling alone chose,
    // before the bool set above can move the animator on.
    anim.SetEnabled(true);
    EXPECT_EQ(anim.currentState(), "Idle");
    EXPECT_THROW(anim.Play("Nope"), std::invalid_argument);
}

TEST_F(WidgetTest, AnimatorEventMayDestroyItsObject) {
    SceneObject& obj = MakeRect(engine, "Gone", canvas, 0, 0, 10, 10);
    auto& anim = obj.AddComponent<ui::Animator>();
    bool after = false;
    // The first event deactivates the object while its animator is still inside Step, so the walk
    // over the events has to survive OnDisable-like changes made by a callback.
    anim.AddState({"Go", 0.2f, false, {}, {{0.1f, [&] { obj.SetActive(false); }}, {0.2f, [&] {
                                                                                       after = true;
                                                                                   }}}});
    // One step of 0.3 s passes both event times, 0.1 and 0.2, so the second event is still due
    // when the first has switched the object off.
    anim.Step(0.3f);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_TRUE(after) << "events after a deactivation in the same step still run";
}

// The idle mascot: each turn of a loop is heard as ever, then the last pose holds for the
// rest, and a pose rate shows the moves in discrete poses, frames between them drawing the
// same picture.
TEST_F(WidgetTest, SkeletonRestsBetweenTurnsAndHoldsDiscretePoses) {
    auto& sk = MakeRect(engine, "Mascot", canvas, 0, 0, 300, 400).AddComponent<ui::Skeleton>();
    sk.SetSkeletonData(ui::MascotRig::ForCategory(3));
    int turns = 0;
    sk.AddCompleteListener([&](const ui::Skeleton::TrackEntry&) { ++turns; });
    sk.SetLoopRest(2);
    // At ten poses a second a pose holds for 0.1 s: 0.21 s and 0.26 s both lie between 0.2 and 0.3
    // and share one, while 0.31 s lies in the next.
    sk.SetLoopPoseRate(10);
    sk.SetAnimation(0, "Character_3_Idle", true);
    const float turn = sk.current().duration;
    auto& cv = *canvas.GetComponent<ui::Canvas>();
    // Draws the whole canvas into a new list with the same size and background each time, so two
    // lists differ only when the widgets drew something different.
    const auto frame = [&] {
        auto list = std::make_unique<render::DrawList>();
        list->Reset(1080, 1920);
        list->Begin(Color::White());
        cv.Draw(*list);
        return list;
    };
    sk.Step(0.21f);
    const auto a = frame();
    sk.Step(0.05f);  // 0.26 s: the same pose as at 0.21 s
    EXPECT_TRUE(frame()->SameAs(*a));
    sk.Step(0.05f);  // 0.31 s: the next pose
    EXPECT_FALSE(frame()->SameAs(*a));

    // 0.31 s have been played, so this ends 0.1 s past the turn. The turn is reported when its
    // motion ends, at the start of the rest and not after it.
    sk.Step(turn - 0.31f + 0.1f);
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(sk.resting());
    const auto resting = frame();
    sk.Step(1.8f);  // 1.9 s of the rest: the last pose still
    EXPECT_TRUE(sk.resting());
    EXPECT_TRUE(frame()->SameAs(*resting));
    // 0.1 + 1.8 + 0.2 = 2.1 s since the turn ended. The rest takes 2 s and the remaining 0.1 s is
    // carried into the next turn instead of being dropped.
    sk.Step(0.2f);  // the rest is over, 0.1 s into the next turn
    EXPECT_FALSE(sk.resting());
    EXPECT_NEAR(sk.current().trackTime, 0.1f, 1e-4f);
    // From 0.1 s a full turn's length ends 0.1 s into the second rest, so the new animation below
    // is set while the skeleton is resting.
    sk.Step(turn);
    EXPECT_EQ(turns, 2);
    // A new animation starts at once, without the rest of the one before.
    sk.SetAnimation(0, "Character_3_Start", false);
    EXPECT_FALSE(sk.resting());
}

// Squash and stretch stretch the pictures of the setup pose: a whole turn of the idle draws
// each bone from one raster instead of rasterizing a new size for every pose.
TEST_F(WidgetTest, EveryPoseOfAnAnimationDrawsFromTheRastersOfItsFirstPose) {
    for (const char* animation : {"Idle", "Start"}) {
        auto& sk = MakeRect(engine, std::string("Mascot") + animation, canvas, 0, 0, 300, 400)
                       .AddComponent<ui::Skeleton>();
        sk.SetSkeletonData(ui::MascotRig::ForCategory(4));
        sk.SetLoopPoseRate(30);
        sk.SetAnimation(0, std::string("Character_4_") + animation, true);
        auto& cv = *canvas.GetComponent<ui::Canvas>();
        // One raster for each picture at each size the rig gives it.
        std::set<std::tuple<std::string, float, float>> pictures;
        // Bones that share a sprite and a size count once, since the set holds each combination a
        // single time.
        for (const auto& bone : sk.skeletonData()->bones) {
            if (!bone.sprite.empty()) {
                pictures.insert({bone.sprite, bone.size.x, bone.size.y});
            }
        }
        // The shared cache may already hold rasters from earlier work, so only the growth from
        // this count is compared with the number of pictures.
        const std::size_t before = render::SvgCache::Shared().cachedRasters();
        const float turn = sk.current().duration;
        std::size_t afterFirstPose = 0;
        // The step equals the pose rate of 30, so the loop draws about one frame for each pose of
        // the turn.
        for (float t = 0; t < turn; t += 1.0f / 30) {
            render::DrawList list;
            list.Reset(1080, 1920);
            list.Begin(Color::White());
            cv.Draw(list);
            sk.Step(1.0f / 30);
            // Zero means not recorded yet. The count is taken after the first draw and then kept,
            // to be compared with the count after the whole turn.
            if (afterFirstPose == 0) {
                afterFirstPose = render::SvgCache::Shared().cachedRasters();
            }
        }
        // The counts are unsigned: if the cache shrank during the turn, the difference would wrap
        // to a huge number and fail the check.
        EXPECT_LE(render::SvgCache::Shared().cachedRasters() - before, pictures.size());
        // Every raster of the turn is known from its first pose: which poses a run happens to
        // show never asks for a raster the art cache does not hold yet.
        EXPECT_EQ(render::SvgCache::Shared().cachedRasters(), afterFirstPose) << animation;
        // The next pass draws the same canvas, so this mascot is switched off to keep its pictures
        // out of that pass's counts.
        sk.gameObject().SetActive(false);
    }
}

TEST_F(WidgetTest, SkeletonPlaysNamedAnimationsAndReportsCompletion) {
    auto& sk = MakeRect(engine, "Mascot", canvas, 0, 0, 300, 400).AddComponent<ui::Skeleton>();
    sk.SetSkeletonData(ui::MascotRig::ForCategory(3));
    std::vector<std::string> completed;
    sk.AddCompleteListener([&](const ui::Skeleton::TrackEntry& e) {
        // The name is stored before the listener calls SetAnimation, which changes the current
        // entry while the completion is still being reported.
        completed.push_back(e.animationName);
        if (e.animationName == "Character_3_Start") {
            sk.SetAnimation(0, "Character_3_Idle", true);
        }
    });
    // An unknown name and a track other than 0 are refused with different exceptions.
    EXPECT_THROW(sk.SetAnimation(0, "Character_99_Idle", true), std::invalid_argument);
    EXPECT_THROW(sk.SetAnimation(1, "Character_3_Idle", true), std::out_of_range);
    sk.SetAnimation(0, "Character_3_Start", false);
    const float start = sk.current().duration;
    sk.Step(start * 0.5f);
    EXPECT_TRUE(completed.empty());
    // 0.5 + 0.6 = 1.1 of the length passes the end. The listener runs inside this Step, so Idle is
    // already current when it returns.
    sk.Step(start * 0.6f);
    ASSERT_EQ(completed, std::vector<std::string>{"Character_3_Start"});
    EXPECT_EQ(sk.current().animationName, "Character_3_Idle");
    EXPECT_TRUE(sk.current().loop);
    // A loop reports each turn.
    const float idle = sk.current().duration;
    // This single step is two and a half turns long yet adds one report, taking the count from 1
    // to 2; the next step, one turn long, adds another.
    sk.Step(idle * 2.5f);
    EXPECT_EQ(completed.size(), 2u);
    sk.Step(idle);
    EXPECT_EQ(completed.size(), 3u);
    for (const char* kind : {"_Start", "_Idle"}) {
        EXPECT_NE(sk.skeletonData()->FindAnimation(std::string("Character_3") + kind), nullptr);
    }
    EXPECT_NE(ui::MascotRig::BodyColor(1), ui::MascotRig::BodyColor(2));
}
