#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/DisplayOptions.h"
#include "platform/FrameHooks.h"
#include "platform/WindowPlace.h"
#include "platform/render/Bitmap.h"

struct SDL_Window;

namespace audio {
class Audio;
}
namespace render {
class Renderer;
class SdlRenderer;
}  // namespace render

// The window, the drawing, the input and the sound of the game, as the frame loop sees
// them. With a window: a portrait, resizable, high-DPI SDL window and its renderer, SDL's
// events, SDL_mixer sound. Headless: no window and no sound, the same scene, layout, input
// and frame loop; screenshots are drawn off-screen. A window or sound device that cannot
// be opened logs one error and the game goes on headless or silent.
//
// The app makes one Display, hands it to Engine::SetFrameHooks, and the engine calls
// PollInput before the components' Update and Render after the routines of each frame.
class Display : public FrameHooks {
public:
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
    // Capture() as a PNG file; false (with an error line) when it cannot be written.
    bool SavePng(const std::filesystem::path& file);

    // Resizes the window (window pixels), or the headless screen (pixels), as a player
    // dragging the window's edge would; the canvases follow at the next frame.
    void Resize(int width, int height);

    bool headless() const { return window_ == nullptr; }
    // The window's size (window pixels) and place on the desktop, to open it there next
    // time; nullopt headless, and while the window is maximized, full-screen or minimized.
    std::optional<WindowPlace> Place() const;
    // The window's title and whether its icon was set.
    std::string title() const;
    bool hasIcon() const { return iconSet_; }
    // The screen's size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    // The colour behind everything.
    static constexpr Color Background{0.11f, 0.13f, 0.18f, 1};

private:
    void UpdateScreenSize();
    void DrawScene(render::Renderer& renderer);
    // The game's icon from the art, on the window.
    void SetIcon();

    DisplayOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::SdlRenderer> offscreen_;
    std::unique_ptr<audio::Audio> audio_;
    bool videoStarted_ = false;
    bool iconSet_ = false;
};
