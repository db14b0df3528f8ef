/*
 * Answers from the current frame's input and keeps nothing between calls, so callers must ask
 * every frame to catch a press or release. The touch count is tested before touch 0 is read.
 */
#include "board/InputUtilities.h"

#include "platform/input/Input.h"

Vector2 InputUtilities::MousePosition() {
    if (Input::touchCount() > 0) {
        return Input::GetTouch(0).position;
    }
    return {0, 0};
}

bool InputUtilities::MouseDown() {
    return Input::GetMouseButtonDown(0) ||
           (Input::touchCount() > 0 && Input::GetTouch(0).phase == Input::TouchPhase::Began);
}

bool InputUtilities::MouseUp() {
    return Input::GetMouseButtonUp(0) ||
           (Input::touchCount() > 0 && Input::GetTouch(0).phase == Input::TouchPhase::Ended);
}

bool InputUtilities::MouseNone() {
    return !Input::GetMouseButton(0) && Input::touchCount() == 0;
}
