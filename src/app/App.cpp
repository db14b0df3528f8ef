#include "app/App.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/GameScene.h"
#include "app/scene/SceneKit.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/render/FontCache.h"
#include "platform/render/SvgCache.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/Settings.h"
#include "platform/system/Display.h"
#include "platform/system/Log.h"
#include "platform/system/WindowPlace.h"
#include "platform/text/JsonWriter.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
    stopRequested = 1;
}

// While the game is paused or cannot be seen, the loop runs this many frames a second:
// enough for saves, web answers and a quit to go through, at next to no cost.
constexpr double SuspendedFramesPerSecond = 4;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

App::App(AppOptions options)
    : options_(std::move(options)),
      paths_(Paths::FromEnvironment(options_.dataDir)),
      scripts_(*this) {
    // The font search is the slowest part of building the first screen and needs nothing
    // else: it runs on another thread meanwhile.
    render::FontCache::StartLooking();
    // Headless and scripted runs use the fake clock so that they repeat exactly.
    std::shared_ptr<Clock> clock;
    if (options_.headless || options_.script) {
        fakeClock_ = std::make_shared<FakeClock>(options_.fakeClockStartMs);
        clock = fakeClock_;
    } else {
        clock = std::make_shared<SystemClock>();
    }
    engine_ = std::make_unique<Engine>(clock);
    engine_->SetSettings(std::make_unique<Settings>(paths_.Adopt(
        paths_.ConfigDir(), Settings::FileName, {".bak", "-wal", "-shm", "-journal"})));
    Log::Info("Tilecross starting; data folder " + paths_.DataDir().string());
    const Resources::Location assets = Resources::DefaultRoot();
    Log::Info("Assets folder " + assets.folder.string() + " (" + assets.from + ")");
    // Art rasterized at an earlier start is read back instead of drawn again; new art is
    // drawn by a helper process of this very program, so that librsvg never loads here.
    render::SvgCache& art = render::SvgCache::Shared();
    std::error_code ec;
    const std::filesystem::path artCache =
        paths_.CacheDir().empty() ? std::filesystem::path() : paths_.CacheDir() / "art";
    art.SetDiskCache(artCache);
    const bool coldCache = artCache.empty() || std::filesystem::is_empty(artCache, ec) || ec;
    const std::uint64_t seed = options_.seed.value_or(Random::FreshSeed());
    engine_->random().Seed(seed);
    Log::Info(
        "Random seed " + std::to_string(seed) +
        (options_.seed ? " (--seed)" : "; --seed " + std::to_string(seed) + " replays this run"));
    DisplayOptions display{options_.headless, options_.windowWidth, options_.windowHeight,
                           options_.renderer};
    if (!options_.headless) {
        // The window opens where the player left it, at the size it had.
        if (const std::optional<WindowPlace> place =
                WindowPlace::Read(paths_.Adopt(paths_.StateDir(), WindowPlace::FileName))) {
            display.x = place->x;
            display.y = place->y;
            if (!options_.windowSizeGiven) {
                display.width = place->width;
                display.height = place->height;
            }
        } else {
            display.fitToScreen = !options_.windowSizeGiven;
        }
    }
    const std::filesystem::path self = Resources::ProgramFile();
    const std::filesystem::path shippedAsked = render::SvgCache::ShippedRastersFor(
        assets.folder, assets.from, self, display.width, display.height);
    art.SetShippedRasters(shippedAsked);
    if (!self.empty()) {
        art.SetHelper(self, coldCache && shippedAsked.empty());
    }
    display_ = std::make_unique<Display>(display);
    if (!options_.headless && display_->headless()) {
        throw std::runtime_error(display_->windowError() +
                                 "; the game needs a desktop (X11 or Wayland) to open its "
                                 "window, or --headless to run without one");
    }
    engine_->SetFrameHooks(display_.get());
    // The art of the first screens may have come rasterized with the install for this
    // window's size, looked for again once the window is open at the size it got.
    const std::filesystem::path shipped = render::SvgCache::ShippedRastersFor(
        assets.folder, assets.from, self, display_->pixelWidth(), display_->pixelHeight());
    art.SetShippedRasters(shipped);
    if (!shipped.empty()) {
        Log::Info("Art: rasters of the first screens from " + shipped.string());
    }

    AddDumpSection([this](JsonWriter& json) {
        json.Key("frame").Int(static_cast<std::int64_t>(engine_->time().frameCount));
        json.Key("time").Double(engine_->time().time);
        if (const std::optional<WindowPlace> place = display_->Place()) {
            json.Key("window").BeginObject();
            json.Key("x").Int(place->x);
            json.Key("y").Int(place->y);
            json.Key("width").Int(place->width);
            json.Key("height").Int(place->height);
            json.Key("title").String(display_->title());
            json.Key("icon").Bool(display_->hasIcon());
            json.EndObject();
        }
        const render::SvgCache& art = render::SvgCache::Shared();
        json.Key("art").BeginObject();
        json.Key("shippedReads").Int(static_cast<std::int64_t>(art.shippedReads()));
        json.Key("helperAsked").Bool(art.helperAsked());
        json.Key("parsed").Int(static_cast<std::int64_t>(art.parsedDocuments()));
        json.EndObject();
    });
    GameScene::Attach(*this, options_);
}

