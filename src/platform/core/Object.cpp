/*
 * Forwards a destroy request to the object itself, skipping null.
 */
#include "platform/core/Object.h"

void Object::Destroy(Object* obj) {
    if (obj != nullptr) {
        obj->RequestDestroy();
    }
}
