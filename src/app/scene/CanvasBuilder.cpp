/*
 * Creates the inactive canvas root and stretches a cream image over it as its first child, ahead
 * of the screens added under it later.
 */
#include "app/scene/CanvasBuilder.h"

#include "app/scene/SceneKit.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace scene {

CanvasParts BuildCanvas(Engine& engine) {
    SceneObject& root = *engine.CreateObject("Canvas", nullptr, true, false).get();
    auto& canvas = root.AddComponent<ui::Canvas>();
    AddImage(Stretched(engine, "Background", root.transform()), "", Cream);
    return {&root, &canvas};
}

}  // namespace scene
