#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/AppOptions.h"
#include "app/FrameStats.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"
#include "platform/storage/Paths.h"

class Display;
class Engine;
class FakeClock;
class JsonWriter;

// The game process: folders, settings store, engine and scene, then the frame loop, a
// script or a fixed number of frames, and the state dump and screenshot on exit.
class App : public ScriptTarget {
public:
    explicit App(AppOptions options);
    ~App() override;

    // Runs the game as the options say; returns the process exit code.
    int Run();
    // One frame of the game without waiting for the next, for a host whose own loop paces
    // the frames (the browser's frame callback); false once the game has asked to quit.
    bool Step();

    Engine& engine() { return *engine_; }
    Display& display() { return *display_; }
    ScriptRunner& scripts() { return scripts_; }
    const Paths& paths() const { return paths_; }

    // Adds entries to the state dump: the writer is inside the dump's object.
    using DumpSection = std::function<void(JsonWriter& json)>;
    void AddDumpSection(DumpSection section);
    // The state dump as JSON text.
    std::string StateJson() const;

    // ScriptTarget
    void RunFrames(int count) override;
    void PointerDown(Vector2 designPoint) override;
    void PointerMove(Vector2 designPoint) override;
    void PointerUp(Vector2 designPoint) override;
    void BackKey() override;
    void DumpState(const std::filesystem::path& file) override;
    void Screenshot(const std::filesystem::path& file) override;

private:
    // Runs one frame; on the fake clock it first moves time on by one frame.
    void Frame();
    // Runs the engine's frame, timing it for --stats.
    void RunMeasuredFrame();
    void WriteExitFiles();

    AppOptions options_;
    Paths paths_;
    std::shared_ptr<FakeClock> fakeClock_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Display> display_;
    ScriptRunner scripts_;
    std::vector<DumpSection> dumpSections_;
    FrameStats stats_;
};
