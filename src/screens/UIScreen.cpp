/*
 * Finds the screen's rect transform, and names the screen's id in the error when there is none.
 */
#include "screens/UIScreen.h"

#include <stdexcept>

#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

RectTransform& UIScreen::RectT() const {
    RectTransform* rect = gameObject().rectTransform();
    if (rect == nullptr) {
        throw std::logic_error("UIScreen \"" + id + "\" is not on a user-interface object");
    }
    return *rect;
}
