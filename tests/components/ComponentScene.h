#pragma once

#include <memory>

#include "../platform/TempFolder.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"

// An engine on a fake clock with a settings store in a fresh folder, run in frames of
// 1/30 s as scripts run the game.
struct ComponentScene {
    TempFolder folder;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Engine engine{clock};

    ComponentScene() { engine.SetSettings(std::make_unique<Settings>(folder / "settings.sqlite")); }

    void Frame() {
        clock->AdvanceSeconds(1.0 / 30);
        engine.RunFrame();
    }
    // Frames until `seconds` of game time have passed.
    void RunSeconds(double seconds) {
        const double until = engine.time().time + seconds - 1e-6;
        while (engine.time().time < until) {
            Frame();
        }
    }
    Settings& settings() { return engine.settings(); }
};
