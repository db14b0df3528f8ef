#pragma once

class Engine;
class Toast;
class Transform;

namespace scene {

// The toast: short messages above the bottom edge, one after another. The desktop share
// tells the player through it what it did.
Toast& BuildToast(Engine& engine, Transform& parent);

}  // namespace scene
