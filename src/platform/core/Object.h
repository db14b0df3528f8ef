#pragma once

#include <memory>
#include <string>
#include <type_traits>

class Engine;

// Base of everything that lives in the scene: scene objects and their components.
// Objects are owned by the scene tree; everybody else holds a Ref, which reads as none
// once the object is gone.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Asks for `obj` to be destroyed at the end of the current frame. Null is ignored.
    static void Destroy(Object* obj);

    // The scene object or component behind `target`, one of the interfaces it implements,
    // or nullptr when something that is not an Object implements it.
    template <class I>
    requires std::is_polymorphic_v<I>
    static Object* Behind(I& target) { return dynamic_cast<Object*>(&target); }

    // True once Destroy was asked for (the object still exists until the frame ends).
    bool destroyRequested() const { return destroyRequested_; }

protected:
    Object() = default;
    // Queues the object with its engine; implemented by scene objects and components.
    virtual void RequestDestroy() = 0;

    bool destroyRequested_ = false;
};
