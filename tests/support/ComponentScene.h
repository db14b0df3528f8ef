#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Settings.h"
#include "support/FrameLoop.h"
#include "support/TempFolder.h"

// An engine on a fake clock with a settings store in a fresh folder, run in frames of
// 1/30 s as scripts run the game.
struct ComponentScene {
    TempFolder folder;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Engine engine{clock};
    FrameLoop loop{*clock, engine};

    ComponentScene() { engine.SetSettings(std::make_unique<Settings>(folder / "settings.sqlite")); }

    void Frame() { loop.Frames(); }
    // Frames until `seconds` of game time have passed.
    void RunSeconds(double seconds) { loop.RunSeconds(seconds); }
    Settings& settings() { return engine.settings(); }
};
