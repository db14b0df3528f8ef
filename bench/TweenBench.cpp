#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "components/MaterialColour.h"
#include "components/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/system/Clock.h"

// Every allocation of this process is counted, so that a benchmark can show that a stretch
// of frames allocated nothing. Counting costs one relaxed atomic add per allocation.
namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// GCC takes the free() inside these replacements for a mismatch with the new they replace.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// A behaviour with a little work each frame, standing in for the scene's other components.
class Busy : public Component {
public:
    float value = 0;

protected:
    void Update() override { value += engine().time().deltaTime; }
};

// A scene of `components` busy components on 100 objects, and `tweens` looping tweens of
// every kind, each on its own object; started and warmed up.
struct TweenScene {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Engine engine{clock};
    int passes = 0;

    TweenScene(int components, int tweens) {
        for (int i = 0; i < components; ++i) {
            if (i % 10 == 0) {
                holders.push_back(engine.CreateObject("holder").get());
            }
            holders.back()->AddComponent<Busy>();
        }
        for (int i = 0; i < tweens; ++i) {
            SceneObject& obj = *engine.CreateObject("tweened");
            Transform& t = obj.transform();
            const float ms = 200.0f + static_cast<float>(i % 7) * 50.0f;
            const LoopType loop = i % 2 == 0 ? LoopType::Reverse : LoopType::Reset;
            const auto style = static_cast<TweenStyle>(i % 3);
            Tween* tween = nullptr;
            switch (i % 5) {
                case 0:
                    tween = Tween::PositionX(t, style, 0, 100, ms, i % 10 == 0, loop);
                    break;
                case 1:
                    tween = Tween::ScaleY(t, style, 1, 2, ms, loop);
                    break;
                case 2:
                    tween =
                        Tween::RotateAround(t, style, Vector3{1, 1, 0}, {0, 0, 1}, 90, ms, loop);
                    tween->TweenRotationPoint(style, {1, 1, 0}, {2, 2, 0}, ms, loop);
                    break;
                case 3:
                    tween = Tween::Colour(obj.AddComponent<MaterialColour>(), style, Color::Clear(),
                                          Color::White(), ms, loop);
                    break;
                default:
                    tween = Tween::PositionY(t, style, 0, 50, ms, false, loop);
                    break;
            }
            tween->SetFinishCallback([this](SceneObject&, const Tween::Bundle&) { ++passes; });
        }
        // Warm up: every tween started and every pass end seen at least once, so that the
        // engine's reused lists have grown to their size.
        for (int i = 0; i < 60; ++i) {
            Frame();
        }
    }
    void Frame() {
        clock->AdvanceMs(1000.0 / 30);
        engine.RunFrame();
    }
    std::vector<SceneObject*> holders;
};

void RunFrames(benchmark::State& state, int components, int tweens) {
    const std::uint64_t atStart = allocations.load(std::memory_order_relaxed);
    TweenScene scene(components, tweens);
    if (allocations.load(std::memory_order_relaxed) == atStart) {
        // Building a scene allocates; a count of zero would mean the counter is not in force.
        state.SkipWithError("the allocation counter sees nothing");
        return;
    }
    const int passesBefore = scene.passes;
    const std::uint64_t before = allocations.load(std::memory_order_relaxed);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        scene.Frame();
        ++frames;
    }
    const std::uint64_t allocated = allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(frames));
    state.counters["passes_ended"] = scene.passes - passesBefore;
    if (tweens > 0 && scene.passes == passesBefore) {
        state.SkipWithError("the tweens did not run");
    }
    if (allocated != 0) {
        state.SkipWithError("frames with running tweens allocated memory");
    }
}

// One frame of the scene: 1,000 live components and 200 running tweens.
void BM_FrameWith200Tweens(benchmark::State& state) {
    RunFrames(state, 1000, 200);
}
BENCHMARK(BM_FrameWith200Tweens);

// The same frame without the tweens, to read off what the tweens cost.
void BM_FrameWithoutTweens(benchmark::State& state) {
    RunFrames(state, 1000, 0);
}
BENCHMARK(BM_FrameWithoutTweens);

}  // namespace
