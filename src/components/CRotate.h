#pragma once

#include "platform/core/Component.h"

// Turns its object steadily about its own z axis (a spinner).
class CRotate : public Component {
public:
    // Degrees per second of game time.
    float speed = 0;

protected:
    void Update() override;
};
