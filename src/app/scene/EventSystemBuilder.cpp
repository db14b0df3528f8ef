/*
 * Creates the input object inactive, adds the event system and the drag threshold, and activates
 * it last, so that the threshold already has its canvas when it wakes.
 */
#include "app/scene/EventSystemBuilder.h"

#include "board/SetDragThreshold.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/Canvas.h"

namespace scene {

void BuildEventSystem(Engine& engine, ui::Canvas& canvas) {
    SceneObject& events = *engine.CreateObject("EventSystem", nullptr, false, false).get();
    events.AddComponent<ui::EventSystem>();
    events.AddComponent<SetDragThreshold>().myCanvas = &canvas;
    events.SetActive(true);
}

}  // namespace scene
