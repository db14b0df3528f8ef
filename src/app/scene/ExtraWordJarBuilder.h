#pragma once

#include <functional>

#include "platform/math/Vector2.h"

class Engine;
class ExtraWordJar;
class Transform;

namespace scene {

// The jar of extra words at the game screen's lower left, centred on `centre`, with its count
// and the flying copy of a word on its way in, which starts at the selected word's box,
// `wordY` below the top of the design. A tap on the jar (its button "ExtraWords") runs
// `onClick`.
ExtraWordJar& BuildExtraWordJar(Engine& engine, Transform& parent, Vector2 centre, float wordY,
                                std::function<void()> onClick);

}  // namespace scene
