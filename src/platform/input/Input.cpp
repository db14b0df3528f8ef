/*
 * Keeps one process-wide pointer and key state and a queue of raw events waiting for it. The Queue
 * and Inject functions only append; BeginFrame drains the queue, sets the frame's flags, position
 * and scroll, and returns the pointer events. The query functions read what the last BeginFrame
 * left, so it has to run before the frame's readers. A capture hides touches, buttons, wheel and
 * keys from those readers but not from the returned events. Nothing here locks, so all calls
 * belong on one thread.
 */
#include "platform/input/Input.h"

#include <deque>
#include <stdexcept>
#include <string>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace {

struct QueuedEvent {
    enum class Kind { Down, Move, Up, Scroll, Key };
    Kind kind;
    Vector2 position;
    Vector2 delta;
    Input::KeyCode key = Input::KeyCode::Escape;
};

// The one pointer and keyboard of the process.
struct InputState {
    std::deque<QueuedEvent> queue;
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool movedThisFrame = false;
    bool escapeThisFrame = false;
    Vector2 position;
    // Where the pointer stood when the frame began, or where it was pressed if the press came in
    // this frame; GetTouch measures deltaPosition from it.
    Vector2 frameStart;
    Vector2 scroll;
    // Captured in this frame, and from the next one on.
    bool captured = false;
    bool captureWanted = false;
};

// The state is built on the first call, so it is ready even for code that runs during static
// initialization.
InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

int Input::touchCount() {
    const InputState& s = State();
    if (s.captured) {
        return 0;
    }
    // A released touch still counts in the frame of its release, when held is already false;
    // otherwise no reader could see its Ended phase.
    return s.held || s.upThisFrame ? 1 : 0;
}

Input::Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        throw std::out_of_range("touch " + std::to_string(index) + " of " +
                                std::to_string(touchCount()));
    }
    const InputState& s = State();
    Touch t;
    t.fingerId = 0;
    t.position = s.position;
    t.deltaPosition = s.position - s.frameStart;
    // A press or release outranks movement in the same frame. Began and Ended cannot compete,
    // since BeginFrame takes at most one of the two per frame.
    t.phase = s.downThisFrame    ? TouchPhase::Began
              : s.upThisFrame    ? TouchPhase::Ended
              : s.movedThisFrame ? TouchPhase::Moved
                                 : TouchPhase::Stationary;
    return t;
}

bool Input::GetMouseButton(int button) {
    return button == 0 && !State().captured && State().held;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && !State().captured && State().downThisFrame;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && !State().captured && State().upThisFrame;
}
// Unlike the buttons and the wheel, the position stays readable during a capture.
Vector2 Input::mousePosition() {
    return State().position;
}
Vector2 Input::mouseScrollDelta() {
    return State().captured ? Vector2{} : State().scroll;
}
bool Input::GetKeyDown(KeyCode key) {
    return key == KeyCode::Escape && !State().captured && State().escapeThisFrame;
}

void Input::SetCaptured(bool captured) {
    InputState& s = State();
    s.captureWanted = captured;
    // Only the start acts here; an end waits in captureWanted until BeginFrame copies it.
    if (captured) {
        s.captured = true;
    }
}

bool Input::captured() {
    return State().captured;
}

void Input::QueuePointerDown(Vector2 screen) {
    State().queue.push_back({QueuedEvent::Kind::Down, screen, {}});
}
void Input::QueuePointerMove(Vector2 screen) {
    State().queue.push_back({QueuedEvent::Kind::Move, screen, {}});
}
void Input::QueuePointerUp(Vector2 screen) {
    State().queue.push_back({QueuedEvent::Kind::Up, screen, {}});
}
void Input::QueueScroll(Vector2 screen, Vector2 delta) {
    State().queue.push_back({QueuedEvent::Kind::Scroll, screen, delta});
}
void Input::QueueKeyDown(KeyCode key) {
    State().queue.push_back({QueuedEvent::Kind::Key, {}, {}, key});
}

