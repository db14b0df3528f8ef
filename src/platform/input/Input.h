#pragma once

#include <vector>

#include "platform/math/Vector2.h"

// The pointer and keys of the platform: the touch list, mouse button 0 and the back key.
// On the desktop the mouse also reports itself as touch 0 (finger id 0), so that code
// written for a finger works with a mouse as it is.
//
// Positions are screen pixels with y up from the bottom-left corner. Scripts give
// positions in design pixels instead: measured from the top-left corner of the 1080 x 1920
// canvas, x to the right and y down; Inject* converts them.
//
// Events (from the window or injected) wait in a queue until the next frame begins; each
// frame takes at most one press or release of the pointer, so a press and a release that
// arrive together are seen in two frames, as a finger's would be.
class Input {
public:
    enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
    struct Touch {
        int fingerId = 0;
        Vector2 position;
        Vector2 deltaPosition;
        TouchPhase phase = TouchPhase::Began;
    };
    enum class KeyCode { Escape = 27 };

    // A pointer event of the current frame, in the order it happened.
    struct PointerEvent {
        enum class Kind { Down, Move, Up, Scroll };
        Kind kind = Kind::Move;
        Vector2 position;
        Vector2 scrollDelta;
    };

    // Touches present in this frame (0 or 1 on the desktop).
    static int touchCount();
    // Bounds-checked: throws std::out_of_range.
    static Touch GetTouch(int index);
    // Button 0 is held / went down / went up in this frame. Other buttons read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // The wheel's movement in this frame.
    static Vector2 mouseScrollDelta();
    // The key went down in this frame; Escape is the back key.
    static bool GetKeyDown(KeyCode key);

    // Queues an event from the window, in screen pixels.
    static void QueuePointerDown(Vector2 screen);
    static void QueuePointerMove(Vector2 screen);
    static void QueuePointerUp(Vector2 screen);
    static void QueueScroll(Vector2 screen, Vector2 delta);
    static void QueueKeyDown(KeyCode key);

    // Queues an event at design pixels (see above): the script runner's taps and drags.
    static void InjectPointerDown(Vector2 design);
    static void InjectPointerMove(Vector2 design);
    static void InjectPointerUp(Vector2 design);
    static void InjectKeyDown(KeyCode key) { QueueKeyDown(key); }

    // Design pixels to screen pixels and back, at the main camera's current screen size.
    static Vector2 DesignToScreen(Vector2 design);
    static Vector2 ScreenToDesign(Vector2 screen);

    // While captured, an overlay above the game (an ad's card) holds the pointer and the keys:
    // the touch list, the mouse buttons, the wheel and the back key read as idle, while the
    // event system still gets the frame's pointer events for the overlay's own widgets. A
    // capture starts at once and ends at the next frame, so that the release which closed the
    // overlay does not reach the game below.
    static void SetCaptured(bool captured);
    static bool captured();

    // Starts a frame: applies the queued events that belong to it and returns its pointer
    // events in order, for the event system.
    static std::vector<PointerEvent> BeginFrame();
    // Forgets every state and queued event.
    static void Reset();
};
