#include "app/scene/LanguageScreenBuilder.h"

#include "app/PlainScreen.h"
#include "app/scene/SceneKit.h"
#include "platform/SceneObject.h"
#include "screens/UIScreenController.h"

namespace scene {

PlainScreen& BuildLanguageScreen(Engine& engine, Transform& parent,
                                 std::function<void(const std::string&)> onChoose) {
    SceneObject& object = Stretched(engine, "LanguageScreen", parent, false);
    auto& screen = object.AddComponent<PlainScreen>();
    screen.id = UIScreenController::LanguageScreenId;
    AddButton(engine, object.transform(), "tr", {540, 820}, {620, 190}, "button_orange",
              "T\u00FCrk\u00E7e", [onChoose] { onChoose("tr"); });
    AddButton(engine, object.transform(), "en", {540, 1080}, {620, 190}, "button_blue", "English",
              [onChoose] { onChoose("en"); });
    return screen;
}

}  // namespace scene
