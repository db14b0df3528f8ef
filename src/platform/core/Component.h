#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineHandle.h"

class SceneObject;
class Transform;
class Routine;

// A behaviour attached to a scene object. The engine calls the hooks below:
// Awake once, when the object is first active in the hierarchy; OnEnable and OnDisable
// whenever the component becomes active-and-enabled or stops being so; Start once, before
// the first Update, from the frame after the component was created; Update every frame
// while active and enabled; OnDestroy once, when it is destroyed after having been awake.
class Component : public Object {
public:
    SceneObject& gameObject() const;
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    // Switches the component on or off; OnEnable/OnDisable follow when the object is active.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs `routine` at once until its first wait; it then belongs to this component and
    // stops when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);

    // The first component of type T on this component's object, or nullptr.
    template <class T>
    T* GetComponent() const;

    // This component as a T, or nullptr: a dynamic_cast whose answer is kept, since a
    // component's type never changes and drawing asks every widget the same few questions
    // each frame.
    template <class T>
    T* As() const;

protected:
    Component() = default;

    // Tell the engine that what this component draws changed (see Engine::drawVersion), or
    // that a place, size or what is laid out changed (Engine::layoutVersion); nothing before
    // the component is on an object.
    void NoteDrawChange() const;
    void NoteLayoutChange() const;
    // Sets `field` to `value` and notes a change to what is drawn when it differs.
    template <class T, class U>
    void SetDrawn(T& field, U&& value) {
        if (!(field == value)) {
            field = std::forward<U>(value);
            NoteDrawChange();
        }
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;

    void RequestDestroy() override;

    struct Cast {
        const std::type_info* type = nullptr;
        void* result = nullptr;
    };
    static constexpr std::size_t KeptCasts = 6;
    mutable std::array<Cast, KeptCasts> casts_{};
    mutable std::uint8_t nextCast_ = 0;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
};

#include "platform/core/SceneObject.h"

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

template <class T>
T* Component::As() const {
    const std::type_info* type = &typeid(T);
    for (const Cast& kept : casts_) {
        if (kept.type == type) {
            return static_cast<T*>(kept.result);
        }
    }
    T* result = dynamic_cast<T*>(const_cast<Component*>(this));
    casts_[nextCast_] = {type, const_cast<void*>(static_cast<const void*>(result))};
    nextCast_ = static_cast<std::uint8_t>((nextCast_ + 1) % KeptCasts);
    return result;
}