Vector2 Input::DesignToScreen(Vector2 design) {
    const render::Camera& cam = render::Camera::main();
    const float s = ui::Canvas::ScaleFactorFor(cam.pixelWidth(), cam.pixelHeight());
    // With a scale of 0.5 on a screen 960 pixels high, design (100, 200) becomes screen (50, 860):
    // 960 - 200 * 0.5. ScreenToDesign undoes this: (960 - 860) / 0.5 is 200 again.
    return {design.x * s, static_cast<float>(cam.pixelHeight()) - design.y * s};
}

Vector2 Input::ScreenToDesign(Vector2 screen) {
    const render::Camera& cam = render::Camera::main();
    const float s = ui::Canvas::ScaleFactorFor(cam.pixelWidth(), cam.pixelHeight());
    return {screen.x / s, (static_cast<float>(cam.pixelHeight()) - screen.y) / s};
}

void Input::InjectPointerDown(Vector2 design) {
    // The conversion uses the screen size at the time of this call, not that of the frame which
    // later takes the event.
    QueuePointerDown(DesignToScreen(design));
}
void Input::InjectPointerMove(Vector2 design) {
    QueuePointerMove(DesignToScreen(design));
}
void Input::InjectPointerUp(Vector2 design) {
    QueuePointerUp(DesignToScreen(design));
}

std::vector<Input::PointerEvent> Input::BeginFrame() {
    InputState& s = State();
    s.captured = s.captureWanted;
    s.downThisFrame = false;
    s.upThisFrame = false;
    s.movedThisFrame = false;
    s.escapeThisFrame = false;
    s.scroll = {};
    s.frameStart = s.position;
    std::vector<PointerEvent> events;
    bool transitioned = false;
    while (!s.queue.empty()) {
        // A copy, because pop_front destroys the element while e is still being read.
        const QueuedEvent e = s.queue.front();
        const bool isTransition =
            e.kind == QueuedEvent::Kind::Down || e.kind == QueuedEvent::Kind::Up;
        // The rest belongs to the next frame: a second press or release, and the moves that
        // follow a press, so the board sees where a fast drag started before it moves on.
        if (transitioned &&
            (isTransition || (s.downThisFrame && e.kind == QueuedEvent::Kind::Move))) {
            // The event has not been popped, so the next frame starts with it. With Down, Move and
            // Up queued, one frame takes Down and the next takes Move and Up.
            break;
        }
        s.queue.pop_front();
        switch (e.kind) {
            case QueuedEvent::Kind::Down:
                if (s.held) {
                    // An ignored press leaves transitioned false, so a real release behind it can
                    // still be taken in this frame.
                    continue;  // a second press without a release: ignore it
                }
                transitioned = true;
                s.held = true;
                s.downThisFrame = true;
                s.position = e.position;
                // The jump from the pointer's last place to the press is not a movement of the
                // finger, so deltaPosition starts from zero here.
                s.frameStart = e.position;
                events.push_back({PointerEvent::Kind::Down, e.position, {}});
                break;
            case QueuedEvent::Kind::Up:
                if (!s.held) {
                    continue;
                }
                transitioned = true;
                s.held = false;
                s.upThisFrame = true;
                s.movedThisFrame = s.movedThisFrame || !(e.position == s.position);
                // A release at a new place makes no Move event of its own; the Up event carries
                // the position.
                s.position = e.position;
                events.push_back({PointerEvent::Kind::Up, e.position, {}});
                break;
            case QueuedEvent::Kind::Move:
                if (e.position == s.position) {
                    continue;
                }
                s.movedThisFrame = true;
                s.position = e.position;
                events.push_back({PointerEvent::Kind::Move, e.position, {}});
                break;
            case QueuedEvent::Kind::Scroll:
                // Several wheel events in a frame add up for mouseScrollDelta, while each still
                // goes out as its own event. The pointer's position is left as it was.
                s.scroll = s.scroll + e.delta;
                events.push_back({PointerEvent::Kind::Scroll, e.position, e.delta});
                break;
            case QueuedEvent::Kind::Key:
                // Keys never appear in the returned events; Escape is visible only through
                // GetKeyDown, and any other key has no effect.
                s.escapeThisFrame = s.escapeThisFrame || e.key == KeyCode::Escape;
                break;
        }
    }
    return events;
}

void Input::Reset() {
    State() = InputState{};
}