App::~App() {
    // The scene goes first: its last saves and sounds still need the engine and display.
    engine_.reset();
    display_.reset();
}

int App::Run() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    int code = 0;
    if (options_.script) {
        try {
            // The script begins once the scene has run its first frame and shows its first
            // screen.
            Frame();
            scripts_.RunFile(*options_.script);
        } catch (const ScriptError& e) {
            Log::Error(e.what());
            code = 2;
        }
    } else {
        long frames = 0;
        while (!engine_->quitRequested() && stopRequested == 0 &&
               (options_.frames < 0 || frames < options_.frames)) {
            // The pause the window raises on losing focus or being minimized is the game's
            // pause: the loop sleeps until an event or a slow tick. A counted run keeps its
            // pace, so that a benchmark's frames are all full frames.
            if (options_.frames < 0 && display_->suspended()) {
                display_->WaitForEvents(1.0 / SuspendedFramesPerSecond);
            }
            Frame();
            ++frames;
        }
    }
    WriteExitFiles();
    return code;
}

bool App::Step() {
    if (engine_->quitRequested()) {
        return false;
    }
    RunMeasuredFrame();
    return !engine_->quitRequested();
}

void App::Frame() {
    if (fakeClock_) {
        fakeClock_->AdvanceSeconds(1.0 / ScriptRunner::FramesPerSecond);
        RunMeasuredFrame();
        return;
    }
    const double start = engine_->clock().MonotonicSeconds();
    RunMeasuredFrame();
    if (engine_->targetFrameRate > 0) {
        engine_->clock().SleepUntil(start + 1.0 / engine_->targetFrameRate);
    }
}

void App::RunMeasuredFrame() {
    if (display_->presentedFrames() > 0) {
        display_->OpenSound();
    }
    if (!options_.stats) {
        engine_->RunFrame();
        return;
    }
    const double start = SteadySeconds();
    engine_->RunFrame();
    const double total = SteadySeconds() - start;
    const Display::FrameCost& cost = display_->lastFrameCost();
    stats_.Add({static_cast<float>((total - cost.draw - cost.present) * 1000.0),
                static_cast<float>(cost.draw * 1000.0), static_cast<float>(cost.present * 1000.0),
                cost.presented});
}

void App::RunFrames(int count) {
    for (int i = 0; i < count && !engine_->quitRequested(); ++i) {
        Frame();
    }
}

void App::PointerDown(Vector2 designPoint) {
    Input::InjectPointerDown(designPoint);
}

void App::PointerMove(Vector2 designPoint) {
    Input::InjectPointerMove(designPoint);
}

void App::PointerUp(Vector2 designPoint) {
    Input::InjectPointerUp(designPoint);
}

void App::BackKey() {
    Input::InjectKeyDown(Input::KeyCode::Escape);
}

void App::Screenshot(const std::filesystem::path& file) {
    if (!display_->SavePng(file)) {
        throw std::runtime_error("cannot write the screenshot " + file.string());
    }
}

void App::AddDumpSection(DumpSection section) {
    dumpSections_.push_back(std::move(section));
}

std::string App::StateJson() const {
    JsonWriter json;
    json.BeginObject();
    for (const DumpSection& section : dumpSections_) {
        section(json);
    }
    json.EndObject();
    return json.str();
}

void App::DumpState(const std::filesystem::path& file) {
    FileIO::WriteOutput(file, StateJson() + "\n");
}

void App::WriteExitFiles() {
    if (const std::optional<WindowPlace> place = display_->Place()) {
        place->Write(paths_.StateDir() / WindowPlace::FileName);
    }
    try {
        if (options_.dumpState) {
            DumpState(*options_.dumpState);
        }
        if (options_.screenshot) {
            Screenshot(*options_.screenshot);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("App.WriteExitFiles Exception : ") + e.what());
    }
    if (options_.stats) {
        try {
            stats_.Write(*options_.stats, display_->rendererName(), display_->presentedFrames(),
                         display_->firstPresentTime());
        } catch (const std::exception& e) {
            Log::Error(std::string("App.WriteExitFiles Exception : ") + e.what());
        }
    }
}
