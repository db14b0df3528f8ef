#pragma once

class DictionaryPanel;
class Engine;
class Transform;

namespace scene {

// The game screen's banner with a found word's description, below the letter board; a tap
// on it opens the dictionary at that word. Idle (clear, not taking taps) until Set.
// Its centre is `centreY` below the top of the design.
DictionaryPanel& BuildDictionaryPanel(Engine& engine, Transform& gameScreen, float centreY);

}  // namespace scene
