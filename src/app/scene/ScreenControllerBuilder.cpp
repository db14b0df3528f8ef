/*
 * Adds the screen controller to the given root object and fills its fields from the arguments,
 * then returns it so that the caller can link other parts to it.
 */
#include "app/scene/ScreenControllerBuilder.h"

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "screens/TopBarController.h"
#include "screens/UIScreenController.h"
#include "session/UIScreen.h"

namespace scene {

UIScreenController& BuildScreenController(SceneObject& root, ui::Canvas& canvas,
                                          float animationSpeed,
                                          const std::vector<UIScreen*>& screens,
                                          TopBarController& topBar, RectTransform* wordGrid) {
    auto& controller = root.AddComponent<UIScreenController>();
    controller.animationSpeed = animationSpeed;
    // Every screen given is added, in the caller's order; nothing is filtered out or sorted here.
    for (UIScreen* screen : screens) {
        controller.uiScreens.emplace_back(screen);
    }
    controller.topBar = &topBar;
    controller.wordGird = wordGrid;
    controller.mainCanvas = &canvas;
    // A desktop window: Escape asks before the game ends.
    controller.askBeforeQuit = true;
    return controller;
}

}  // namespace scene
