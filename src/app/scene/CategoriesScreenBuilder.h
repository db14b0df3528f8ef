#pragma once

class Engine;
class PlainScreen;
class Transform;

namespace scene {

// The categories screen ("categories"), inactive.
PlainScreen& BuildCategoriesScreen(Engine& engine, Transform& parent);

}  // namespace scene
