#pragma once

#include <functional>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Component;

// One-shot delayed calls on game time.
class Timer {
public:
    using Task = std::function<void()>;

    // Runs `task` once, `delay` seconds of game time from now (0: at the next frame). The
    // wait belongs to `behaviour`: when its object is disabled or destroyed first, the task
    // never runs.
    static void Schedule(Component& behaviour, float delay, Task task);

    // The component that ran the last Schedule.
    static Component* behaviour() { return behaviour_.get(); }

private:
    static Routine Wait(float delay, Task task);

    static inline Ref<Component> behaviour_;
};
