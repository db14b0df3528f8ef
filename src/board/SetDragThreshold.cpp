/*
 * Sets the event system's pixel drag threshold once, on waking, to the canvas scale factor times
 * BaseThreshold, cut down to whole pixels: a factor of 2.55 gives 25.
 */
#include "board/SetDragThreshold.h"

#include "platform/input/EventSystem.h"
#include "platform/system/Log.h"
#include "platform/ui/Canvas.h"

void SetDragThreshold::Awake() {
    ui::EventSystem* events = GetComponent<ui::EventSystem>();
    if (events == nullptr) {
        events = ui::EventSystem::current();
    }
    ui::Canvas* canvas = myCanvas.get();
    if (events == nullptr || canvas == nullptr) {
        Log::Warning(
            "[SetDragThreshold] No event system or canvas; the drag threshold is left as it is.");
        return;
    }
    events->SetPixelDragThreshold(static_cast<int>(canvas->scaleFactor() * BaseThreshold));
}
