#pragma once

#include <functional>
#include <string>

class SceneObject;

// A template for an object tree: Engine::Instantiate makes a fresh copy by running the
// builder on a new, still inactive root, then gives it its active flag (the prefab's, or
// the one the caller asks for), so every component wakes with the values the builder gave
// it.
struct Prefab {
    std::string name;
    // The root gets a RectTransform (user-interface objects) rather than a Transform.
    bool rect = true;
    // The copy's own active flag once built.
    bool active = true;
    std::function<void(SceneObject& root)> build;
};
