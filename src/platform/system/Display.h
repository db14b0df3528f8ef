#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FrameHooks.h"
#include "platform/render/Bitmap.h"
#include "platform/render/DrawList.h"
#include "platform/system/DisplayOptions.h"
#include "platform/system/WindowPlace.h"

struct SDL_Window;

namespace ui {
class Canvas;
}
namespace audio {
class Audio;
}
namespace render {
class Renderer;
class SdlRenderer;
}  // namespace render

// The window, the drawing, the input and the sound of the game, as the frame loop sees
// them. With a window: a portrait, resizable, high-DPI SDL window and its renderer, SDL's
// events, sound on SDL's audio device. Headless: no window and no sound, the same scene, layout,
// input and frame loop; screenshots are drawn off-screen. A window that cannot be opened leaves
// the display headless with windowError() saying why (the game then refuses to start); a
// sound device that cannot be opened logs one error and the game goes on silent.
//
// The app makes one Display, hands it to Engine::SetFrameHooks, and the engine calls
// PollInput before the components' Update and Render after the routines of each frame.
//
// Every frame the scene is recorded as a draw list; the screen is cleared, drawn and
// presented only when that list differs from the one last presented (or the window was
// exposed or resized), so a still screen costs almost nothing. A hidden or minimized
// window draws nothing at all. The window is first mapped with its first real frame.
class Display : public FrameHooks {
public:
    // What the last Render cost, in seconds of the steady clock.
    struct FrameCost {
        double draw = 0;     // recording the scene, comparing it, drawing it
        double present = 0;  // showing it
        bool presented = false;
    };

    explicit Display(DisplayOptions options);
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Window events (quit asks the engine to quit; focus and minimize pause and resume),
    // the pointer and keys into Input, canvases fitted to the screen and laid out, then the
    // frame's pointer events through the event system.
    void PollInput(Engine& engine) override;
    // Draws every active canvas of the scene, lowest sorting order first, and shows it.
    void Render(Engine& engine) override;

    // The frame as the scene is now, at the screen's size.
    render::Bitmap Capture();
    // The window's pixels as last presented, read back without drawing, where the renderer
    // keeps its pixels between frames (the software renderer); otherwise Capture().
    render::Bitmap ShownPixels();
    // Capture() as a PNG file; false (with an error line) when it cannot be written.
    bool SavePng(const std::filesystem::path& file);

    // Resizes the window (window pixels), or the headless screen (pixels), as a player
    // dragging the window's edge would; the canvases follow at the next frame.
    void Resize(int width, int height);

    bool headless() const { return window_ == nullptr; }
    // True while the window is hidden or minimized (never headless).
    bool windowHidden() const;
    // True while the application is paused (the window lost focus or was minimized) or the
    // window cannot be seen: the frame loop slows down then.
    bool suspended() const;
    // Waits up to `seconds` for a window event (returns at once headless).
    void WaitForEvents(double seconds);
    // Opens the sound device, once, with a window; the app calls it when the first frame is
    // on screen, since opening a device can take a tenth of a second.
    void OpenSound();
    // Frames presented so far; a frame that equals the one on screen is not presented.
    std::uint64_t presentedFrames() const { return presentedFrames_; }
    // Frames whose scene was recorded; a frame in which nothing drawn changed since the one
    // on screen is not even recorded.
    std::uint64_t recordedFrames() const { return recordedFrames_; }
    const FrameCost& lastFrameCost() const { return lastCost_; }
    // The steady clock's time (seconds, as std::chrono::steady_clock counts them) when the
    // first frame was presented; 0 before.
    double firstPresentTime() const { return firstPresentTime_; }
    // SDL's name for the window's renderer; "null" headless.
    const std::string& rendererName() const { return rendererName_; }
    // The window itself (nullptr headless), for tests that hide or minimize it.
    SDL_Window* window() const { return window_; }
    // The window's size (window pixels) and place on the desktop, to open it there next
    // time; nullopt headless, and while the window is maximized, full-screen or minimized.
    std::optional<WindowPlace> Place() const;
    // The window's title and whether its icon was set.
    std::string title() const;
    bool hasIcon() const { return iconSet_; }
    // Why no window could be opened when one was asked for; empty otherwise.
    const std::string& windowError() const { return windowError_; }
    // The screen's size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    // The colour behind everything.
    static constexpr Color Background{0.11f, 0.13f, 0.18f, 1};

private:
    // What a recorded frame was drawn from: the same key, the same frame.
    struct SceneKey {
        std::uint64_t drawVersion = 0;
        int width = 0;
        int height = 0;
        std::vector<std::pair<const ui::Canvas*, int>> canvases;  // and their orders
        bool operator==(const SceneKey&) const = default;
    };
    SceneKey CurrentKey() const;
    void UpdateScreenSize();
    void DrawScene(render::Renderer& renderer);
    void OpenWindowRenderer();
    // A first window made to fit the screen's usable area; its place, centred there.
    void FitToUsableArea(int& x, int& y);
    // The game's icon from the art, on the window.
    void SetIcon();

    DisplayOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::SdlRenderer> offscreen_;
    std::unique_ptr<audio::Audio> audio_;
    bool videoStarted_ = false;
    // The frame being recorded and the one on screen.
    render::DrawList frame_;
    render::DrawList shown_;
    bool redraw_ = true;
    // The key of the frame on screen (valid while redraw_ is false).
    SceneKey shownKey_;
    std::uint64_t recordedFrames_ = 0;
    bool windowMapped_ = false;
    bool soundTried_ = false;
    std::uint64_t presentedFrames_ = 0;
    FrameCost lastCost_;
    double firstPresentTime_ = 0;
    std::string rendererName_ = "null";
    bool iconSet_ = false;
    std::string windowError_;
};
