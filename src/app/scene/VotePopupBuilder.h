#pragma once

#include "app/scene/ServiceAddresses.h"
#include "platform/core/Prefab.h"

namespace scene {

// The template of the vote popup ("Vote"): it asks the player to rate the game, with a button
// that opens the rating page of `addresses` and one that closes.
Prefab BuildVotePopupPrefab(const ServiceAddresses& addresses);

}  // namespace scene
