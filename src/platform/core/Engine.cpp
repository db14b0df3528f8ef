/*
 * Owns the scene tree, the clock and the running routines, and drives them one frame at a time.
 * RunFrame moves time on, then runs fixed steps, input, Start and Update, waiting routines,
 * drawing and end-of-frame routines, and last frees what was destroyed. Stopping a routine or
 * destroying an object during the frame only marks or queues it, so pointers and coroutine frames
 * in use stay valid until that last step. A layout version tells when the list of components to
 * update must be gathered anew.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"

namespace {

Engine* current = nullptr;

}  // namespace

// Engines may nest: each remembers the one that was current before it and puts it back when
// destroyed, so they must end in reverse order.
Engine::Engine(std::shared_ptr<Clock> clock) : clock_(std::move(clock)), previous_(current) {
    startMonotonic_ = clock_->MonotonicSeconds();
    lastMonotonic_ = startMonotonic_;
    root_ = std::make_shared<SceneObject>(SceneObject::Key{}, *this, "<scene>");
    // The root is put together by hand because CreateObject hangs new objects under it. It is
    // marked awake and active directly, without any hook.
    auto transform = std::make_shared<Transform>();
    transform->object_ = root_.get();
    transform->awoken_ = true;
    root_->components_.push_back(std::move(transform));
    root_->activeInHierarchy_ = true;
    current = this;
}

Engine::~Engine() {
    // The hooks run while this engine is still current and its routines exist. Coroutine frames go
    // next, before the objects they may refer to.
    root_->TearDown();
    SweepRoutines();
    destroyQueue_.clear();
    root_.reset();
    current = previous_;
}

Engine& Engine::Current() {
    if (current == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

Settings& Engine::settings() const {
    if (!settings_) {
        throw std::logic_error("the engine has no settings store");
    }
    return *settings_;
}

void Engine::SetSettings(std::unique_ptr<Settings> settings) {
    settings_ = std::move(settings);
}

Ref<SceneObject> Engine::CreateObject(std::string name, Transform* parent, bool rect, bool active) {
    auto obj = std::make_shared<SceneObject>(SceneObject::Key{}, *this, std::move(name));
    std::shared_ptr<Transform> transform =
        rect ? std::make_shared<RectTransform>() : std::make_shared<Transform>();
    transform->object_ = obj.get();
    obj->components_.push_back(std::move(transform));
    obj->activeSelf_ = active;
    NoteLayoutChange();
    // Without a parent the object goes under the hidden root, whose children are what RootObjects
    // lists.
    SceneObject& target = parent != nullptr ? parent->gameObject() : *root_;
    target.children_.push_back(obj);
    obj->parent_ = &target;
    // Only now, with its transform in place and its parent known, can the object work out whether
    // it is active.
    obj->RefreshActiveInHierarchy();
    return Ref<SceneObject>(obj.get());
}

Ref<SceneObject> Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    return Instantiate(prefab, parent, prefab.active);
}

Ref<SceneObject> Engine::Instantiate(const Prefab& prefab, Transform* parent, bool active) {
    // Made inactive so that build can add all components and children before SetActive lets any of
    // them wake.
    Ref<SceneObject> obj = CreateObject(prefab.name, parent, prefab.rect, false);
    if (prefab.build) {
        prefab.build(*obj);
    }
    obj->SetActive(active);
    return obj;
}

std::vector<SceneObject*> Engine::RootObjects() const {
    std::vector<SceneObject*> result;
    result.reserve(root_->children_.size());
    for (const auto& c : root_->children_) {
        result.push_back(c.get());
    }
    return result;
}

SceneObject* Engine::Find(std::string_view path) const {
    return root_->Find(path);
}

void Engine::RunFrame() {
    AdvanceTime();
    fixedAccumulator_ += time_.deltaTime;
    // Runs as many whole fixed steps as the time gathered holds and carries the rest over: with a
    // step of 0.02 and 0.05 gathered, two steps run and 0.01 is left.
    while (fixedAccumulator_ >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++time_.fixedStepCount;
        time_.fixedTime += time_.fixedDeltaTime;
        ResumeRoutines(true, false);
    }
    if (hooks_ != nullptr) {
        hooks_->PollInput(*this);
    }
    RunUpdates();
    ResumeRoutines(false, false);
    if (hooks_ != nullptr) {
        hooks_->Render(*this);
    }
    // After drawing, so that these routines find the frame complete.
    ResumeRoutines(false, true);
    ProcessDestroyQueue();
    // Also catches routines that ended in a frame where nothing was destroyed.
    SweepRoutines();
}

void Engine::AdvanceTime() {
    const double now = clock_->MonotonicSeconds();
    // A clock that steps back counts as no time passed.
    const double elapsed = std::max(0.0, now - lastMonotonic_);
    lastMonotonic_ = now;
    // Game time is capped per frame, real time below is not: after a long stall a wait in real
    // seconds may be over while one in game seconds has barely moved.
    time_.deltaTime = static_cast<float>(std::min<double>(elapsed, time_.maximumDeltaTime));
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup = now - startMonotonic_;
    ++time_.frameCount;
}

void Engine::CollectUpdatable(SceneObject& obj) {
    // An inactive object hides its whole subtree, so the walk stops here. Otherwise a parent's
    // components come before its children's.
    if (!obj.activeInHierarchy_) {
        return;
    }
    for (const auto& c : obj.components_) {
        if (c->enableCalled_ && !c->destroyed_) {
            updateList_.push_back(c.get());
        }
    }
    for (const auto& child : obj.children_) {
        CollectUpdatable(*child);
    }
}

void Engine::RunUpdates() {
    // Objects are freed only at the end of the frame, so the raw pointers gathered here
    // stay valid while the list is walked; what changed meanwhile is checked per call. The
    // list is gathered again only when the layout version moved: showing, hiding, making or
    // freeing an object, adding or switching a component all move it.
    if (updateListVersion_ != layoutVersion_) {
        updateList_.clear();
        CollectUpdatable(*root_);
        updateListVersion_ = layoutVersion_;
    }
    // Every Start due runs before the first Update of the frame, so an Update can rely on what the
    // others on the list set up. Components added meanwhile are not on the list and wait for a
    // later frame.
    for (Component* c : updateList_) {
        if (!c->started_ && c->enableCalled_ && !c->destroyed_) {
            c->started_ = true;
            SceneObject::Invoke(*c, &Component::Start, "Start");
        }
    }
    for (Component* c : updateList_) {
        if (c->started_ && c->enableCalled_ && !c->destroyed_) {
            SceneObject::Invoke(*c, &Component::Update, "Update");
        }
    }
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // From here on this function must either destroy the frame or hand it to a RoutineState.
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    if (owner.object_ == nullptr || owner.destroyed_ || !owner.object_->activeInHierarchy_) {
        // As in the engine the game was designed for: a routine cannot start on an inactive
        // object. The frame is destroyed unrun.
        Log::Warning("Routine could not be started because the object '" +
                     (owner.object_ != nullptr ? owner.object_->name() : std::string("?")) +
                     "' is inactive.");
        handle.destroy();
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = &owner;
    state->root = handle;
    // The leaf is the coroutine to resume next and moves with each wait; the root stays the same
    // and is the one destroyed.
    state->leaf = handle;
    // Linked before the first resume, as the routine may reach a wait straight away.
    handle.promise().state = state.get();
    // Refers to the state on the heap, not to the vector's slot, so it survives routines_ growing
    // when this routine starts others.
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    Resume(ref);
    return {ref.id};
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r->id == handle.id && !r->done) {
            // Only marked: a routine may stop itself, and its frame cannot be destroyed while it
            // is running.
            r->stopped = true;
            routinesDirty_ = true;
        }
    }
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (r->owner == &owner && !r->done) {
            r->stopped = true;
            routinesDirty_ = true;
        }
    }
}

std::size_t Engine::RunningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(
        routines_.begin(), routines_.end(), [](const auto& r) { return !r->done && !r->stopped; }));
}

// Records what a routine waits for and when it began to wait; IsReady compares these with the
// current time and counters.
void Engine::SuspendRoutine(RoutineState& state, std::coroutine_handle<> leaf, WaitKind kind,
                            double amount, std::function<bool()> predicate) {
    state.leaf = leaf;
    state.wait = kind;
    state.frame = time_.frameCount;
    state.fixedStep = time_.fixedStepCount;
    state.predicate = std::move(predicate);
    switch (kind) {
        case WaitKind::GameSeconds:
            state.until = time_.time + amount;
            break;
        case WaitKind::RealSeconds:
            state.until = time_.realtimeSinceStartup + amount;
            break;
        default:
            state.until = 0;
    }
}

// Says whether a routine may go on in the given pass. A fixed-step or end-of-frame wait is
// answered only in its own pass, the other kinds only in the ordinary one after Update.
bool Engine::IsReady(const RoutineState& s, bool fixedStep, bool endOfFrame) const {
    if (s.done || s.stopped) {
        return false;
    }
    if (fixedStep) {
        return s.wait == WaitKind::FixedStep && time_.fixedStepCount > s.fixedStep;
    }
    if (endOfFrame) {
        // No frame check here: a wait begun during Update ends in the same frame, after drawing.
        return s.wait == WaitKind::EndOfFrame;
    }
    // A wait begun in frame 10 is looked at from frame 11 on, so even a wait of zero seconds takes
    // a frame.
    if (time_.frameCount <= s.frame) {
        return false;
    }
    switch (s.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return time_.time >= s.until;
        case WaitKind::RealSeconds:
            return time_.realtimeSinceStartup >= s.until;
        case WaitKind::Until:
            return s.predicate && s.predicate();
        default:
            return false;
    }
}

void Engine::Resume(RoutineState& state) {
    // Cleared first, so that the routine is ready again only if it suspends with a new wait.
    state.wait = WaitKind::None;
    state.leaf.resume();
    if (state.done) {
        routinesDirty_ = true;
        // The exception was kept in the root's promise; logging it here lets the other routines
        // and the frame carry on.
        if (state.root.promise().error) {
            try {
                std::rethrow_exception(state.root.promise().error);
            } catch (const std::exception& e) {
                Log::Error("Routine Exception : " + std::string(e.what()));
            }
        }
    }
}

void Engine::ResumeRoutines(bool fixedStep, bool endOfFrame) {
    // Routines started while resuming are appended; they ran at once and wait for later.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // Finished routines stay in the list until the sweep, so no index shifts during this loop,
        // and the reference holds even if the vector grows.
        RoutineState& s = *routines_[i];
        if (IsReady(s, fixedStep, endOfFrame)) {
            Resume(s);
        }
    }
}

void Engine::SweepRoutines() {
    if (!routinesDirty_) {
        return;
    }
    // Cleared before any frame is destroyed, so a stop asked for by a destructor sets it again for
    // the next sweep.
    routinesDirty_ = false;
    // Destroying a frame may run destructors that stop other routines; take them out first.
    std::vector<std::unique_ptr<RoutineState>> finished;
    std::erase_if(routines_, [&](std::unique_ptr<RoutineState>& r) {
        if (r->done || r->stopped) {
            finished.push_back(std::move(r));
            return true;
        }
        return false;
    });
    for (auto& r : finished) {
        r->root.destroy();
    }
}

void Engine::ScheduleDestroy(Object& obj) {
    destroyQueue_.emplace_back(&obj);
}

void Engine::ProcessDestroyQueue() {
    if (!destroyQueue_.empty()) {
        NoteLayoutChange();  // what goes is drawn and laid out no more
    }
    // OnDestroy and OnDisable may ask for more to be destroyed; those requests land in the emptied
    // queue and are handled in another round.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue_);
        // Keep what goes until its routines are swept, so no frame outlives its owner.
        std::vector<std::shared_ptr<Object>> doomed;
        for (const Ref<Object>& ref : queue) {
            Object* obj = ref.get();
            // Already gone, for instance freed in an earlier round together with its parent.
            if (obj == nullptr) {
                continue;
            }
            if (auto* so = dynamic_cast<SceneObject*>(obj)) {
                so->TearDown();
                if (so->parent_ != nullptr) {
                    auto& siblings = so->parent_->children_;
                    auto it = std::find_if(siblings.begin(), siblings.end(),
                                           [&](const auto& c) { return c.get() == so; });
                    if (it != siblings.end()) {
                        // Takes a share in the object before the parent drops its own, or it could
                        // be freed before its routines are swept.
                        doomed.push_back(*it);
                        siblings.erase(it);
                    }
                }
            } else if (auto* c = dynamic_cast<Component*>(obj)) {
                // An earlier entry of this queue may have destroyed it already; its hooks must not
                // run twice.
                if (c->destroyed_) {
                    continue;
                }
                // OnDisable comes before OnDestroy, and only if OnEnable is still in force. The
                // flag is cleared first, so the hook sees the component as inactive.
                if (c->enableCalled_) {
                    c->enableCalled_ = false;
                    SceneObject::Invoke(*c, &Component::OnDisable, "OnDisable");
                }
                StopRoutines(*c);
                // A component that never woke gets no OnDestroy, as it had no Awake to undo.
                if (c->awoken_) {
                    SceneObject::Invoke(*c, &Component::OnDestroy, "OnDestroy");
                }
                c->destroyed_ = true;
                // Held before detaching, so that the component outlives its object's list until
                // the round ends.
                doomed.push_back(c->shared_from_this());
                c->object_->DetachComponent(*c);
            }
        }
        SweepRoutines();
        doomed.clear();
    }
}
