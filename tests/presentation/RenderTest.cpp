/*
 * Draws one widget scene through the display and probes single pixels at design coordinates to see
 * that each widget landed where it belongs. RenderAndCheck builds the scene, runs frames, saves a
 * PNG, reads it back through LoadPng and hands it to ExpectWidgetSceneLayout, so the saved file is
 * tested and not only the frame in memory. The headless and the windowed test share that path. The
 * last two tests leave the PNG out: one captures at another screen size, the other counts draw
 * calls on a renderer of its own.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "SceneRunner.h"
#include "WidgetScene.h"
#include "platform/core/RectTransform.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Canvas.h"
#include "support/TempFolder.h"
#include "support/WindowTest.h"

namespace {

// A file cairo cannot read gives a default bitmap instead of an error; the size checks in
// ExpectWidgetSceneLayout are what then report it.
render::Bitmap LoadPng(const std::filesystem::path& file) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> s(
        cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    // Cairo returns a surface object even when loading fails, so the status is tested and not the
    // pointer.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        return {};
    }
    const int w = cairo_image_surface_get_width(s.get());
    const int h = cairo_image_surface_get_height(s.get());
    render::Bitmap out(w, h);
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    // The stride is in bytes and may be more than w * 4, so each row is found from it before the
    // cast to 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
            // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xff804020 gives
            // 128/255, 64/255 and 32/255. The stored alpha is dropped and the result is opaque.
            out.SetPixel(
                x, y,
                {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, 1});
        }
    }
    return out;
}

// The weights add up to 1, so black gives 0, white gives 1 and a grey keeps its own value.
float Luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Every widget of the scene where it belongs, in the colours it was given.
void ExpectWidgetSceneLayout(const render::Bitmap& png) {
    // A wrong size ends this function at once, before pixels are looked up in a picture that
    // cannot match.
    ASSERT_EQ(png.width(), 540);
    ASSERT_EQ(png.height(), 960);
    auto at = [&png](float x, float y) { return PixelAtDesign(png, x, y); };
    const Color bg = WidgetScene::Background;
    EXPECT_TRUE(Near(at(20, 20), bg)) << "corner shows the background";
    EXPECT_TRUE(Near(at(160, 160), WidgetScene::Red)) << "flat image";
    // Only the leading channel is tested here, by a margin of 0.2, so shading in the sprite does
    // not matter.
    const Color green = at(520, 160);
    EXPECT_TRUE(green.g > green.r + 0.2f && green.g > green.b + 0.2f) << "sliced sprite";
    EXPECT_TRUE(Near(at(955, 125), WidgetScene::Blue)) << "radial fill covers 12 to 3 o'clock";
    EXPECT_TRUE(Near(at(825, 125), bg)) << "radial fill leaves 9 to 12 o'clock empty";
    EXPECT_TRUE(Near(at(955, 255), bg)) << "radial fill leaves 3 to 6 o'clock empty";
    int dark = 0;
    // 480 probes along one line through the label; more than 20 must be darker than 0.4, which
    // proves strokes without tying the test to glyph shapes.
    for (float x = 60; x < 1020; x += 2) {
        dark += Luminance(at(x, 440)) < 0.4f ? 1 : 0;
    }
    EXPECT_GT(dark, 20) << "the Turkish label draws glyphs";
    EXPECT_TRUE(Near(at(1010, 440), bg)) << "the label ends inside its rectangle";
    const Color button = at(120, 640);
    EXPECT_GT(button.b, button.r + 0.2f) << "the upper button covers the lower one";
    EXPECT_TRUE(Near(at(790, 640), Color{bg.r * 0.5f, bg.g * 0.5f, bg.b * 0.5f, 1}))
        << "group alpha 0.5 over black";
    EXPECT_TRUE(Near(at(300, 900), WidgetScene::Magenta)) << "inside the mask";
    EXPECT_TRUE(Near(at(500, 900), bg)) << "the mask clips the overflow";
    const Color filled = at(730, 970);
    // With three columns, cell 4 is 1 * 3 + 1. Any other column count would move it away from this
    // point.
    EXPECT_GT(filled.b, filled.r + 0.2f) << "grid cell 4 at row 1, column 1";
    EXPECT_TRUE(Near(at(610, 850), Color::Hex(0xeef3f9), 0.06f)) << "grid cell 0";
    EXPECT_TRUE(Near(at(950, 850), bg)) << "no fourth column";
    EXPECT_TRUE(Near(at(260, 1200), WidgetScene::Red)) << "scroll row 0";
    EXPECT_TRUE(Near(at(260, 1400), WidgetScene::Blue)) << "scroll row 1";
    const Color body = at(860, 1500);
    // Category 1 wears the seed look of config/characters/1.json: warm browns.
    EXPECT_TRUE(body.r > body.g + 0.08f && body.g > body.b + 0.1f) << "mascot of category 1";
    const Color orange = at(340, 1800);
    EXPECT_TRUE(orange.r > orange.g + 0.1f && orange.g > orange.b + 0.2f) << "selected tile";
    const Color egg = at(540, 1790);
    EXPECT_TRUE(egg.r > 0.8f && egg.g > 0.6f && egg.b < 0.4f) << "gold egg";
}

// A failed assertion in here returns to the calling test, which then carries on with its next
// line.
void RenderAndCheck(SceneRunner& runner, const std::filesystem::path& file) {
    WidgetScene::Build(runner.engine);
    runner.Frame(2);
    ASSERT_TRUE(runner.display.SavePng(file));
    // TILECROSS_KEEP_SCREENSHOTS=DIR keeps the pictures for a person to look at.
    if (const char* keep = std::getenv("TILECROSS_KEEP_SCREENSHOTS")) {
        // The copy throws if it fails, and the directory is not created here, so it has to exist
        // beforehand.
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const render::Bitmap png = LoadPng(file);
    ExpectWidgetSceneLayout(png);
}

}  // namespace

TEST(WidgetSceneRender, HeadlessScreenshotShowsEveryWidgetInPlace) {
    TempFolder tmp;
    SceneRunner runner;
    ASSERT_TRUE(runner.display.headless());
    RenderAndCheck(runner, tmp / "headless.png");
    // The share routine reads the same frame through the installed capture.
    const render::Bitmap shot = render::ScreenCapture::Capture();
    EXPECT_TRUE(Near(PixelAtDesign(shot, 160, 160), WidgetScene::Red));
}

// Runs in a real window; CI runs it under Xvfb with TILECROSS_REQUIRE_WINDOW=1, elsewhere it
// is skipped when no window can be opened.
TEST(WidgetSceneRender, WindowScreenshotShowsEveryWidgetInPlace) {
    TILECROSS_NEED_DISPLAY();
    TempFolder tmp;
    // The size stays 540 by 960 because the shared layout checks assert exactly that.
    SceneRunner runner(DisplayOptions{false, 540, 960});
    TILECROSS_NEED_WINDOW(runner.display);
    RenderAndCheck(runner, tmp / "window.png");
}

TEST(WidgetSceneRender, CaptureFollowsTheScreenSize) {
    // 700 / 300 is about 2.33 against 1.78 for 16:9, so the width decides the scale.
    SceneRunner runner(DisplayOptions{true, 300, 700});
    WidgetScene::Build(runner.engine);
    runner.Frame();
    const render::Bitmap shot = runner.display.Capture();
    EXPECT_EQ(shot.width(), 300);
    EXPECT_EQ(shot.height(), 700);
    // A taller screen than 9:16 keeps the full design width: the red box is still there.
    EXPECT_TRUE(Near(PixelAtDesign(shot, 160, 160), WidgetScene::Red));
}

TEST(WidgetSceneRender, AMaskedPartOffScreenIsNotDrawn) {
    SceneRunner runner;
    const WidgetScene scene = WidgetScene::Build(runner.engine);
    runner.Frame();
    render::NullRenderer renderer(540, 960);
    // Both counts come from the same steps, and the comparison below relies on Begin starting the
    // count afresh.
    const auto draws = [&] {
        renderer.Begin(Color::White());
        scene.canvas->Draw(renderer);
        return renderer.drawCalls();
    };
    const std::uint64_t seen = draws();
    // The mask and its overflowing child, moved a screen width to the right.
    RectTransform& mask = *scene.root->Find("Mask")->rectTransform();
    // No engine frame runs between the move and the second count, so Draw itself has to notice the
    // new position.
    mask.SetAnchoredPosition(mask.anchoredPosition() + Vector2{1080, 0});
    // Only the mask's own picture still goes to the renderer, clipped away there.
    EXPECT_EQ(draws(), seen - 1);
}
