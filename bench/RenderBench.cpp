/*
 * Measures drawing one canvas of tiles and labels in three ways: repeated frames into an offscreen
 * SDL renderer, a first frame built from nothing, and a walk through a renderer that makes no
 * pixels. BuildScene supplies the same widgets to each, so the differences come from the renderer,
 * the size and what is already rasterized. Each benchmark also reports the process's peak memory.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/system/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// 100 tiles, each an image with a text label: 200 widgets.
ui::Canvas& BuildScene(Engine& engine, int width, int height) {
    SceneObject& root = *engine.CreateObject("Canvas", nullptr, true).get();
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.FitToScreen(width, height);
    const char* words[] = {"Ş", "Ğ", "İ", "ö", "ç", "A", "K", "E", "L", "M"};
    for (int i = 0; i < 100; ++i) {
        SceneObject& tile =
            *engine.CreateObject("tile_" + std::to_string(i), &root.transform(), true).get();
        RectTransform& rt = *tile.rectTransform();
        // Anchors and pivot sit at the parent's top left corner, so x grows to the right and y
        // must be negative to go down.
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetPivot({0, 1});
        rt.SetSizeDelta({96, 96});
        // Ten tiles to a row, with i / 10 as an integer division giving the row. Tile 37 is in
        // column 7, row 3, at x = 20 + 728 = 748 and y = -(200 + 450) = -650.
        rt.SetAnchoredPosition({20.0f + (i % 10) * 104.0f, -(200.0f + (i / 10) * 150.0f)});
        tile.AddComponent<ui::Image>().SetSprite(ui::Sprite(i % 3 == 0 ? "tile_selected" : "tile"));
        SceneObject& label = *engine.CreateObject("letter", &tile.transform(), true).get();
        label.rectTransform()->Stretch();
        auto& text = label.AddComponent<ui::Text>();
        // The number makes every label's text different, so no two tiles share a string: tile 0
        // reads "Ş0" and tile 10 "Ş10".
        text.SetText(std::string(words[i % 10]) + std::to_string(i));
        text.SetFontSize(36);
        text.SetColor(Color::Hex(0x2b2d42));
    }
    return canvas;
}

// The figure is a high-water mark of the whole process and never falls, so it includes the peaks
// of benchmarks run earlier in the same process.
double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One frame of the scene drawn into pixels, as the headless screenshot draws it.
void BM_DrawFrame200Widgets(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    // Multiplying before dividing keeps the integer ratio exact: 540 gives 960 and 1080 gives
    // 1920, while 16 / 9 on its own would be 1.
    const int height = width * 16 / 9;
    Engine engine(std::make_shared<FakeClock>());
    ui::Canvas& canvas = BuildScene(engine, width, height);
    auto renderer = render::SdlRenderer::Offscreen(width, height);
    renderer->Begin(Color::White());
    canvas.Draw(*renderer);  // first frame rasterizes the art and the text
    for (auto _ : state) {
        renderer->Begin(Color::White());
        canvas.Draw(*renderer);
        renderer->Present();
    }
    state.counters["drawCalls"] = static_cast<double>(renderer->drawCalls());
    state.counters["peakRssMiB"] = PeakResidentMiB();
}
BENCHMARK(BM_DrawFrame200Widgets)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// The same frame with the first rasterization of art and text included.
void BM_FirstFrame200Widgets(benchmark::State& state) {
    // Engine, scene and renderer are local to the loop body, so nothing rasterized carries over
    // through them, and building and destroying them is timed too.
    for (auto _ : state) {
        Engine engine(std::make_shared<FakeClock>());
        ui::Canvas& canvas = BuildScene(engine, 540, 960);
        auto renderer = render::SdlRenderer::Offscreen(540, 960);
        renderer->Begin(Color::White());
        canvas.Draw(*renderer);
        renderer->Present();
    }
    state.counters["peakRssMiB"] = PeakResidentMiB();
}
BENCHMARK(BM_FirstFrame200Widgets)->Unit(benchmark::kMillisecond)->Iterations(5);

// Headless runs walk the scene without pixels.
void BM_NullFrame200Widgets(benchmark::State& state) {
    Engine engine(std::make_shared<FakeClock>());
    ui::Canvas& canvas = BuildScene(engine, 540, 960);
    render::NullRenderer renderer(540, 960);
    for (auto _ : state) {
        renderer.Begin(Color::White());
        canvas.Draw(renderer);
    }
    state.counters["peakRssMiB"] = PeakResidentMiB();
}
BENCHMARK(BM_NullFrame200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
