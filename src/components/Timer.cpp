#include "components/Timer.h"

#include <utility>

#include "platform/core/Component.h"

void Timer::Schedule(Component& behaviour, float delay, Task task) {
    behaviour_ = &behaviour;
    behaviour.StartRoutine(Wait(delay, std::move(task)));
}

Routine Timer::Wait(float delay, Task task) {
    // A wait of no length still resumes only at the next frame.
    co_await WaitSeconds{delay};
    if (task) {
        task();
    }
}
