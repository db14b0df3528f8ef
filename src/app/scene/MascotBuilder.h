#pragma once

#include <string>

#include "platform/math/Vector2.h"

class Engine;
class Transform;
namespace ui {
class Skeleton;
}

namespace scene {

// The mascot: a skeleton with a look for every category the levels ship, centred on
// `centre` (design pixels) in a rectangle of `size`. It plays nothing until it is told to.
ui::Skeleton& BuildMascot(Engine& engine, Transform& parent, const std::string& name,
                          Vector2 centre, Vector2 size);

}  // namespace scene
