#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/system/Clock.h"

class Component;
class FrameHooks;
class SceneObject;
class Settings;
class Transform;

// The scene and its frame loop. One frame:
//   1. time advances from the clock (deltaTime capped at maximumDeltaTime);
//   2. fixed-rate steps (50 per second) run for the time that passed: routines waiting
//      for a fixed step resume;
//   3. input is polled (frame hooks);
//   4. Start for components that have not started, then Update for all active ones;
//   5. routines waiting for the next frame, for seconds or for a condition resume;
//   6. the frame is drawn (frame hooks), then end-of-frame routines resume;
//   7. objects and components destroyed during the frame are removed.
class Engine {
public:
    explicit Engine(std::shared_ptr<Clock> clock = std::make_shared<SystemClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game; throws std::logic_error when there is none.
    static Engine& Current();
    static bool HasCurrent();

    // A new object under `parent` (nullptr: top level), with a RectTransform when `rect`.
    Ref<SceneObject> CreateObject(std::string name, Transform* parent = nullptr, bool rect = false,
                                  bool active = true);
    // A fresh copy of `prefab` under `parent`.
    Ref<SceneObject> Instantiate(const Prefab& prefab, Transform* parent);
    // The same, with the copy's own active flag set to `active` rather than the prefab's: a
    // copy made inactive wakes only when its maker switches it on, after setting it up.
    Ref<SceneObject> Instantiate(const Prefab& prefab, Transform* parent, bool active);
    // The top-level objects, in order.
    std::vector<SceneObject*> RootObjects() const;
    // A top-level object by name, or a descendant by a '/'-separated path.
    SceneObject* Find(std::string_view path) const;

    // Runs one frame (see above).
    void RunFrame();
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Frames per second the loop keeps to; 0 or less: as fast as possible.
    int targetFrameRate = 30;

    Clock& clock() const { return *clock_; }
    const Time& time() const { return time_; }
    void SetFrameHooks(FrameHooks* hooks) { hooks_ = hooks; }

    // The settings store; throws std::logic_error when none was given.
    Settings& settings() const;
    bool HasSettings() const { return settings_ != nullptr; }
    void SetSettings(std::unique_ptr<Settings> settings);

    // The one source of every random draw of the game; seeded from the system until the
    // game seeds it (--seed), so that a scripted run replays exactly.
    Random& random() { return random_; }

    // Routines (see Component::StartRoutine).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);
    std::size_t RunningRoutineCount() const;
    // Called by the awaitables of Routine.h.
    void SuspendRoutine(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind,
                        double amount, std::function<bool()> predicate);

    // The hidden root above all top-level objects.
    SceneObject& sceneRoot() const { return *root_; }
    // Moves on whenever a transform of the scene changes its place, size, turn or parent, so
    // that rectangles worked out since then are known to be stale.
    std::uint64_t layoutVersion() const { return layoutVersion_; }
    void NoteLayoutChange() {
        ++layoutVersion_;
        ++drawVersion_;
    }
    // Moves on whenever anything a frame draws may have changed: a layout change, or a
    // widget's look (colour, picture, text, fade, a pose), what is shown (an object shown
    // or hidden, made or destroyed, a component switched), so that a frame recorded at the
    // same version is known to be the same.
    std::uint64_t drawVersion() const { return drawVersion_; }
    void NoteDrawChange() { ++drawVersion_; }
    // Called by Object::Destroy.
    void ScheduleDestroy(Object& obj);

private:
    void AdvanceTime();
    void RunUpdates();
    // Resumes the routines whose wait is over; `phase` picks which kinds are looked at.
    void ResumeRoutines(bool fixedStep, bool endOfFrame);
    bool IsReady(const RoutineState& state, bool fixedStep, bool endOfFrame) const;
    void Resume(RoutineState& state);
    // Frees the coroutine frames of finished and stopped routines.
    void SweepRoutines();
    void ProcessDestroyQueue();
    void CollectUpdatable(SceneObject& obj);

    std::shared_ptr<Clock> clock_;
    Time time_;
    double startMonotonic_ = 0;
    double lastMonotonic_ = 0;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    FrameHooks* hooks_ = nullptr;
    std::unique_ptr<Settings> settings_;
    Random random_;
    std::shared_ptr<SceneObject> root_;
    std::vector<Component*> updateList_;
    // The layout version updateList_ was gathered at.
    std::uint64_t updateListVersion_ = 0;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    // Starts above 0, the version of a rectangle never worked out.
    std::uint64_t layoutVersion_ = 1;
    std::uint64_t drawVersion_ = 1;
    bool routinesDirty_ = false;
    std::vector<Ref<Object>> destroyQueue_;
    Engine* previous_ = nullptr;
};
