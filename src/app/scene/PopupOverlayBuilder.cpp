/*
 * Builds two inactive layers stretched over the parent, a dark one and a loading one, both raycast
 * targets so that they can catch presses while shown.
 */
#include "app/scene/PopupOverlayBuilder.h"

#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"

namespace scene {

PopupOverlayParts BuildPopupOverlay(Engine& engine, Transform& parent) {
    SceneObject& background = Stretched(engine, "PopupBackground", parent, false);
    // The empty sprite name leaves the image without a sprite, just its translucent black.
    AddImage(background, "", Color{0, 0, 0, 0.6f}, true);
    SceneObject& loading = Stretched(engine, "Loading", parent, false);
    AddImage(loading, "", Color{0, 0, 0, 0.4f}, true);
    AddLabel(engine, loading, "Spinner", "\u2026", 160, Color::White());
    return {&background, &loading};
}

}  // namespace scene
