#pragma once

#include <any>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RectTransform;
class SceneObject;

// Base of the four full-size screens. The screen controller slides a screen's object in and
// out of view and calls the hooks below; the screens override the ones they need.
class UIScreen : public Component {
public:
    // One of the screen ids of UIScreenController.
    std::string id;
    // Objects outside the canvas that belong to the screen and slide with it, in world units.
    std::vector<Ref<SceneObject>> worldObjects;

    // The rect transform of the screen's object; throws std::logic_error when it has none.
    RectTransform& RectT() const;

    // Once at start-up, before the screen is first laid out.
    virtual void Initialize() {}
    // The screen is about to slide in; `data` is what was given to Show (empty: none).
    virtual void OnShowing(const std::any& data) { (void)data; }
    // The slide-in is complete.
    virtual void OnShowed() {}
    // The back key was pressed while this screen was seen.
    virtual void OnBackClicked() {}
};
