/*
 * Turns each pointer event into handler calls on scene objects. A press raycasts once and records
 * in data_ which object takes the press and which takes the drag; later moves and the release act
 * on those records, and the release raycasts again only to decide on a click. pressed_ and data_
 * carry this state across events and frames, so events must arrive in the order they happened.
 * Raycasts and the button search walk the same canvas order, top first.
 */
#include "platform/input/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/IBeginDragHandler.h"
#include "platform/input/IDragHandler.h"
#include "platform/input/IEndDragHandler.h"
#include "platform/input/IPointerClickHandler.h"
#include "platform/input/IPointerDownHandler.h"
#include "platform/input/IPointerUpHandler.h"
#include "platform/input/IScrollHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace ui {

namespace {

// Returns the pointer by reference so that Awake and OnDestroy can assign the slot that current()
// reads.
EventSystem*& CurrentSlot() {
    static EventSystem* current = nullptr;
    return current;
}

// Calls `call` on every enabled component of `target` that implements H. A handler may
// destroy objects or switch them off; the ones left out are skipped.
template <class H, class F>
void Execute(const Ref<SceneObject>& target, F call) {
    // An empty target is a normal case: a press that found no handler ends here without a call.
    SceneObject* obj = target.get();
    if (obj == nullptr) {
        return;
    }
    // The list is fixed before the first call, so a component that a handler adds is not called in
    // this round.
    std::vector<Ref<Component>> handlers;
    for (Component* c : obj->GetComponents<Component>()) {
        if (dynamic_cast<H*>(c) != nullptr) {
            handlers.emplace_back(c);
        }
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (c != nullptr && !c->destroyRequested() && c->isActiveAndEnabled()) {
            call(*dynamic_cast<H*>(c));
        }
    }
}

// Canvases from the top down.
std::vector<Canvas*> CanvasesTopFirst() {
    std::vector<Canvas*> canvases;
    if (!Engine::HasCurrent()) {
        return canvases;
    }
    for (SceneObject* root : Engine::Current().RootObjects()) {
        if (!root->activeInHierarchy()) {
            continue;
        }
        // Looks at root objects only; a canvas further down a tree gets no entry of its own.
        if (Canvas* c = root->GetComponent<Canvas>(); c != nullptr && c->enabled()) {
            canvases.push_back(c);
        }
    }
    // Later roots draw over earlier ones at the same order.
    std::reverse(canvases.begin(), canvases.end());
    // The sort must be stable to keep the reversed order among equals: roots A(0), B(5), C(0) are
    // reversed to C, B, A and end as B, C, A.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder > b->sortingOrder;
    });
    return canvases;
}

}  // namespace

EventSystem* EventSystem::current() {
    return CurrentSlot();
}

void EventSystem::Awake() {
    CurrentSlot() = this;
}

void EventSystem::OnDestroy() {
    // If another event system has taken the slot since, destroying this one must not clear it.
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
    }
}

SceneObject* EventSystem::RaycastTopmost(Vector2 screen) const {
    for (Canvas* canvas : CanvasesTopFirst()) {
        // Layout is applied before the hit test, one canvas at a time, so canvases below the first
        // hit are not laid out here.
        canvas->ApplyLayout();
        if (Graphic* g = canvas->Raycast(screen)) {
            return &g->gameObject();
        }
    }
    return nullptr;
}

Button* EventSystem::FindButton(std::string_view name) const {
    for (Canvas* canvas : CanvasesTopFirst()) {
        canvas->ApplyLayout();
        const auto buttons = canvas->gameObject().GetComponentsInChildren<Button>();
        // Later in the tree draws on top.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            // A match that is not interactable does not end the search; a lower button of the same
            // name can still be found.
            if ((*it)->gameObject().name() == name && (*it)->IsInteractable()) {
                return *it;
            }
        }
    }
    return nullptr;
}

