/*
 * Turns finger gestures into the target's pointer calls, running one frame after each call so that
 * the game handles every position on its own. DragTiles converts tile indices to design points and
 * hands them to Drag, while Press first asks CoveredBy whether the button's centre can be reached.
 * The target takes design pixels, so a button's screen centre is converted before it is used.
 */
#include "app/ScriptInput.h"

#include <algorithm>
#include <stdexcept>

#include "app/GameScene.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"
#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"

void ScriptInput::Drag(ScriptTarget& target, const std::vector<Vector2>& points, int steps) {
    if (points.empty()) {
        return;
    }
    // A negative count selects the runner's default of 4 and zero is raised to 1, so the division
    // below has a divisor of at least 1.
    steps = steps < 0 ? ScriptRunner::DragStepsPerSegment : std::max(steps, 1);
    target.PointerDown(points.front());
    target.RunFrames(1);
    for (std::size_t i = 1; i < points.size(); ++i) {
        for (int step = 1; step <= steps; ++step) {
            target.PointerMove(Vector2::Lerp(points[i - 1], points[i],
                                             static_cast<float>(step) / static_cast<float>(steps)));
            target.RunFrames(1);
        }
    }
    target.PointerUp(points.back());
    target.RunFrames(1);
}

void ScriptInput::DragTiles(const GameScene& scene, ScriptTarget& target,
                            const std::vector<int>& tiles, int steps) {
    // All tiles are resolved before the finger goes down, so a bad index throws without leaving a
    // drag half done.
    std::vector<Vector2> points;
    points.reserve(tiles.size());
    for (int index : tiles) {
        try {
            points.push_back(ScriptCommands::TileDesignCenter(scene, index));
        } catch (const std::out_of_range&) {
            throw ScriptError("there is no letter tile " + std::to_string(index));
        }
    }
    Drag(target, points, steps);
}

std::string ScriptInput::CoveredBy(const ui::EventSystem& events, const ui::Button& button) {
    const SceneObject* hit = events.RaycastTopmost(button.ScreenCenter());
    // Climbs from the hit object through its parents, so a hit on a child of the button counts as
    // the button itself.
    for (const SceneObject* o = hit; o != nullptr; o = o->parent()) {
        if (o == &button.gameObject()) {
            return "";
        }
    }
    // Hitting no object gives "nothing" rather than "", so Press refuses a button whose centre the
    // raycast does not reach.
    return hit != nullptr ? hit->name() : std::string("nothing");
}

void ScriptInput::Press(ScriptTarget& target, const ui::EventSystem& events,
                        const ui::Button& button, const std::string& what) {
    if (const std::string cover = CoveredBy(events, button); !cover.empty()) {
        throw ScriptError("the button '" + Log::Escaped(what) + "' is covered by '" + cover + "'");
    }
    const Vector2 design = Input::ScreenToDesign(button.ScreenCenter());
    target.PointerDown(design);
    target.RunFrames(1);
    target.PointerUp(design);
    target.RunFrames(1);
}
