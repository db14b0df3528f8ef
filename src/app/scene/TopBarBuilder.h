#pragma once

class Engine;
class TopBarController;
class Transform;

namespace scene {

// The bar across the top of every screen: the buttons each screen shows, the level title
// and the gold balance. `hint` is where coins fly when a hint is bought (may be null).
TopBarController& BuildTopBar(Engine& engine, Transform& parent, Transform* hint);

}  // namespace scene
