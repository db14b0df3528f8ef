#include "app/scene/CategoriesScreenBuilder.h"

#include "app/PlainScreen.h"
#include "app/scene/SceneKit.h"
#include "platform/SceneObject.h"
#include "screens/UIScreenController.h"

namespace scene {

PlainScreen& BuildCategoriesScreen(Engine& engine, Transform& parent) {
    SceneObject& object = Stretched(engine, "CategoriesScreen", parent, false);
    auto& screen = object.AddComponent<PlainScreen>();
    screen.id = UIScreenController::CategoriesScreenId;
    AddLabel(engine, object, "Title", "\u2261", 200, Accent);
    return screen;
}

}  // namespace scene
