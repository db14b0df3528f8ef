#pragma once

class Engine;
namespace ui {
class Canvas;
}

namespace scene {

// The object that routes pointer input to the canvas, with a drag threshold that grows with
// the canvas. Built active: make it once the canvas is awake.
void BuildEventSystem(Engine& engine, ui::Canvas& canvas);

}  // namespace scene
