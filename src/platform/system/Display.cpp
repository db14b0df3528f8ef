#include "platform/system/Display.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SdlAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/net/Share.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SvgCache.h"
#include "platform/system/Device.h"
#include "platform/system/Log.h"
#include "platform/text/Url.h"
#include "platform/ui/Canvas.h"

namespace {

// Looks only at the root objects, so a canvas deeper in the tree is not listed here. The stable
// sort keeps the engine's root order among equals: roots with sorting orders 1, 0, 1 come out as
// the 0, then the first 1, then the second 1. The pointers are borrowed from the scene, so the
// list is built anew for each use and not stored.
std::vector<ui::Canvas*> CanvasesBottomFirst(Engine& engine) {
    std::vector<ui::Canvas*> canvases;
    for (SceneObject* root : engine.RootObjects()) {
        if (!root->activeInHierarchy()) {
            continue;
        }
        if (ui::Canvas* c = root->GetComponent<ui::Canvas>(); c != nullptr && c->enabled()) {
            canvases.push_back(c);
        }
    }
    std::stable_sort(
        canvases.begin(), canvases.end(),
        [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

// The steady clock does not jump when the system time is set, so differences between two readings
// are true durations; a single reading has no calendar meaning.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// TILECROSS_RENDERER=auto|software|accelerated, when set, overrides the automatic choice
// (a choice on the command line overrides both).
DisplayOptions::RendererChoice ChoiceFromEnvironment(DisplayOptions::RendererChoice given) {
    using Choice = DisplayOptions::RendererChoice;
    if (given != Choice::Automatic) {
        return given;
    }
    const char* value = std::getenv("TILECROSS_RENDERER");
    // A variable that is set but empty counts as not set, without a warning.
    if (value == nullptr || *value == '\0') {
        return given;
    }
    const std::string v(value);
    if (v == "software") {
        return Choice::Software;
    }
    if (v == "accelerated") {
        return Choice::Accelerated;
    }
    if (v != "auto") {
        Log::Warning("Display: TILECROSS_RENDERER='" + v +
                     "' is not auto, software or accelerated; choosing automatically");
    }
    // Reached for "auto" and, after the warning, for an unknown word; given is Automatic here,
    // since other values returned at the top.
    return given;
}

// A good part of the window's title bar would be on a screen there: a place stored on
// another desktop (a screen since unplugged) must not open the window out of reach.
bool OnSomeScreen(int x, int y, int width) {
    // A strip 40 high at the window's top stands for the title bar, and one screen must show at
    // least 100 of its width and 20 of its height. On a single 1920x1080 screen at 0,0 a window
    // 800 wide passes at x = 1800 (120 seen) but not at x = 1850 (70 seen), and y = -30 fails with
    // 10 rows seen. A window narrower than 100 must be seen in its full width.
    const SDL_Rect bar{x, y, width, 40};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect screen{};
        SDL_Rect seen{};
        if (SDL_GetDisplayBounds(i, &screen) == 0 && SDL_IntersectRect(&bar, &screen, &seen) &&
            seen.w >= std::min(width, 100) && seen.h >= 20) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Each failure on the way to a window ends with window_ null and windowError_ filled, and then
// shares the headless branch below. That branch or OpenWindowRenderer sets renderer_, which the
// rest of the class uses without a null check.
Display::Display(DisplayOptions options) : options_(options) {
    // The lower bound also keeps FitToUsableArea from dividing by zero.
    options_.width = std::clamp(options_.width, 16, 8192);
    options_.height = std::clamp(options_.height, 16, 8192);
    if (!options_.headless) {
        // SDL reads this hint while its video subsystem starts, so it has to be set before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        // The game takes no typed text, yet SDL opens the X input method, which parses the
        // locale's whole compose table (a sixth of the time to the first frame). Without a
        // compose file of the player's own it reads none; the variable is gone again before
        // anything the game starts could inherit it.
        const bool composeUnset = std::getenv("XCOMPOSEFILE") == nullptr;
        // The flag is remembered so that the unset after the start removes only the value put here
        // and leaves a player's own setting alone.
        if (composeUnset) {
            setenv("XCOMPOSEFILE", "/dev/null", 0);
        }
        const int videoError = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (composeUnset) {
            unsetenv("XCOMPOSEFILE");
        }
        // Without any display SDL falls back to its offscreen driver, whose window nobody
        // sees; only a player who asks for it (SDL_VIDEODRIVER) gets one.
        const char* driver = videoError == 0 ? SDL_GetCurrentVideoDriver() : nullptr;
        const bool unseen = driver != nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr &&
                            (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
        // Two different failures meet here: SDL did not start at all, or it started on a driver
        // that shows nothing.
        if (videoError != 0 || unseen) {
            const char* x = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            // SDL_GetError says something useful only when the start failed; for an unseen driver
            // the start succeeded, so the reason is put together from the environment. With
            // DISPLAY=:5 it reads "the display named by DISPLAY=:5 cannot be reached"; DISPLAY is
            // named before WAYLAND_DISPLAY when both are set.
            const std::string why =
                !unseen ? std::string(SDL_GetError())
                : (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0')
                    ? std::string("the display named by ") +
                          (x != nullptr && *x != '\0' ? "DISPLAY=" + std::string(x)
                                                      : "WAYLAND_DISPLAY=" + std::string(wayland)) +
                          " cannot be reached"
                    : std::string("neither DISPLAY nor WAYLAND_DISPLAY names one");
            windowError_ = "no display could be opened (" + why + ")";
            Log::Error("Display: " + windowError_);
            // Only in this case did the subsystem start, so only here is it stopped. videoStarted_
            // stays false, which keeps the destructor from stopping it a second time.
            if (unseen) {
                SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            }
        } else {
            videoStarted_ = true;
            int x = SDL_WINDOWPOS_CENTERED;
            int y = SDL_WINDOWPOS_CENTERED;
            // A stored place counts only with both coordinates and on a present screen. It then
            // skips the fitting, so a window put back where it was keeps its stored size.
            if (options_.x && options_.y &&
                OnSomeScreen(*options_.x, *options_.y, options_.width)) {
                x = *options_.x;
                y = *options_.y;
            } else if (options_.fitToScreen) {
                FitToUsableArea(x, y);
            }
            // Hidden until the first frame is drawn, so that the player never sees an empty
            // window.
#ifdef __EMSCRIPTEN__
            // In the browser the page sizes the canvas (CSS pixels) and the window is the
            // canvas's own pixels, the screen's, which even SDL's software framebuffer then
            // fills: the page asks for a new size on a resize or a rotation.
            const Uint32 flags = SDL_WINDOW_HIDDEN;
#else
            const Uint32 flags =
                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
#endif
            window_ = SDL_CreateWindow("Tilecross", x, y, options_.width, options_.height, flags);
            if (window_ == nullptr) {
                windowError_ = std::string("cannot open a window (") + SDL_GetError() + ")";
                Log::Error("Display: " + windowError_);
            } else {
                SDL_SetWindowMinimumSize(window_, 180, 320);
                SetIcon();
                try {
                    // A window without a renderer is of no use: it is destroyed and window_
                    // cleared, so the code below falls back to the headless renderer while
                    // windowError_ keeps the reason.
                    OpenWindowRenderer();
                } catch (const std::exception& e) {
                    windowError_ = e.what();
                    Log::Error("Display: " + windowError_);
                    SDL_DestroyWindow(window_);
                    window_ = nullptr;
                }
            }
        }
    }
    if (window_ != nullptr) {
        // Sets the current choice once more, now that there is a window for it to act on.
        Device::SetNeverSleep(Device::neverSleep());
        // SDL reports success as 0, while these hooks answer true for success. They are installed
        // only with a window, and the destructor removes them under the same condition.
        Share::SetClipboard(
            [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
        Url::SetLauncher([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
        // The sound device opens once the first frame is on screen (OpenSound); until then
        // effects play silently.
        audio::Audio::Install(nullptr);
    } else {
        renderer_ = std::make_unique<render::NullRenderer>(options_.width, options_.height);
        audio::Audio::Install(nullptr);
    }
    // Needs renderer_, because the pixel size is read from it.
    UpdateScreenSize();
    // The callback holds this, so the destructor must take it out before the display is gone.
    render::ScreenCapture::Install([this] { return Capture(); });
}

// Shrinks options_ in place and sets x and y; if the usable area cannot be read, x and y keep the
// caller's centred default. For a 720x1280 window on a usable area of 1366x688 at 0,0, the height
// left is 640 and the scale 0.5, which gives 360x640 at x = 503, y = 48.
void Display::FitToUsableArea(int& x, int& y) {
    // Room above the window for the title bar that the window manager adds.
    constexpr int TitleBar = 48;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= TitleBar) {
        return;
    }
    // The 1.0 in the list means a window is shrunk but never enlarged. One scale for both sides
    // keeps its proportions, unless a floor below takes effect.
    const double scale = std::min({1.0, static_cast<double>(usable.w) / options_.width,
                                   static_cast<double>(usable.h - TitleBar) / options_.height});
    if (scale < 1.0) {
        // The floors 180 and 320 match the minimum size the constructor sets on the window.
        const int width = std::max(180, static_cast<int>(options_.width * scale));
        const int height = std::max(320, static_cast<int>(options_.height * scale));
        Log::Info("Display: a first window of " + std::to_string(width) + "x" +
                  std::to_string(height) + " fits the screen's usable " + std::to_string(usable.w) +
                  "x" + std::to_string(usable.h));
        options_.width = width;
        options_.height = height;
    }
    x = usable.x + (usable.w - options_.width) / 2;
    y = usable.y + TitleBar + (usable.h - TitleBar - options_.height) / 2;
}

// An exception thrown in here is caught by the constructor, which then gives up the window.
void Display::OpenWindowRenderer() {
    using Choice = DisplayOptions::RendererChoice;
    const Choice choice = ChoiceFromEnvironment(options_.renderer);
    std::unique_ptr<render::SdlRenderer> renderer;
    if (choice == Choice::Automatic && std::getenv("SDL_RENDER_DRIVER") == nullptr) {
        renderer = render::SdlRenderer::ForWindowAutomatic(window_);
    } else {
        // An explicit choice, or SDL's own SDL_RENDER_DRIVER, which SDL then follows.
        renderer = render::SdlRenderer::ForWindow(window_, choice != Choice::Software);
    }
    // Read before the move below, which leaves the local pointer empty.
    rendererName_ = renderer->description();
    Log::Info("Display: drawing with the " + rendererName_ + " renderer");
    renderer_ = std::move(renderer);
}

// The order matters: the global hooks are cleared before the objects behind them go, the renderer
// goes before the window it draws into, and SDL's video stops last.
Display::~Display() {
    // The main camera is not owned by the display, so it is given the canvas reference size
    // instead of keeping that of a screen that is gone.
    render::Camera::main().SetPixelSize(static_cast<int>(ui::Canvas::ReferenceWidth),
                                        static_cast<int>(ui::Canvas::ReferenceHeight));
    render::ScreenCapture::Install(nullptr);
    audio::Audio::Install(nullptr);
    audio_.reset();
    offscreen_.reset();
    renderer_.reset();
    if (window_ != nullptr) {
        Share::SetClipboard(nullptr);
        Url::SetLauncher(nullptr);
        SDL_DestroyWindow(window_);
    }
    // Separate from the window check, since video may have started although the window or its
    // renderer failed.
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void Display::SetIcon() {
    constexpr int Side = 128;
    render::SvgCache& art = render::SvgCache::Shared();
    if (!art.IsValid("icon")) {
        return;  // the cache has said why
    }
    const std::shared_ptr<const render::Bitmap> icon = art.Get("icon", Side, Side);
    // SDL wants pixels it may write to; it copies them into the window's icon.
    std::vector<std::uint8_t> pixels(icon->data(), icon->data() + icon->byteSize());
    // The surface borrows the vector's memory and does not copy it, so pixels must live until the
    // surface is freed. A row is width * 4 bytes, 512 for an icon 128 wide, and RGBA32 means the
    // byte order R, G, B, A on any machine.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon->width(), icon->height(), 32,
                                           icon->width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Warning(std::string("Display: cannot make the window's icon (") + SDL_GetError() +
                     ")");
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    iconSet_ = true;
}

std::optional<WindowPlace> Display::Place() const {
    if (window_ == nullptr) {
        return std::nullopt;
    }
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // In these states the position and size are not those of the ordinary window, so storing them
    // would open the next window wrongly.
    if ((flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) {
        return std::nullopt;
    }
    WindowPlace place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    return place;
}

std::string Display::title() const {
    return window_ != nullptr ? SDL_GetWindowTitle(window_) : "";
}

// The renderer's size, not the window's: on a high-DPI screen a window 360 wide may have 720
// pixels.
int Display::pixelWidth() const {
    return renderer_->width();
}
int Display::pixelHeight() const {
    return renderer_->height();
}

// windowMapped_ is needed because the window is created hidden. Without it Render would return
// early on the first frame and never reach the call that shows the window.
bool Display::windowHidden() const {
    return window_ != nullptr && windowMapped_ &&
           (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

bool Display::suspended() const {
    return window_ != nullptr && (windowHidden() || Device::paused());
}

// Rounds to whole milliseconds: 0.0166 s waits up to 17 ms, while 0.0004 s becomes 0 and only
// checks the queue.
void Display::WaitForEvents(double seconds) {
    if (window_ == nullptr || seconds <= 0) {
        return;
    }
    // Leaves the event queued for the next frame's PollInput.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0 + 0.5));
}

// The size is held to the same range as in the constructor. The camera is updated at once from the
// renderer's size; PollInput repeats that each frame, which picks up a window size that takes
// effect later.
void Display::Resize(int width, int height) {
    redraw_ = true;
    width = std::clamp(width, 16, 8192);
    height = std::clamp(height, 16, 8192);
    if (window_ != nullptr) {
        SDL_SetWindowSize(window_, width, height);
    } else if (auto* null = dynamic_cast<render::NullRenderer*>(renderer_.get())) {
        null->Resize(width, height);
    }
    UpdateScreenSize();
}

void Display::UpdateScreenSize() {
    render::Camera::main().SetPixelSize(pixelWidth(), pixelHeight());
}

// The order is events, then screen size, then layout, then pointer handling, so that pointers meet
// canvases laid out for the current size. Without a window only the SDL part is skipped; input
// queued in other ways is still processed.
void Display::PollInput(Engine& engine) {
    if (window_ != nullptr) {
        int ww = 1;
        int wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // SDL gives the pointer in window units, which may be larger than pixels. With a 360x640
        // window and a 720x1280 renderer both factors are 2, so a click at (100, 40) becomes (200,
        // 1280 - 80) = (200, 1200). The max guards against a division by zero.
        const float sx = static_cast<float>(pixelWidth()) / std::max(ww, 1);
        const float sy = static_cast<float>(pixelHeight()) / std::max(wh, 1);
        // Window coordinates (y down) to screen pixels (y up).
        auto toScreen = [&](int x, int y) {
            return Vector2{x * sx, static_cast<float>(pixelHeight()) - y * sy};
        };
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            switch (e.type) {
                case SDL_QUIT:
                    engine.Quit();
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            // What was on screen may be gone.
                            redraw_ = true;
                            break;
                        default:
                            break;
                    }
                    // A second switch on the same event: the one above decides about redrawing,
                    // this one about pausing. Losing focus and being minimized often come
                    // together, and Device drops the repeated state.
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED:
                            Device::NotifyPause(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED:
                            redraw_ = true;
                            Device::NotifyPause(false);
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        Input::QueuePointerDown(toScreen(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        Input::QueuePointerUp(toScreen(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    Input::QueuePointerMove(toScreen(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEWHEEL: {
                    int mx = 0;
                    int my = 0;
                    // The pointer's place is asked from SDL's mouse state, so that the scroll goes
                    // to what lies under it.
                    SDL_GetMouseState(&mx, &my);
                    // SDL marks a wheel whose direction the system has reversed; the sign is
                    // turned back, so 1.5 becomes -1.5.
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    Input::QueueScroll(toScreen(mx, my),
                                       {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
                    break;
                }
                case SDL_KEYDOWN:
                    // Key repeats are dropped, so holding the key down counts as one press.
                    // Android's back button acts as Escape.
                    if (e.key.repeat == 0 &&
                        (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                        Input::QueueKeyDown(Input::KeyCode::Escape);
                    }
                    break;
                default:
                    break;
            }
        }
    }
    UpdateScreenSize();
    const auto canvases = CanvasesBottomFirst(engine);
    for (ui::Canvas* c : canvases) {
        c->FitToScreen(pixelWidth(), pixelHeight());
        c->ApplyLayout();
    }
    // Called even when no event system is active, so the input frame still advances.
    const auto events = Input::BeginFrame();
    if (ui::EventSystem* es = ui::EventSystem::current();
        es != nullptr && es->isActiveAndEnabled()) {
        es->Process(events);
    }
}

// Serves the draw list, the window's renderer and the off-screen one alike. The canvases are
// fitted to the target passed in, which is why layout runs again here.
void Display::DrawScene(render::Renderer& renderer) {
    if (!Engine::HasCurrent()) {
        return;
    }
    for (ui::Canvas* c : CanvasesBottomFirst(Engine::Current())) {
        c->FitToScreen(renderer.width(), renderer.height());
        c->ApplyLayout();
        c->Draw(renderer);
    }
}

// Cheap to build compared with recording the scene. Only active, enabled canvases are listed, so
// switching one off or changing its order gives a different key even if drawVersion stays the
// same.
Display::SceneKey Display::CurrentKey() const {
    SceneKey key;
    if (!Engine::HasCurrent()) {
        return key;
    }
    key.drawVersion = Engine::Current().drawVersion();
    key.width = pixelWidth();
    key.height = pixelHeight();
    for (const ui::Canvas* c : CanvasesBottomFirst(Engine::Current())) {
        key.canvases.emplace_back(c, c->sortingOrder);
    }
    return key;
}

// Two checks save work: an equal key skips the recording, and an equal draw list skips the drawing
// and presenting. The early returns leave lastCost_.presented false.
void Display::Render(Engine&) {
    lastCost_ = {};
    render::SvgCache::Shared().Tidy();
    if (windowHidden()) {
        return;  // nothing can be seen
    }
    const double start = SteadySeconds();
    // With redraw_ set the key proves nothing, since the pixels on screen may be lost even though
    // the scene is the same.
    if (!redraw_ && CurrentKey() == shownKey_) {
        // Nothing drawn changed since the frame on screen: no need to record it again.
        lastCost_.draw = SteadySeconds() - start;
        return;
    }
    ++recordedFrames_;
    frame_.Reset(pixelWidth(), pixelHeight());
    frame_.Begin(Background);
    DrawScene(frame_);
    // After the scene's layout, which may have moved what the key counts.
    SceneKey key = CurrentKey();
    // Where the frame differs from the one on screen; none: everywhere.
    std::optional<std::vector<render::PixelRect>> areas;
    if (!redraw_) {
        areas = frame_.Damage(shown_);
        // The key changed but the picture did not. Storing the new key lets the next frame stop at
        // the first check; shown_ stays as it is, and frame_ is reset at the next recording.
        if (areas && areas->empty()) {
            shownKey_ = std::move(key);
            lastCost_.draw = SteadySeconds() - start;
            return;
        }
        // Drawing only the changed areas relies on the rest still being in the target. A renderer
        // that does not keep its pixels needs the whole frame.
        if (!renderer_->keepsPixels()) {
            areas.reset();
        }
    }
    if (areas) {
        for (const render::PixelRect& area : *areas) {
            frame_.Replay(*renderer_, area);
        }
    } else {
        frame_.Replay(*renderer_);
    }
    const double drawn = SteadySeconds();
    // Comes after the drawing and before the present, so the window appears when its first frame
    // is ready.
    if (window_ != nullptr && !windowMapped_) {
        SDL_ShowWindow(window_);
        windowMapped_ = true;
    }
    if (areas) {
        renderer_->PresentAreas(*areas);
    } else {
        renderer_->Present();
    }
    const double shown = SteadySeconds();
    // The list just presented becomes the one to compare with, and the old one is reused for the
    // next recording without a copy.
    std::swap(frame_, shown_);
    shownKey_ = std::move(key);
    redraw_ = false;
    ++presentedFrames_;
    lastCost_ = {drawn - start, shown - drawn, true};
    // 0 stands for "not yet presented", so only the first present is noted.
    if (firstPresentTime_ == 0) {
        firstPresentTime_ = shown;
    }
}

void Display::OpenSound() {
    if (window_ == nullptr || soundTried_) {
        return;
    }
    // Set before the attempt, so a device that fails to open is not tried again on later calls.
    soundTried_ = true;
    audio_ = audio::SdlAudio::Open();
    // audio_ keeps ownership and Audio gets a plain pointer, which is why the destructor
    // uninstalls it before the reset. If the opening gave nothing, this installs null and the game
    // stays silent.
    audio::Audio::Install(audio_.get());
}

// Lays out and draws the live scene, so the result can be newer than what the screen shows.
render::Bitmap Display::Capture() {
    if (window_ != nullptr) {
        // Drawn again and read before it is shown, since a shown frame may be gone. The
        // target no longer holds the frame on screen, so the next one is drawn whole.
        redraw_ = true;
        renderer_->Begin(Background);
        DrawScene(*renderer_);
        return renderer_->ReadPixels();
    }
    const int w = pixelWidth();
    const int h = pixelHeight();
    // The off-screen renderer is kept for later captures and made anew only when the size has
    // changed.
    if (offscreen_ == nullptr || offscreen_->width() != w || offscreen_->height() != h) {
        offscreen_ = render::SdlRenderer::Offscreen(w, h);
    }
    offscreen_->Begin(Background);
    DrawScene(*offscreen_);
    offscreen_->Present();
    return offscreen_->ReadPixels();
}

render::Bitmap Display::ShownPixels() {
    // redraw_ also rules out reading back: after a Capture the target holds that drawing instead
    // of the presented frame, and before the first present it holds no frame at all.
    if (window_ == nullptr || !renderer_->keepsPixels() || redraw_) {
        return Capture();
    }
    return renderer_->ReadPixels();
}

bool Display::SavePng(const std::filesystem::path& file) {
    // Covers the drawing and reading back as well as the writing, so a standard exception from any
    // of them ends as a log line and false.
    try {
        Capture().WritePng(file);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Display: cannot save the screenshot: ") + e.what());
        return false;
    }
}
