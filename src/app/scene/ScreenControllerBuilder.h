#pragma once

#include <vector>

class RectTransform;
class SceneObject;
class TopBarController;
class UIScreen;
class UIScreenController;
namespace ui {
class Canvas;
}

namespace scene {

// The controller that slides the screens in and out, on the canvas's root object.
// `animationSpeed` is the length of a slide, milliseconds; `wordGrid` is the game screen's
// word grid, which the controller hides while a slide runs.
UIScreenController& BuildScreenController(SceneObject& root, ui::Canvas& canvas,
                                          float animationSpeed,
                                          const std::vector<UIScreen*>& screens,
                                          TopBarController& topBar, RectTransform* wordGrid);

}  // namespace scene
