/*
 * Checks that the display does drawing work only when the picture changes and that what stays on
 * screen is still right. Some tests run a small scene and watch the counts of recorded and
 * presented frames; others compare draw lists directly, with equality, dropped commands and
 * damaged areas; the rest look at the pixels of the software target, with its kept textures, and
 * of a real window. The tests of stale window pixels read ShownPixels before Capture, because the
 * capture draws the scene whole and would hide them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SceneRunner.h"
#include "WidgetScene.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"
#include "platform/render/DrawList.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/system/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"
#include "support/WindowTest.h"

// The display presents a frame only when it differs from the one on screen; the frame's
// logic still runs every frame.

namespace {

// A picture with nothing moving in it: one box and one text. The pointers are borrowed from the
// engine's objects, so they must not be used once the objects are destroyed.
struct StillScene {
    ui::Image* box = nullptr;
    ui::Text* label = nullptr;

    static StillScene Build(Engine& engine) {
        StillScene s;
        SceneObject& root = *engine.CreateObject("Canvas", nullptr, true).get();
        root.AddComponent<ui::Canvas>();
        s.box = &MakeRect(engine, "Box", root, 100, 100, 300, 300).AddComponent<ui::Image>();
        s.box->SetColor(WidgetScene::Red);
        s.label = &MakeRect(engine, "Label", root, 100, 600, 800, 200).AddComponent<ui::Text>();
        s.label->SetText("Kelime");
        s.label->SetFontSize(80);
        return s;
    }
};

// Pixels of two frames of one size whose colour differs by more than rounding.
int DifferingPixels(const render::Bitmap& a, const render::Bitmap& b) {
    // The size is taken from the first frame and both are indexed with it, so callers must make
    // sure first that the sizes agree.
    int differing = 0;
    for (std::size_t i = 0; i < a.byteSize(); i += 4) {
        // Three bytes of the four are compared, and up to 2 steps of difference pass: 100 against
        // 102 is equal, 100 against 103 is not. The break counts a pixel once even if several
        // channels differ.
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int{a.data()[i + c]} - int{b.data()[i + c]}) > 2) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

}  // namespace

TEST(Redraw, AStillScreenIsPresentedOnceThenOnlyWhenSomethingChanges) {
    SceneRunner runner;
    StillScene scene = StillScene::Build(runner.engine);
    runner.Frame();
    EXPECT_EQ(runner.display.presentedFrames(), 1u);
    const std::uint64_t framesBefore = runner.engine.time().frameCount;
    runner.Frame(30);
    EXPECT_EQ(runner.engine.time().frameCount, framesBefore + 30) << "the logic still runs";
    EXPECT_EQ(runner.display.presentedFrames(), 1u) << "a still screen is not drawn again";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up on one scene, each starting from what the ones before it left. The box is
    // moved and coloured before it is hidden, since a change to a hidden box would leave the
    // picture as it was.
    const Change changes[] = {
        {"a move",
         [&] {
             // The box was made at 100, 100. Anchored y grows upwards, so -100 keeps its height on
             // the screen and only x moves, by 40.
             scene.box->rectTransform().SetAnchoredPosition({140, -100});
         }},
        {"a colour", [&] { scene.box->SetColor(WidgetScene::Blue); }},
        {"a text", [&] { scene.label->SetText("Şeker"); }},
        {"a text colour", [&] { scene.label->SetColor(WidgetScene::Magenta); }},
        {"a hidden object", [&] { scene.box->gameObject().SetActive(false); }},
        {"a resized screen", [&] { runner.display.Resize(600, 960); }},
    };
    std::uint64_t presented = 1;
    for (const Change& change : changes) {
        change.apply();
        runner.Frame();
        // One frame after the change adds exactly one presentation: the count starts at 1 and
        // stands at 7 after the six changes.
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
    runner.Frame(3);
    scene.box->SetColor(WidgetScene::Blue);
    // No frame ran since the change: the capture draws the scene as it is now.
    const render::Bitmap shot = runner.display.Capture();
    const Color seen = PixelAtDesign(shot, 250, 250);
    EXPECT_NEAR(seen.b, WidgetScene::Blue.b, 0.02f);
    EXPECT_NEAR(seen.r, WidgetScene::Blue.r, 0.02f);
}

TEST(Redraw, DrawListsCompareEveryPartOfACommand) {
    // Two bitmaps equal in size and pixels but separate objects. Replacing one with the other must
    // count as a change, so the lists have to tell bitmaps apart by identity and not by contents.
    auto texture = std::make_shared<const render::Bitmap>(4, 4, Color::White());
    auto other = std::make_shared<const render::Bitmap>(4, 4, Color::White());
    const render::Vertex quad[4] = {{0, 0, 0, 0}, {0, 10, 0, 1}, {10, 10, 1, 1}, {10, 0, 1, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // Records one clipped quad. change gets the list and fresh copies of the vertices, indices,
    // texture and clip by reference, before the clip and the quad are recorded, so a call below
    // can alter a single part and leave the next recording untouched.
    auto record = [&](auto change) {
        render::DrawList list;
        list.Reset(100, 100);
        list.Begin(Color::Hex(0x000000));
        render::Vertex v[4] = {quad[0], quad[1], quad[2], quad[3]};
        int i[6] = {indices[0], indices[1], indices[2], indices[3], indices[4], indices[5]};
        std::shared_ptr<const render::Bitmap> t = texture;
        std::optional<render::PixelRect> clip = render::PixelRect{0, 0, 50, 50};
        change(list, v, i, t, clip);
        list.SetClip(clip);
        list.DrawTriangles(t, v, i);
        return list;
    };
    const auto same = [](auto&...) {};
    const render::DrawList base = record(same);
    EXPECT_TRUE(base.SameAs(record(same)));
    EXPECT_FALSE(base.SameAs(record([](auto&, auto& v, auto&, auto&, auto&) { v[2].x += 0.5f; })));
    EXPECT_FALSE(
        base.SameAs(record([](auto&, auto& v, auto&, auto&, auto&) { v[1].color.a = 0.5f; })));
    EXPECT_FALSE(base.SameAs(record([](auto&, auto& v, auto&, auto&, auto&) { v[3].u = 0.9f; })));
    // The second triangle becomes 0, 2, 1 and covers the same area as the first; the changed index
    // alone must be noticed.
    EXPECT_FALSE(base.SameAs(record([](auto&, auto&, auto& i, auto&, auto&) { i[5] = 1; })));
    EXPECT_FALSE(base.SameAs(record([&](auto&, auto&, auto&, auto& t, auto&) { t = other; })));
    // The quad spans 0 to 10, well inside either clip, so the pixels would be the same: the
    // difference is found in the commands and not in their result.
    EXPECT_FALSE(base.SameAs(record([](auto&, auto&, auto&, auto&, auto& c) { c->width = 51; })));
    EXPECT_FALSE(
        base.SameAs(record([](auto&, auto&, auto&, auto&, auto& c) { c = std::nullopt; })));
    EXPECT_FALSE(base.SameAs(
        record([](auto& list, auto&, auto&, auto&, auto&) { list.Begin(Color::White()); })));
    EXPECT_FALSE(base.SameAs(record([](auto& list, auto&, auto&, auto&, auto&) {
        // Begin is repeated with the same black after the Reset, so the target's height is the one
        // thing that differs.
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
    EXPECT_EQ(drawn([](auto&, auto& v) {
                  for (auto& corner : v) {
                      // The quad now spans -30 to -20 and lies wholly left of the target.
                      corner.x -= 30;
                  }
              }),
              0u);
    EXPECT_EQ(drawn([](auto& list, auto&) {
                  list.SetClip(render::PixelRect{40, 40, 20, 20});
              }),
              0u);
    // Part of the quad, from 5 to 10, lies inside this clip, so the command must be kept.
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

    // The colour changes while the window is hidden. Ten frames must present nothing, yet the
    // change must not be lost: the first frame after the window is shown again presents it.
    SDL_HideWindow(runner.display.window());
    scene.box->SetColor(WidgetScene::Blue);
    runner.Frame(10);
    EXPECT_TRUE(runner.display.windowHidden());
    EXPECT_TRUE(runner.display.suspended());
    EXPECT_EQ(runner.display.presentedFrames(), 1u) << "a hidden window draws nothing";
    // A screenshot still gets the current frame.
    EXPECT_NEAR(PixelAtDesign(runner.display.Capture(), 250, 250).b, WidgetScene::Blue.b, 0.02f);

    SDL_ShowWindow(runner.display.window());
    runner.Frame();
    EXPECT_FALSE(runner.display.windowHidden());
    EXPECT_EQ(runner.display.presentedFrames(), 2u) << "shown again, the window is drawn";

    // Losing focus is the game's pause; the loop slows down while it lasts.
    Device::NotifyPause(true);
    // The window is visible here, so suspended() has to answer to the pause on its own.
    EXPECT_TRUE(runner.display.suspended());
    Device::NotifyPause(false);
    EXPECT_FALSE(runner.display.suspended());
}

TEST(Redraw, TheDamageIsWhereCommandsChangedAndNowhereElse) {
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    auto quad = [&](render::DrawList& list, float x, float y, float size) {
        const render::Vertex v[4] = {
            {x, y + size, 0, 0}, {x, y, 0, 1}, {x + size, y, 1, 1}, {x + size, y + size, 1, 0}};
        list.DrawTriangles(nullptr, v, indices);
    };
    // A background, a corner square, a square far from it and one in the middle.
    auto record = [&](float cornerX, float farX, bool middle, bool clipped) {
        // The order of commands matters: the clip is set after the background, corner and middle
        // squares, so the far square is the only one drawn under it.
        render::DrawList list;
        list.Reset(1000, 1000);
        list.Begin(Color::White());
        quad(list, 0, 0, 1000);
        quad(list, cornerX, 10, 40);
        if (middle) {
            quad(list, 480, 480, 40);
        }
        if (clipped) {
            list.SetClip(render::PixelRect{0, 0, 500, 500});
        }
        quad(list, farX, 900, 40);
        return list;
    };
    const render::DrawList shown = record(10, 900, true, false);
    const auto covers = [](const std::vector<render::PixelRect>& areas, int x, int y) {
        return std::any_of(areas.begin(), areas.end(), [&](const render::PixelRect& r) {
            // The right and bottom edges are outside: an area at 10 with width 40 covers 10 to 49.
            return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        });
    };
    struct Case {
        const char* what;
        render::DrawList frame;
        std::vector<std::pair<int, int>> changed;    // pixels that must be redrawn
        std::vector<std::pair<int, int>> unchanged;  // pixels that must not be
    };
    // For the two moves, the corner square goes from 10..50 to 20..60 and the far one from
    // 900..940 to 910..950, so 945 lies in the new place only. The unchanged points 500,500,
    // 500,100 and 100,920 would all fall inside one rectangle around both moves, so a single
    // combined area fails this case.
    const Case cases[] = {
        {"nothing", record(10, 900, true, false), {}, {{30, 30}, {500, 500}, {920, 920}}},
        {"two far-apart moves",
         record(20, 910, true, false),
         {{25, 30}, {945, 920}},
         {{500, 500}, {500, 100}, {100, 920}}},
        {"an object gone", record(10, 900, false, false), {{500, 500}}, {{30, 30}, {920, 920}}},
    };
    for (const Case& c : cases) {
        // An empty list means that nothing changed. No value means that the change cannot be
        // narrowed down to areas, as with the clip at the end of this test.
        const std::optional<std::vector<render::PixelRect>> damage = c.frame.Damage(shown);
        ASSERT_TRUE(damage.has_value()) << c.what;
        EXPECT_LE(damage->size(), 4u) << c.what;
        for (const auto& [x, y] : c.changed) {
            EXPECT_TRUE(covers(*damage, x, y)) << c.what << " at " << x << "," << y;
        }
        for (const auto& [x, y] : c.unchanged) {
            EXPECT_FALSE(covers(*damage, x, y)) << c.what << " at " << x << "," << y;
        }
        for (std::size_t i = 0; i < damage->size(); ++i) {
            for (std::size_t j = i + 1; j < damage->size(); ++j) {
                EXPECT_TRUE((*damage)[i].Intersect((*damage)[j]).empty()) << c.what;
            }
        }
    }
    // The same object back is no change; a new clip may change every later pixel.
    EXPECT_TRUE(shown.SameAs(record(10, 900, true, false)));
    EXPECT_FALSE(record(10, 900, true, true).Damage(shown).has_value());
}

TEST(Redraw, APictureDrawnAgainFromItsOwnCopyLooksAsWhenFirstDrawn) {
    // The software target keeps a stretched or tinted picture drawn a second time as a copy
    // of its own; that copy must draw the pixels the first, stretched and tinted, drawing did.
    auto bitmap = std::make_shared<render::Bitmap>(50, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            // The gradient gives neighbouring pixels different colours, and every seventh diagonal
            // is half transparent, so a shift, a wrong scale or a wrong blend would show up in the
            // comparison.
            bitmap->SetPixel(x, y, Color{x / 49.0f, y / 39.0f, 0.5f, (x + y) % 7 == 0 ? 0.5f : 1});
        }
    }
    const std::shared_ptr<const render::Bitmap> picture = bitmap;
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    const Color tint{0.9f, 0.5f, 0.7f, 1.0f};
    // The 50 by 40 picture is stretched to 120 by 90, by 2.4 across and 2.25 down, and tinted
    // through the vertex colours.
    const render::Vertex quad[4] = {
        {20, 110, 0, 1, tint}, {20, 20, 0, 0, tint}, {140, 20, 1, 0, tint}, {140, 110, 1, 1, tint}};
    const render::Vertex veil[4] = {{0, 200, 0, 0, {0, 0, 0, 0.45f}},
                                    {0, 150, 0, 0, {0, 0, 0, 0.45f}},
                                    {200, 150, 0, 0, {0, 0, 0, 0.45f}},
                                    {200, 200, 0, 0, {0, 0, 0, 0.45f}}};
    // A picture of one colour, stretched: drawn as a fill of that colour.
    const std::shared_ptr<const render::Bitmap> flat =
        std::make_shared<const render::Bitmap>(4, 4, Color{0.8f, 0.6f, 0.4f, 1.0f});
    const render::Vertex block[4] = {
        {150, 60, 0, 1, tint}, {150, 20, 0, 0, tint}, {190, 20, 1, 0, tint}, {190, 60, 1, 1, tint}};
    std::unique_ptr<render::SdlRenderer> target = render::SdlRenderer::Offscreen(200, 200);
    std::vector<render::Bitmap> frames;
    // In the first frame the copy does not exist yet; by the third it does, which is why frames 0
    // and 2 are compared below.
    for (int draw = 0; draw < 3; ++draw) {
        target->Begin(Color::White());
        target->DrawTriangles(picture, quad, indices);
        target->DrawTriangles(nullptr, veil, indices);
        target->DrawTriangles(flat, block, indices);
        target->Present();
        frames.push_back(target->ReadPixels());
    }
    int differing = 0;
    for (std::size_t i = 0; i < frames[0].byteSize(); ++i) {
        differing += std::abs(int{frames[0].data()[i]} - int{frames[2].data()[i]}) > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    // The veil darkens white by its alpha.
    const Color under = frames[2].GetPixel(100, 175);
    // White under black at 0.45 leaves 1 - 0.45 = 0.55; the tolerance of 1.5 / 255 lets one step
    // of rounding through.
    EXPECT_NEAR(under.r, 0.55f, 1.5f / 255);
    EXPECT_NEAR(under.g, 0.55f, 1.5f / 255);
    const Color filled = frames[2].GetPixel(170, 40);
    EXPECT_NEAR(filled.r, 0.8f * tint.r, 1.5f / 255);
    EXPECT_NEAR(filled.g, 0.6f * tint.g, 1.5f / 255);
    EXPECT_NEAR(filled.b, 0.4f * tint.b, 1.5f / 255);
}

TEST(Redraw, APictureWhoseTexturesWereGivenBackDrawsAsBeforeWhenNeededAgain) {
    // The software target makes a picture's own texture only where it is drawn as it is (or
    // as triangles), keeps a stretched copy only when it is drawn again, and gives either
    // back once it has not been drawn for 300 frames. Whatever was given back is made again
    // when a later frame needs it, and draws what a first drawing does.
    auto bitmap = std::make_shared<render::Bitmap>(50, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            bitmap->SetPixel(x, y, Color{x / 49.0f, y / 39.0f, 0.5f, (x + y) % 5 == 0 ? 0.6f : 1});
        }
    }
    const std::shared_ptr<const render::Bitmap> picture = bitmap;
    // AsItIs draws the 50 by 40 pixels one to one, Stretched spreads them over 120 by 90, Turned
    // draws a rotated square with sides of 50, and AsTriangles a single triangle instead of a
    // quad. The way decides whether the target needs the picture's own texture, a stretched copy
    // or neither.
    enum Way { AsItIs, Stretched, Turned, AsTriangles };
    const Color white = Color::White();
    const Color tint{0.9f, 0.5f, 0.7f, 1.0f};
    const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
    const int triangleIndices[3] = {0, 1, 2};
    // Draws one whole frame in the given way and reads it back, so a call counts as one frame
    // towards the 300 after which an unused texture is given back.
    const auto draw = [&](render::SdlRenderer& target, Way way) {
        target.Begin(Color::White());
        if (way == AsItIs) {
            const render::Vertex v[4] = {{30, 60, 0, 1, white},
                                         {30, 20, 0, 0, white},
                                         {80, 20, 1, 0, white},
                                         {80, 60, 1, 1, white}};
            target.DrawTriangles(picture, v, quadIndices);
        } else if (way == Stretched) {
            const render::Vertex v[4] = {{20, 110, 0, 1, tint},
                                         {20, 20, 0, 0, tint},
                                         {140, 20, 1, 0, tint},
                                         {140, 110, 1, 1, tint}};
            target.DrawTriangles(picture, v, quadIndices);
        } else if (way == Turned) {
            const render::Vertex v[4] = {{30, 60, 0, 1, white},
                                         {60, 20, 0, 0, white},
                                         {100, 50, 1, 0, white},
                                         {70, 90, 1, 1, white}};
            target.DrawTriangles(picture, v, quadIndices);
        } else {
            const render::Vertex v[3] = {
                {20, 150, 0, 1, white}, {60, 30, 0.5f, 0, white}, {150, 170, 1, 1, white}};
            target.DrawTriangles(picture, v, triangleIndices);
        }
        target.Present();
        return target.ReadPixels();
    };
    // Four bytes a pixel: 8000 for the picture itself and 43200 for the copy at its stretched
    // size.
    constexpr std::size_t Own = 50 * 40 * 4;
    constexpr std::size_t Copy = 120 * 90 * 4;
    struct Step {
        Way way;
        int frames;
        std::size_t bytesAfter;  // held in textures after the step
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the third case 400 frames of stretching outlast the 300 for the picture's own texture, so
    // Copy alone is left. In the fourth the copy goes the same way; the first stretched frame
    // afterwards still holds Own alone, and the second keeps a new copy. Turned leaves no texture
    // at all, while the triangle needs the picture's own.
    const Case cases[] = {
        {"stretched only: no texture of its own, one copy kept once drawn again",
         {{Stretched, 1, 0}, {Stretched, 2, Copy}}},
        {"as it is after its stretched copy was kept",
         {{Stretched, 3, Copy}, {AsItIs, 1, Copy + Own}}},
        {"as it is again after its own texture was given back",
         {{AsItIs, 1, Own}, {Stretched, 400, Copy}, {AsItIs, 1, Copy + Own}}},
        {"stretched again after its copy was given back",
         {{Stretched, 3, Copy},
          {AsItIs, 400, Own},
          {Stretched, 1, Own},
          {Stretched, 1, Own + Copy}}},
        {"turned, then as triangles", {{Turned, 2, 0}, {AsTriangles, 1, Own}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<render::SdlRenderer> target = render::SdlRenderer::Offscreen(200, 200);
        render::Bitmap last;
        for (const Step& step : c.steps) {
            for (int i = 0; i < step.frames; ++i) {
                // The last frame of the last step is what remains here, for the comparison with a
                // fresh target drawing the same way.
                last = draw(*target, step.way);
            }
            EXPECT_EQ(target->textureBytes(), step.bytesAfter);
        }
        // What a renderer that never gave anything back draws at its first frame.
        std::unique_ptr<render::SdlRenderer> fresh = render::SdlRenderer::Offscreen(200, 200);
        const render::Bitmap first = draw(*fresh, c.steps.back().way);
        int differing = 0;
        for (std::size_t i = 0; i < first.byteSize(); ++i) {
            differing += std::abs(int{first.data()[i]} - int{last.data()[i]}) > 2 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(Redraw, WindowPartlyRedrawnFramesShowWhatAWholeFrameShows) {
    TILECROSS_NEED_DISPLAY();
    SceneRunner runner(DisplayOptions{false, 540, 960});
    TILECROSS_NEED_WINDOW(runner.display);
    StillScene scene = StillScene::Build(runner.engine);
    SceneObject& canvas = *scene.box->gameObject().parent();
    // A tinted panel stretched wide (its middle a block of one colour), a second box far
    // from the first, and a translucent veil that comes and goes.
    auto& panel =
        MakeRect(runner.engine, "Panel", canvas, 60, 1300, 960, 400).AddComponent<ui::Image>();
    panel.SetSprite(ui::Sprite("button_green"));
    panel.SetColor(Color{1.0f, 0.8f, 0.6f, 1.0f});
    auto& far =
        MakeRect(runner.engine, "Far", canvas, 800, 1750, 120, 120).AddComponent<ui::Image>();
    far.SetColor(WidgetScene::Blue);
    auto& veil =
        MakeRect(runner.engine, "Veil", canvas, 0, 0, 1080, 1000).AddComponent<ui::Image>();
    veil.SetColor(Color{0.0f, 0.0f, 0.0f, 0.45f});
    runner.Frame();
    // Small changes, each drawn only where it is, then compared with a whole new frame.
    for (int step = 1; step <= 12; ++step) {
        // Steps of 7.3 and 3.1 put the edges at fractions of a pixel, where a redrawn area cut too
        // tight would leave old edge pixels behind.
        scene.box->rectTransform().SetAnchoredPosition(
            {100.0f + 7.3f * step, -100.0f - 3.1f * step});
        far.rectTransform().SetAnchoredPosition({800.0f - 5.1f * step, -1750.0f});
        // The veil is off at steps 3, 6, 9 and 12 and otherwise covers the upper 1000 design
        // pixels, so switching it changes the pixels over the box and the label too.
        veil.gameObject().SetActive(step % 3 != 0);
        if (step % 4 == 0) {
            scene.label->SetText("Kelime " + std::to_string(step));
            panel.SetColor(Color{0.6f, 0.8f, 1.0f, 1.0f});
        }
        runner.Frame();
    }
    // One for the frame before the loop and one for each of the 12 steps, since the box moves in
    // every step.
    EXPECT_EQ(runner.display.presentedFrames(), 13u);
    // What the window has gathered over the 12 steps is read first, then compared with one
    // complete drawing. An error left by an early step still shows here unless a later step drew
    // over it.
    const render::Bitmap shown = runner.display.ShownPixels();
    const render::Bitmap whole = runner.display.Capture();
    ASSERT_EQ(shown.width(), whole.width());
    ASSERT_EQ(shown.height(), whole.height());
    EXPECT_EQ(DifferingPixels(shown, whole), 0);
}

// A frame in which nothing drawn changed is not recorded at all: every kind of change a
// widget can make must still reach the window, or the pixel there stays stale.
TEST(Redraw, EveryChangeToWhatIsDrawnReachesTheWindowAfterStillFrames) {
    TILECROSS_NEED_DISPLAY();
    SceneRunner runner(DisplayOptions{false, 540, 960});
    TILECROSS_NEED_WINDOW(runner.display);
    StillScene scene = StillScene::Build(runner.engine);
    Engine& engine = runner.engine;
    SceneObject& canvas = *scene.box->gameObject().parent();
    auto& panel = MakeRect(engine, "Panel", canvas, 60, 1000, 500, 300).AddComponent<ui::Image>();
    SceneObject& faded = MakeRect(engine, "Faded", canvas, 600, 1000, 400, 300);
    auto& group = faded.AddComponent<ui::CanvasGroup>();
    MakeRect(engine, "Inside", faded, 0, 0, 400, 300)
        .AddComponent<ui::Image>()
        .SetColor(WidgetScene::Magenta);
    SceneObject& clipped = MakeRect(engine, "Clipped", canvas, 60, 1400, 300, 200);
    clipped.AddComponent<ui::Image>().SetColor(WidgetScene::Blue);
    auto& mask = clipped.AddComponent<ui::Mask>();
    // The child starts 100 inside its parent and is 400 wide against the parent's 300, so 200 of
    // it stick out on the right and show once the mask is off.
    MakeRect(engine, "Spill", clipped, 100, 50, 400, 100)
        .AddComponent<ui::Image>()
        .SetColor(WidgetScene::Red);
    SceneObject& gridObject = MakeRect(engine, "Grid", canvas, 500, 1400, 500, 400);
    auto& grid = gridObject.AddComponent<ui::GridLayoutGroup>();
    grid.SetCellSize({100, 100});
    // The cells are made in one place at 10 by 10; their place and size come from the grid, so a
    // new cell size has to reach three objects.
    for (int i = 0; i < 3; ++i) {
        MakeRect(engine, "Cell", gridObject, 0, 0, 10, 10)
            .AddComponent<ui::Image>()
            .SetColor(i % 2 == 0 ? WidgetScene::Red : WidgetScene::Blue);
    }
    auto& mascot =
        MakeRect(engine, "Mascot", canvas, 700, 100, 300, 420).AddComponent<ui::Skeleton>();
    mascot.SetSkeletonData(ui::MascotRig::ForCategory(1));
    // Off until the last change. A figure in motion alters the picture by itself, and the still
    // frames checked before the other changes would then be recorded.
    mascot.SetEnabled(false);
    SceneObject* added = nullptr;

    struct Change {
        const char* what;
        std::function<void()> apply;
        int frames = 1;
    };
    // The order matters, since the changes add up: the panel gets its picture and fill before it
    // is switched off, the group fades before it is hidden, and the object made in one entry is
    // destroyed in the next. The moving figure comes last because a check for still frames could
    // not follow it.
    const Change changes[] = {
        {"a colour", [&] { scene.box->SetColor(WidgetScene::Blue); }},
        {"a tint",
         [&] {
             scene.box->SetTint(Color{0.5f, 1.0f, 0.5f, 1.0f});
         }},
        {"a picture", [&] { panel.SetSprite(ui::Sprite("button_green")); }},
        {"a fill",
         [&] {
             panel.SetFillMethod(ui::Image::FillMethod::Horizontal);
             panel.SetFillAmount(0.4f);
         }},
        {"a text", [&] { scene.label->SetText("Şeker"); }},
        {"a font size", [&] { scene.label->SetFontSize(120); }},
        {"an alignment", [&] { scene.label->SetAlignment(ui::TextAnchor::MiddleLeft); }},
        {"a fade", [&] { group.SetAlpha(0.3f); }},
        {"a mask switched off", [&] { mask.SetEnabled(false); }},
        {"a mask's picture hidden",
         [&] {
             // The entry before switched the mask off; it is switched on again so that hiding its
             // picture is tested on a working mask.
             mask.SetEnabled(true);
             mask.SetShowMaskGraphic(false);
         }},
        {"a widget switched off", [&] { panel.SetEnabled(false); }},
        {"an object hidden", [&] { faded.SetActive(false); }},
        {"an object made",
         [&] {
             added = &MakeRect(engine, "Added", canvas, 100, 1700, 200, 150);
             added->AddComponent<ui::Image>().SetColor(WidgetScene::Magenta);
         }},
        {"an object destroyed", [&] { Object::Destroy(added); }, 2},
        {"an order among siblings", [&] { scene.box->transform().SetAsLastSibling(); }},
        {"a grid's cells",
         [&] {
             grid.SetCellSize({160, 120});
         }},
        {"a grid's cell hidden", [&] { gridObject.child(0).SetActive(false); }},
        {"a figure that moves",
         [&] {
             mascot.SetEnabled(true);
             mascot.SetAnimation(0, "Character_1_Idle", true);
         },
         20},
    };
    runner.Frame(3);
    for (const Change& change : changes) {
        // The first five frames let the scene settle after the previous change and capture; the
        // five after the count is read must not record anything.
        runner.Frame(5);
        const std::uint64_t recorded = runner.display.recordedFrames();
        runner.Frame(5);
        EXPECT_EQ(runner.display.recordedFrames(), recorded)
            << "a still frame before " << change.what << " is recorded";
        change.apply();
        runner.Frame(change.frames);
        // The count must rise even where the picture stays alike, as when the box goes to the end
        // of its siblings without overlapping one of them.
        EXPECT_GT(runner.display.recordedFrames(), recorded) << change.what;
        const render::Bitmap shown = runner.display.ShownPixels();
        const render::Bitmap whole = runner.display.Capture();
        ASSERT_EQ(shown.byteSize(), whole.byteSize());
        EXPECT_EQ(DifferingPixels(shown, whole), 0) << "stale pixels after " << change.what;
        runner.Frame();  // the capture drew the target: a whole frame again
    }
}
