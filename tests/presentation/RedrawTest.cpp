/*
 * Checks that drawing is skipped when nothing visible has changed, by counting presented frames
 * while a small canvas scene is left alone, altered, hidden and shown again. A SceneRunner steps
 * the engine and its display frame by frame, and the tests compare presentedFrames() with the
 * total they expect. Scene changes reach the screen when Frame() runs, while Capture() draws them
 * without one and adds nothing to the count. One test works below the display, comparing DrawList
 * recordings directly. The last two need a real window, and the final one checks that partial
 * redraws leave the same pixels as a whole frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../support/WindowTest.h"
#include "SceneRunner.h"
#include "WidgetScene.h"
#include "platform/Device.h"
#include "platform/RectTransform.h"
#include "platform/render/DrawList.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The display presents a frame only when it differs from the one on screen; the frame's
// logic still runs every frame.

namespace {

// Raw pointers to components made through the engine, so a StillScene is usable only while its
// runner is alive. Declare the runner first, as the tests here do.
struct StillScene {
    ui::Image* box = nullptr;
    ui::Text* label = nullptr;

    static StillScene Build(Engine& engine) {
        StillScene s;
        // The reference is used after the temporary returned by CreateObject is gone, which relies
        // on the engine keeping the object.
        SceneObject& root = *engine.CreateObject("Canvas", nullptr, true).get();
        root.AddComponent<ui::Canvas>();
        // Left 100, top 100, 300 wide and high in design units, so the point (250, 250) sampled by
        // the capture checks is the middle of the box.
        s.box = &MakeRect(engine, "Box", root, 100, 100, 300, 300).AddComponent<ui::Image>();
        s.box->SetColor(WidgetScene::Red);
        s.label = &MakeRect(engine, "Label", root, 100, 600, 800, 200).AddComponent<ui::Text>();
        s.label->SetText("Kelime");
        s.label->SetFontSize(80);
        return s;
    }
};

}  // namespace

TEST(Redraw, AStillScreenIsPresentedOnceThenOnlyWhenSomethingChanges) {
    SceneRunner runner;
    StillScene scene = StillScene::Build(runner.engine);
    runner.Frame();
    EXPECT_EQ(runner.display.presentedFrames(), 1u);
    // Read after the first frame, so the check below measures the 30 idle frames alone and does
    // not depend on how many frames start-up took.
    const std::uint64_t framesBefore = runner.engine.time().frameCount;
    runner.Frame(30);
    EXPECT_EQ(runner.engine.time().frameCount, framesBefore + 30) << "the logic still runs";
    EXPECT_EQ(runner.display.presentedFrames(), 1u) << "a still screen is not drawn again";

    struct Change {
        // Streamed into the failure message, since the checks share one loop and their line would
        // not tell which change failed.
        const char* what;
        std::function<void()> apply;
    };
    // The lambdas hold references to scene and runner and run later, in this order, on the same
    // scene. The effects pile up: the box that gets hidden has already been moved and recoloured.
    const Change changes[] = {
        {"a move",
         [&] {
             scene.box->rectTransform().SetAnchoredPosition({140, -100});
         }},
        {"a colour", [&] { scene.box->SetColor(WidgetScene::Blue); }},
        {"a text", [&] { scene.label->SetText("Şeker"); }},
        {"a text colour", [&] { scene.label->SetColor(WidgetScene::Magenta); }},
        {"a hidden object", [&] { scene.box->gameObject().SetActive(false); }},
        {"a resized screen", [&] { runner.display.Resize(600, 960); }},
    };
    // The running total: 1 for the first frame, then one more for each of the six changes, so it
    // ends at 7 and the final check expects 8.
    std::uint64_t presented = 1;
    for (const Change& change : changes) {
        change.apply();
        runner.Frame();
        // The increment inside the macro is sound because EXPECT_EQ evaluates its arguments
        // exactly once. The second check below then uses the raised value to show that five more
        // frames add nothing.
        EXPECT_EQ(runner.display.presentedFrames(), ++presented) << change.what;
        runner.Frame(5);
        EXPECT_EQ(runner.display.presentedFrames(), presented) << "still after " << change.what;
    }
    // Undoing a change is a change too.
    scene.box->gameObject().SetActive(true);
    runner.Frame();
    EXPECT_EQ(runner.display.presentedFrames(), presented + 1);
}

TEST(Redraw, AScreenshotOfAStillScreenIsTheCurrentFrame) {
    SceneRunner runner;
    StillScene scene = StillScene::Build(runner.engine);
    // Three frames let the scene settle in its red state, so a capture that merely returned the
    // last drawn picture would fail the colour checks.
    runner.Frame(3);
    scene.box->SetColor(WidgetScene::Blue);
    // No frame ran since the change: the capture draws the scene as it is now.
    const render::Bitmap shot = runner.display.Capture();
    const Color seen = PixelAtDesign(shot, 250, 250);
    EXPECT_NEAR(seen.b, WidgetScene::Blue.b, 0.02f);
    EXPECT_NEAR(seen.r, WidgetScene::Blue.r, 0.02f);
}

TEST(Redraw, DrawListsCompareEveryPartOfACommand) {
    auto texture = std::make_shared<const render::Bitmap>(4, 4, Color::White());
    // Same size and same pixels as texture, but a separate object. It shows that lists compare
    // textures by identity, not by content.
    auto other = std::make_shared<const render::Bitmap>(4, 4, Color::White());
    const render::Vertex quad[4] = {{0, 0, 0, 0}, {0, 10, 0, 1}, {10, 10, 1, 1}, {10, 0, 1, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // Records one textured quad after letting change alter a single ingredient. The vertices,
    // indices, texture pointer and clip are fresh copies on each call, so one variation cannot
    // leak into the next. To cover a new property, add it here and pass it to change by reference.
    auto record = [&](auto change) {
        render::DrawList list;
        list.Reset(100, 100);
        list.Begin(Color::Hex(0x000000));
        render::Vertex v[4] = {quad[0], quad[1], quad[2], quad[3]};
        int i[6] = {indices[0], indices[1], indices[2], indices[3], indices[4], indices[5]};
        std::shared_ptr<const render::Bitmap> t = texture;
        std::optional<render::PixelRect> clip = render::PixelRect{0, 0, 50, 50};
        // Must come after Begin and before SetClip and DrawTriangles: the edited values are still
        // to be recorded, and a callback may also restart the list itself.
        change(list, v, i, t, clip);
        list.SetClip(clip);
        list.DrawTriangles(t, v, i);
        return list;
    };
    // Takes any arguments and alters nothing, giving the unmodified recording.
    const auto same = [](auto&...) {};
    const render::DrawList base = record(same);
    // The two lists are built separately, so equality has to come from their contents.
    EXPECT_TRUE(base.SameAs(record(same)));
    EXPECT_FALSE(base.SameAs(record([](auto&, auto& v, auto&, auto&, auto&) { v[2].x += 0.5f; })));
    EXPECT_FALSE(
        base.SameAs(record([](auto&, auto& v, auto&, auto&, auto&) { v[1].color.a = 0.5f; })));
    EXPECT_FALSE(base.SameAs(record([](auto&, auto& v, auto&, auto&, auto&) { v[3].u = 0.9f; })));
    // Turns the second triangle from 0, 2, 3 into 0, 2, 1. The vertices stay equal, so the index
    // data must be compared as well.
    EXPECT_FALSE(base.SameAs(record([](auto&, auto&, auto& i, auto&, auto&) { i[5] = 1; })));
    EXPECT_FALSE(base.SameAs(record([&](auto&, auto&, auto&, auto& t, auto&) { t = other; })));
    EXPECT_FALSE(base.SameAs(record([](auto&, auto&, auto&, auto&, auto& c) { c->width = 51; })));
    EXPECT_FALSE(
        base.SameAs(record([](auto&, auto&, auto&, auto&, auto& c) { c = std::nullopt; })));
    // Calls Begin a second time with white, leaving the quad as it was, so the clear colour is
    // what differs.
    EXPECT_FALSE(base.SameAs(
        record([](auto& list, auto&, auto&, auto&, auto&) { list.Begin(Color::White()); })));
    // One row taller with the same clear colour: the target size is part of the comparison even
    // when the commands match.
    EXPECT_FALSE(base.SameAs(record([](auto& list, auto&, auto&, auto&, auto&) {
        list.Reset(100, 101);
        list.Begin(Color::Hex(0x000000));
    })));

    // What cannot change a pixel is not recorded: a transparent quad, one off the target,
    // one outside the clip.
    const auto drawn = [&](auto change) {
        render::DrawList list;
        list.Reset(100, 100);
        list.Begin(Color::White());
        render::Vertex v[4] = {quad[0], quad[1], quad[2], quad[3]};
        change(list, v);
        list.DrawTriangles(texture, v, indices);
        return list.drawCalls();
    };
    EXPECT_EQ(drawn([](auto&, auto&) {}), 1u);
    EXPECT_EQ(drawn([](auto&, auto& v) {
                  for (auto& corner : v) {
                      corner.color.a = 0;
                  }
              }),
              0u);
    // Moves x from 0..10 to -30..-20, wholly left of the target.
    EXPECT_EQ(drawn([](auto&, auto& v) {
                  for (auto& corner : v) {
                      corner.x -= 30;
                  }
              }),
              0u);
    // This clip starts at 40 while the quad ends at 10, so they do not meet. The next case starts
    // its clip at 5 and overlaps the quad from 5 to 10, which is enough to keep the call.
    EXPECT_EQ(drawn([](auto& list, auto&) {
                  list.SetClip(render::PixelRect{40, 40, 20, 20});
              }),
              0u);
    EXPECT_EQ(drawn([](auto& list, auto&) { list.SetClip(render::PixelRect{5, 5, 20, 20}); }), 1u);

    // A replay draws what was recorded.
    render::NullRenderer target(100, 100);
    base.Replay(target);
    EXPECT_EQ(target.drawCalls(), 1u);
}

TEST(Redraw, WindowHiddenOrMinimizedPresentsNothingAndPausesTheLoop) {
    TILECROSS_NEED_DISPLAY();
    SceneRunner runner(DisplayOptions{false, 540, 960});
    TILECROSS_NEED_WINDOW(runner.display);
    StillScene scene = StillScene::Build(runner.engine);
    runner.Frame();
    ASSERT_EQ(runner.display.presentedFrames(), 1u);
    EXPECT_FALSE(runner.display.windowHidden());
    EXPECT_EQ(SDL_GetWindowFlags(runner.display.window()) & SDL_WINDOW_HIDDEN, 0u)
        << "the first frame maps the window";

    SDL_HideWindow(runner.display.window());
    // Gives the hidden window something new to draw. Without a pending change, the unchanged count
    // below would prove nothing about hiding.
    scene.box->SetColor(WidgetScene::Blue);
    runner.Frame(10);
    EXPECT_TRUE(runner.display.windowHidden());
    EXPECT_TRUE(runner.display.suspended());
    EXPECT_EQ(runner.display.presentedFrames(), 1u) << "a hidden window draws nothing";
    // A screenshot still gets the current frame.
    EXPECT_NEAR(PixelAtDesign(runner.display.Capture(), 250, 250).b, WidgetScene::Blue.b, 0.02f);

    SDL_ShowWindow(runner.display.window());
    // One frame is enough to bring the count from 1 to 2, covering the colour set while hidden.
    // The capture taken in between is not part of that count.
    runner.Frame();
    EXPECT_FALSE(runner.display.windowHidden());
    EXPECT_EQ(runner.display.presentedFrames(), 2u) << "shown again, the window is drawn";

    // Losing focus is the game's pause; the loop slows down while it lasts.
    Device::NotifyPause(true);
    EXPECT_TRUE(runner.display.suspended());
    // The pause state belongs to Device rather than to this runner, so it is set back for the
    // tests that follow.
    Device::NotifyPause(false);
    EXPECT_FALSE(runner.display.suspended());
}

TEST(Redraw, WindowPartlyRedrawnFramesShowWhatAWholeFrameShows) {
    TILECROSS_NEED_DISPLAY();
    SceneRunner runner(DisplayOptions{false, 540, 960});
    TILECROSS_NEED_WINDOW(runner.display);
    StillScene scene = StillScene::Build(runner.engine);
    runner.Frame();
    // Small changes, each drawn only where it is, then compared with a whole new frame.
    for (int step = 1; step <= 12; ++step) {
        // Fractional steps put the box edges between pixels. By step 12 it stands at (187.6,
        // -137.2), so remnants of old edges would show up in the comparison.
        scene.box->rectTransform().SetAnchoredPosition(
            {100.0f + 7.3f * step, -100.0f - 3.1f * step});
        // Steps 4, 8 and 12 change the label too, so those frames have two separate areas to
        // redraw.
        if (step % 4 == 0) {
            scene.label->SetText("Kelime " + std::to_string(step));
        }
        runner.Frame();
    }
    // One first frame plus twelve changed ones.
    EXPECT_EQ(runner.display.presentedFrames(), 13u);
    // Read before Capture draws a whole frame, so it holds what the partial redraws left behind.
    const render::Bitmap shown = runner.display.ShownPixels();
    const render::Bitmap whole = runner.display.Capture();
    ASSERT_EQ(shown.width(), whole.width());
    ASSERT_EQ(shown.height(), whole.height());
    int differing = 0;
    // Four bytes per pixel, of which the first three are compared. A difference of up to 2 out of
    // 255 is accepted as rounding, and the break counts a pixel once however many of its channels
    // differ.
    for (std::size_t i = 0; i < shown.byteSize(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int{shown.data()[i + c]} - int{whole.data()[i + c]}) > 2) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}
