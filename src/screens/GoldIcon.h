#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

// A coin picture that flies in a straight line to a point and then removes itself; the top
// bar's gold animation is made of them.
class GoldIcon : public Component {
public:
    Vector3 target;
    Vector3 initPosition;
    // Seconds left of the flight; -1: idle.
    float timer = -1;
    // Called once, when the coin reaches its target or is removed before that.
    std::function<void()> onLanded;

    // Length of the flight, seconds.
    static constexpr float FlightSeconds = 0.5f;

    // Flies from where the coin stands to `target` (world position), then removes it.
    void Set(Vector3 target);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Landed();
};
