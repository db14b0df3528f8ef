#pragma once

#include <memory>
#include <string>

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

    // True once Destroy was asked for (the object still exists until the frame ends).
    bool destroyRequested() const { return destroyRequested_; }

protected:
    Object() = default;
    // Queues the object with its engine; implemented by scene objects and components.
    virtual void RequestDestroy() = 0;

    bool destroyRequested_ = false;
};
