/*
 * Gives a component access to its object and engine, and turns requests to switch it on or off or
 * destroy it into hook calls and queued work. enabled_ holds what was asked for, while
 * enableCalled_ records whether OnEnable is in force; the hooks run only when the two differ on an
 * awake component of an active object.
 */
#include "platform/core/Component.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/system/Log.h"

SceneObject& Component::gameObject() const {
    if (object_ == nullptr) {
        throw std::logic_error("component is not attached to a scene object");
    }
    return *object_;
}

Transform& Component::transform() const {
    return gameObject().transform();
}

Engine& Component::engine() const {
    return gameObject().engine();
}

void Component::NoteDrawChange() const {
    if (object_ != nullptr) {
        object_->engine().NoteDrawChange();
    }
}

void Component::NoteLayoutChange() const {
    if (object_ != nullptr) {
        object_->engine().NoteLayoutChange();
    }
}

bool Component::isActiveAndEnabled() const {
    return enableCalled_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    NoteLayoutChange();
    // The new setting is kept all the same, but no hook may run before Awake or while the object
    // is inactive.
    if (object_ == nullptr || destroyed_ || !object_->activeInHierarchy() || !awoken_) {
        return;
    }
    if (enabled && !enableCalled_) {
        // Set before the hook runs, so code called from it already sees the component as active.
        enableCalled_ = true;
        SceneObject::Invoke(*this, &Component::OnEnable, "OnEnable");
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        SceneObject::Invoke(*this, &Component::OnDisable, "OnDisable");
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    engine().StopRoutine(handle);
}

void Component::RequestDestroy() {
    if (destroyRequested_ || destroyed_) {
        return;
    }
    if (dynamic_cast<Transform*>(this) != nullptr) {
        Log::Warning("Destroying a Transform is not allowed; destroy its scene object instead.");
        return;
    }
    // Marks the request so that asking twice queues the component once; the engine destroys it at
    // the end of the frame.
    destroyRequested_ = true;
    engine().ScheduleDestroy(*this);
}
