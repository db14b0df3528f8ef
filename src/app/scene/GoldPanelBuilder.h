#pragma once

#include <functional>

#include "platform/core/Prefab.h"

class Engine;
class GoldPanel;
class LetterBoard;
class Transform;

namespace scene {

// The lengths of the panel's clips, seconds: coming in, and going.
constexpr float GoldPanelComeSeconds = 0.45f;
constexpr float GoldPanelGoSeconds = 0.3f;

// The gold panel: the mascot, and the place eggs fly to before they go to their cells or
// open. `categoryId` gives the category whose look the mascot takes each time the panel
// comes in (empty: category 1).
GoldPanel& BuildGoldPanel(Engine& engine, Transform& parent, LetterBoard& letterBoard,
                          const Prefab& egg, std::function<int()> categoryId);

}  // namespace scene
