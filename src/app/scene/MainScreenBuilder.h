#pragma once

class Engine;
class SceneObject;
class Transform;
class UIScreenMain;

namespace scene {

struct MainScreenParts {
    UIScreenMain* screen = nullptr;
    // The session's weekly button: its child "Notification" is the badge of a waiting puzzle.
    SceneObject* weeklyButton = nullptr;
};

// The main screen ("main"), inactive: the category title, the progress ring with its
// curtain (BuildProgressRing), the play button "Continue" with its caption and the level
// title, the coming-soon sign in its place after the last category, the category's mascot,
// and the "Weekly" and "Gift" buttons, each bound to the screen's own handler.
MainScreenParts BuildMainScreen(Engine& engine, Transform& parent);

}  // namespace scene
