#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEventData.h"

class SceneObject;

namespace ui {

class Button;
class Graphic;

// Turns the pointer events of a frame into calls of the handler interfaces: pointer down,
// up and click, begin-drag, drag and end-drag, and scroll. Each event goes to the topmost
// widget under the pointer that takes input (a raycast over every canvas, highest sorting
// order first), then to the nearest object from there up the tree that handles it. A drag
// begins only once the pointer has moved more than the drag threshold from where it was
// pressed; a press that turns into a drag on another object is no click.
class EventSystem : public Component {
public:
    // The event system of the scene, or nullptr.
    static EventSystem* current();

    // Pixels a pressed pointer must move before a drag begins (10 unless set).
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Handles one frame's pointer events, in order.
    void Process(const std::vector<Input::PointerEvent>& events);

    // The object of the topmost widget that takes input at the screen point, or nullptr.
    SceneObject* RaycastTopmost(Vector2 screen) const;
    // The topmost active, interactable button on an object named `name`, or nullptr.
    Button* FindButton(std::string_view name) const;

    // The nearest object from `start` up the tree with an enabled component implementing H.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* start);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void Scroll(Vector2 position, Vector2 delta);

    int pixelDragThreshold_ = 10;
    bool pressed_ = false;
    PointerEventData data_;
};

template <class H>
SceneObject* EventSystem::GetEventHandler(SceneObject* start) {
    for (SceneObject* o = start; o != nullptr; o = o->parent()) {
        for (Component* c : o->GetComponents<Component>()) {
            if (dynamic_cast<H*>(c) != nullptr && c->isActiveAndEnabled()) {
                return o;
            }
        }
    }
    return nullptr;
}

}  // namespace ui
