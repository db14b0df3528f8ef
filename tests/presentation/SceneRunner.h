#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "support/FrameLoop.h"

// An engine on a fake clock with a display hooked into its frame loop; Frame() runs one
// frame of 1/30 s, as scripts do.
struct SceneRunner {
    explicit SceneRunner(DisplayOptions options = {true, 540, 960})
        : clock(std::make_shared<FakeClock>()), engine(clock), display(options) {
        Input::Reset();
        engine.SetFrameHooks(&display);
    }
    ~SceneRunner() { Input::Reset(); }

    void Frame(int count = 1) { loop.Frames(count); }
    // A press and release at a design point, each in a frame of its own.
    void Tap(float x, float y) {
        Input::InjectPointerDown({x, y});
        Frame();
        Input::InjectPointerUp({x, y});
        Frame();
    }

    std::shared_ptr<FakeClock> clock;
    Engine engine;
    Display display;
    FrameLoop loop{*clock, engine};
};
