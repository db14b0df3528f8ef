#pragma once

#include "platform/Prefab.h"

namespace scene {

// The template of the vote popup ("Vote"): it asks the player to rate the game, and closes.
Prefab BuildVotePopupPrefab();

}  // namespace scene
