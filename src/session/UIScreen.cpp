/*
 * Looks up the rect transform on each call and names the screen's id when there is none.
 */
#include "session/UIScreen.h"

#include <stdexcept>

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"

RectTransform& UIScreen::RectT() const {
    RectTransform* rect = gameObject().rectTransform();
    if (rect == nullptr) {
        throw std::logic_error("UIScreen \"" + id + "\" is not on a user-interface object");
    }
    return *rect;
}
