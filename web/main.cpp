// The game's entry in the browser. The page's loader (shell/tilecross.js) has mounted the data
// folder from IndexedDB before main runs; main builds the game, hands its frames to the
// browser's frame callback and returns, and the page drives it from then on. A few functions
// are exported for the page and its tests: the state dump and the script commands of the
// desktop's --dump-state and --script, and the page position of a design point.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/render/SvgCache.h"
#include "platform/system/Display.h"
#include "platform/system/Log.h"
#include "platform/text/JsonWriter.h"
#include "platform/ui/Button.h"

namespace {

std::unique_ptr<App>& Game() {
    static std::unique_ptr<App> game;
    return game;
}

// How long each of the latest frames took the game, in seconds, for the benchmark.
constexpr std::size_t MaxFrameTimes = 20000;
std::vector<double>& FrameTimes() {
    static std::vector<double> times;
    return times;
}

// The game keeps to its frame cap (30 a second) however fast the screen refreshes: a
// callback that comes early is let pass.
void OnAnimationFrame() {
    App& app = *Game();
    static double last = 0;
    const double now = emscripten_get_now() / 1000.0;
    const int cap = app.engine().targetFrameRate;
    // A frame of a 60 Hz screen comes a little early now and then; 2 ms of slack keeps a
    // 30-a-second cap from dropping to 20.
    if (cap > 0 && last > 0 && now - last < 1.0 / cap - 0.002) {
        return;
    }
    last = now;
    const bool going = app.Step();
    FrameTimes().push_back(emscripten_get_now() / 1000.0 - now);
    if (FrameTimes().size() > MaxFrameTimes) {
        FrameTimes().erase(FrameTimes().begin(), FrameTimes().begin() + MaxFrameTimes / 2);
    }
    if (!going) {
        emscripten_cancel_main_loop();
    }
}

// The canvas's size in the screen's pixels: its CSS size, which the page sets, times the
// screen's pixel ratio. The game's window is that many pixels.
void CanvasPixelSize(int& width, int& height) {
    double w = 0;
    double h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    width = static_cast<int>((w >= 100 ? w : 390) * ratio + 0.5);
    height = static_cast<int>((h >= 100 ? h : 844) * ratio + 0.5);
}

// A point of the screen (pixels, y up) on the canvas, in CSS pixels from its top left: "x y".
std::string ScreenToCss(Vector2 screen) {
    const Display& display = Game()->display();
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double x = screen.x * cssWidth / display.pixelWidth();
    const double y = (display.pixelHeight() - screen.y) * cssHeight / display.pixelHeight();
    return std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

extern "C" {

// The session state as JSON, the same document as the desktop's --dump-state and the
// script's dump; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* tilecross_state() {
    const std::string json = Game() ? Game()->StateJson() : std::string("{}");
    char* copy = static_cast<char*>(std::malloc(json.size() + 1));
    std::memcpy(copy, json.c_str(), json.size() + 1);
    return copy;
}

// What the benchmark reads: the page's clock (ms from the start of the navigation) when the
// first frame was handed to the browser to show, and the time each game frame took (ms)
// since the last call, which forgets them.
EMSCRIPTEN_KEEPALIVE char* tilecross_frame_report() {
    JsonWriter json;
    json.BeginObject();
    json.Key("firstPresentMs").Double(Game() ? Game()->display().firstPresentTime() * 1000.0 : 0);
    json.Key("frameMs").BeginArray();
    for (const double seconds : FrameTimes()) {
        json.Double(seconds * 1000.0);
    }
    json.EndArray();
    json.EndObject();
    FrameTimes().clear();
    const std::string text = json.str();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Runs script commands (one a line, as in --script files) on the running game, with its
// frames on the page's clock; "" on success, else the error. The caller frees it.
EMSCRIPTEN_KEEPALIVE char* tilecross_run_script(const char* text) {
    std::string error;
    if (!Game()) {
        error = "the game is not running";
    } else {
        try {
            Game()->scripts().Run(text);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    char* copy = static_cast<char*>(std::malloc(error.size() + 1));
    std::memcpy(copy, error.c_str(), error.size() + 1);
    return copy;
}

// Where a point of the design resolution (1080 x 1920, y down, as the state dump gives
// tiles) is on the game's canvas, in CSS pixels from its top left corner: "x y".
EMSCRIPTEN_KEEPALIVE const char* tilecross_design_to_page(float x, float y) {
    static std::string answer;
    answer = Game() ? ScreenToCss(Input::DesignToScreen({x, y})) : "";
    return answer.c_str();
}

// Where the button that the script's `click NAME` would press has its centre on the canvas,
// as tilecross_design_to_page gives it; "" when no active, interactable button has the name.
EMSCRIPTEN_KEEPALIVE const char* tilecross_button_center(const char* name) {
    static std::string answer;
    ui::EventSystem* events = ui::EventSystem::current();
    ui::Button* button = Game() && events != nullptr ? events->FindButton(name) : nullptr;
    answer = button != nullptr ? ScreenToCss(button->ScreenCenter()) : "";
    return answer.c_str();
}

// The page's size changed (a resize, a rotation, the safe areas, another pixel ratio): the
// window follows the canvas's new size.
EMSCRIPTEN_KEEPALIVE void tilecross_resize() {
    if (Game()) {
        int width = 0;
        int height = 0;
        CanvasPixelSize(width, height);
        Game()->display().Resize(width, height);
    }
}

}  // extern "C"

int main(int argc, char** argv) {
    AppOptions options;
    // The page passes the folder it keeps in IndexedDB, which holds the progress, the
    // settings store and the window's state alike, and what its address asks for:
    // lang=tr|en and seed=N.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key(argv[i]);
        const std::string value(argv[i + 1]);
        if (key == "--data-dir") {
            options.dataDir = value;
        } else if (key == "--lang" && (value == "tr" || value == "en")) {
            options.lang = value;
        } else if (key == "--seed") {
            std::uint64_t seed = 0;
            const char* end = value.data() + value.size();
            if (const auto [stop, error] = std::from_chars(value.data(), end, seed);
                error == std::errc{} && stop == end) {
                options.seed = seed;
            }
        }
    }
    CanvasPixelSize(options.windowWidth, options.windowHeight);
    options.windowSizeGiven = true;
    try {
        Game() = std::make_unique<App>(std::move(options));
        // The cache folder is in the page's memory and gone with the page: rasters kept there
        // would only take memory twice and time to write.
        render::SvgCache::Shared().SetDiskCache({});
    } catch (const std::exception& e) {
        Log::Error(std::string("Tilecross could not start: ") + e.what());
        return 1;
    }
    emscripten_set_main_loop(&OnAnimationFrame, 0, false);
    return 0;
}
