#pragma once

#include <functional>

class Engine;
class PlainScreen;
class SceneObject;
class Transform;

namespace scene {

struct MainScreenParts {
    PlainScreen* screen = nullptr;
    // Its child "Notification" is the badge of a waiting weekly puzzle.
    SceneObject* weeklyButton = nullptr;
};

// The main screen ("main"), inactive: the title, continue and the weekly puzzle.
MainScreenParts BuildMainScreen(Engine& engine, Transform& parent, std::function<void()> onContinue,
                                std::function<void()> onWeekly);

}  // namespace scene
