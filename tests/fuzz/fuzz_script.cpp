// libFuzzer target: any script, run by ScriptRunner with the scene's own commands on the real
// scene, either runs or stops with ScriptError naming its line; the runner hands the scene
// only finite design points and frame counts that fit. Files a script names are not written
// here, and a long wait runs a few frames only, so that one input stays quick.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"

namespace {

class Target : public ScriptTarget {
public:
    explicit Target(fuzz::Scene& scene) : scene_(scene) {}

    void RunFrames(int count) override {
        fuzz::Check(count >= 0);
        // A frame costs a full scene update; the first few are what a wait shows here.
        const int run = count < 3 ? count : 3;
        if (frames_ + run <= kFramesPerInput) {
            frames_ += run;
            scene_.Frames(run);
        }
    }
    void PointerDown(Vector2 p) override { Input::InjectPointerDown(Finite(p)); }
    void PointerMove(Vector2 p) override { Input::InjectPointerMove(Finite(p)); }
    void PointerUp(Vector2 p) override { Input::InjectPointerUp(Finite(p)); }
    void BackKey() override { Input::InjectKeyDown(Input::KeyCode::Escape); }
    void DumpState(const std::filesystem::path&) override {}
    void Screenshot(const std::filesystem::path&) override {}

    void StartInput() { frames_ = 0; }

private:
    static constexpr int kFramesPerInput = 400;

    static Vector2 Finite(Vector2 p) {
        fuzz::Check(std::isfinite(p.x) && std::isfinite(p.y));
        return p;
    }

    fuzz::Scene& scene_;
    int frames_ = 0;
};

struct Setup {
    fuzz::Scene scene;
    Target target{scene};
    ScriptRunner runner{target};

    Setup() {
        ScriptCommands::Register(scene.scenePtr(), runner, target);
        scene.Frames(2);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    setup.target.StartInput();
    try {
        setup.runner.Run(fuzz::Text(data, size));
    } catch (const ScriptError&) {
    }
    // Lift a finger a script left down, so that the next input starts from no touch.
    Input::InjectPointerUp({0, 0});
    setup.scene.Frames(1);
    return 0;
}
