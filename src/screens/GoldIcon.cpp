/*
 * Moves a coin in a straight line to its target over FlightSeconds, reports the landing through
 * onLanded and destroys the coin's object.
 */
#include "screens/GoldIcon.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

void GoldIcon::Set(Vector3 to) {
    target = to;
    initPosition = transform().position();
    timer = FlightSeconds;
}

void GoldIcon::Update() {
    if (timer <= 0) {
        return;
    }
    timer -= engine().time().deltaTime;
    // The factor 2 is 1 / FlightSeconds, so the two change together: with 0.25 s left the coin is
    // halfway.
    const Vector3 step = (target - initPosition) * (2 * (FlightSeconds - timer));
    transform().SetPosition({initPosition.x + step.x, initPosition.y + step.y, initPosition.z});
    if (timer <= 0) {
        timer = -1;
        Landed();
        Object::Destroy(&gameObject());
    }
}

void GoldIcon::OnDestroy() {
    Landed();
}

void GoldIcon::Landed() {
    if (std::function<void()> call = std::move(onLanded)) {
        // Cleared before the call, so that the OnDestroy following a landing finds nothing to run
        // a second time.
        onLanded = nullptr;
        call();
    }
}
