#pragma once

#include <functional>
#include <string>

class Engine;
class PlainScreen;
class Transform;

namespace scene {

// The language screen ("language"), inactive: one button per language, each calling
// `onChoose` with its code.
PlainScreen& BuildLanguageScreen(Engine& engine, Transform& parent,
                                 std::function<void(const std::string&)> onChoose);

}  // namespace scene
