#pragma once

class Engine;
class SuccessWord;
class Transform;

namespace scene {

// The praise word that springs up over the board after a found word, inactive until it
// plays, with a picture per praise and language. It is centred `centreY` below the top of
// the design, where the dragged word stands.
SuccessWord& BuildSuccessWord(Engine& engine, Transform& parent, float centreY);

}  // namespace scene
