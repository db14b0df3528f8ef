#pragma once

class Engine;
class SceneObject;
namespace ui {
class Canvas;
}

namespace scene {

struct CanvasParts {
    // Inactive until the scene is complete; every screen and overlay goes under it.
    SceneObject* root = nullptr;
    ui::Canvas* canvas = nullptr;
};

// The canvas the scene is drawn on, with its cream background.
CanvasParts BuildCanvas(Engine& engine);

}  // namespace scene
