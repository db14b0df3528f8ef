#pragma once

class Engine;
class SceneObject;
class Transform;

namespace scene {

struct PopupOverlayParts {
    // The dimming behind open popups, and the loading indicator; both inactive.
    SceneObject* background = nullptr;
    SceneObject* loading = nullptr;
};

PopupOverlayParts BuildPopupOverlay(Engine& engine, Transform& parent);

}  // namespace scene
