#pragma once

class Engine;
class Transform;
class UIScreenCategories;

namespace scene {

// The categories screen ("categories"), inactive: its title and the scroll view of the
// category entries.
UIScreenCategories& BuildCategoriesScreen(Engine& engine, Transform& parent);

}  // namespace scene
