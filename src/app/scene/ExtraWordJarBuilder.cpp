#include "app/scene/ExtraWordJarBuilder.h"

#include "app/scene/SceneKit.h"
#include "board/ExtraWordJar.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace scene {

ExtraWordJar& BuildExtraWordJar(Engine& engine, Transform& parent, Vector2 centre, float wordY,
                                std::function<void()> onClick) {
    SceneObject& root = Node(engine, "ExtraWordJar", parent, centre, {130, 170});
    auto& jar = root.AddComponent<ExtraWordJar>();
    // Children are placed as if their parent stood at the design's centre.
    SceneObject& picture = Node(engine, "Jar", root.transform(), {540, 940}, {110, 132});
    AddImage(picture, "jar");
    SceneObject& count = Node(engine, "Count", root.transform(), {540, 1032}, {150, 48});
    ui::Text& countText = AddLabel(engine, count, "CountText", "0/10", 38, Ink);
    // Over the picture and the count: a tap anywhere on the jar tells what it holds.
    SceneObject& press = Node(engine, "ExtraWords", root.transform(), {540, 978}, {156, 172});
    AddImage(press, "", Color::Clear(), true);
    press.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));

    // The copy flies over everything of the screen and takes no pointer.
    SceneObject& flight = Node(engine, "FlyingWord", parent, {540, wordY}, {600, 110}, false);
    flight.AddComponent<ui::CanvasGroup>().SetInteractable(false);
    ui::Text& flying = AddLabel(engine, flight, "Word", "", 72, Accent);

    jar.jar = &picture.transform();
    jar.countText = &countText;
    jar.flight = &flight.transform();
    jar.flyingWord = &flying;
    return jar;
}

}  // namespace scene
