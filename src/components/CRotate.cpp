/*
 * Turns the object about z by speed times the frame's deltaTime.
 */
#include "components/CRotate.h"

#include "platform/Engine.h"
#include "platform/Transform.h"

void CRotate::Update() {
    transform().RotateZ(speed * engine().time().deltaTime);
}