void EventSystem::Process(const std::vector<Input::PointerEvent>& events) {
    for (const Input::PointerEvent& e : events) {
        switch (e.kind) {
            case Input::PointerEvent::Kind::Down:
                PointerDown(e.position);
                break;
            case Input::PointerEvent::Kind::Move:
                PointerMove(e.position);
                break;
            case Input::PointerEvent::Kind::Up:
                PointerUp(e.position);
                break;
            case Input::PointerEvent::Kind::Scroll:
                Scroll(e.position, e.scrollDelta);
                break;
        }
    }
}

void EventSystem::PointerDown(Vector2 position) {
    // A second press without a release first ends the old one at its last position, so its objects
    // get their closing calls before data_ is reset.
    if (pressed_) {
        PointerUp(data_.position);
    }
    data_ = PointerEventData{};
    data_.position = position;
    data_.pressPosition = position;
    data_.eligibleForClick = true;
    pressed_ = true;
    SceneObject* hit = RaycastTopmost(position);
    data_.pointerEnter = hit;
    // Without a down handler up the tree, the nearest click handler becomes the press target. The
    // down call below then finds nothing to run, but the release has an object to compare for the
    // click.
    SceneObject* press = GetEventHandler<IPointerDownHandler>(hit);
    if (press == nullptr) {
        press = GetEventHandler<IPointerClickHandler>(hit);
    }
    data_.pointerPress = press;
    data_.pointerDrag = GetEventHandler<IDragHandler>(hit);
    Execute<IPointerDownHandler>(data_.pointerPress,
                                 [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::PointerMove(Vector2 position) {
    // The delta needs the old position, so it is taken before the position is overwritten.
    data_.delta = position - data_.position;
    data_.position = position;
    if (!pressed_ || !data_.pointerDrag) {
        return;
    }
    if (!data_.dragging) {
        const Vector2 moved = position - data_.pressPosition;
        const float t = static_cast<float>(pixelDragThreshold_);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100,
        // which is not above 100, so no drag begins; (6, 9) gives 117 and starts one.
        if (moved.x * moved.x + moved.y * moved.y <= t * t) {
            return;
        }
        // Set before the begin call, so handlers already see dragging as true. The same move then
        // goes on to the drag call at the end.
        data_.dragging = true;
        Execute<IBeginDragHandler>(data_.pointerDrag,
                                   [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // When one object takes both press and drag, the press is kept and a release over it can
        // still click.
        if (data_.pointerPress != data_.pointerDrag) {
            // The press turned into somebody else's drag: release it, no click.
            Execute<IPointerUpHandler>(data_.pointerPress,
                                       [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.eligibleForClick = false;
            data_.pointerPress = nullptr;
        }
    }
    Execute<IDragHandler>(data_.pointerDrag, [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::PointerUp(Vector2 position) {
    if (!pressed_) {
        return;
    }
    // A release at a new place counts as a move first, so a drag can begin or get its last
    // position before it ends.
    if (!(position == data_.position)) {
        PointerMove(position);
    }
    // Cleared only after the move above, which would return early without it.
    pressed_ = false;
    Execute<IPointerUpHandler>(data_.pointerPress,
                               [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    // The raycast runs after the up handlers, so anything they moved or hid affects the click.
    SceneObject* over = RaycastTopmost(position);
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    // The release must resolve to the same object that took the press; pressing a button and
    // letting go beside it gives no click.
    if (data_.eligibleForClick && data_.pointerPress && data_.pointerPress == clickHandler) {
        Execute<IPointerClickHandler>(data_.pointerPress,
                                      [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging) {
        Execute<IEndDragHandler>(data_.pointerDrag,
                                 [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.dragging = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
}

void EventSystem::Scroll(Vector2 position, Vector2 delta) {
    // Works on a copy so that the wheel leaves a running press alone; a changed data_.position
    // would falsify the next move's delta.
    PointerEventData scroll = data_;
    scroll.position = position;
    scroll.scrollDelta = delta;
    Ref<SceneObject> target = GetEventHandler<IScrollHandler>(RaycastTopmost(position));
    Execute<IScrollHandler>(target, [&scroll](IScrollHandler& h) { h.OnScroll(scroll); });
}

}  // namespace ui
