/*
 * Turns the object each frame by speed times the frame's seconds, so the rate is independent of
 * the frame rate.
 */
#include "components/CRotate.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

void CRotate::Update() {
    transform().RotateZ(speed * engine().time().deltaTime);
}
