#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector2.h"

class GameScene;
class ScriptTarget;
namespace ui {
class Button;
class EventSystem;
}  // namespace ui

// A finger on the screen, as scripts and the autoplayer move it: presses on buttons and drags
// over letter tiles, each through the target's pointer input and frames.
class ScriptInput {
public:
    // Presses at the first point, moves through the others in `steps` frames each (-1:
    // ScriptRunner::DragStepsPerSegment) and lifts at the last, one frame after the last move.
    static void Drag(ScriptTarget& target, const std::vector<Vector2>& points, int steps = -1);
    // Drag over the centres of letter-board tiles by index; throws ScriptError for a tile
    // that does not exist.
    static void DragTiles(const GameScene& scene, ScriptTarget& target,
                          const std::vector<int>& tiles, int steps = -1);
    // The object under the centre of `button` when it is not the button (or inside it): what
    // covers it, or "" when the button is free to press.
    static std::string CoveredBy(const ui::EventSystem& events, const ui::Button& button);
    // Taps the centre of `button`; throws ScriptError naming `what` and the cover when
    // something covers it there.
    static void Press(ScriptTarget& target, const ui::EventSystem& events, const ui::Button& button,
                      const std::string& what);
};
