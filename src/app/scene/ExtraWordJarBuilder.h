#pragma once

class Engine;
class ExtraWordJar;
class Transform;

namespace scene {

// The jar of extra words at the game screen's lower left, with its count and the flying copy
// of a word on its way in.
ExtraWordJar& BuildExtraWordJar(Engine& engine, Transform& parent);

}  // namespace scene
