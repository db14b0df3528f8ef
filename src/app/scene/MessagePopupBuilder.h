#pragma once

#include <string>
#include <vector>

#include "app/scene/ServiceAddresses.h"
#include "platform/core/Prefab.h"

namespace scene {

// The template of the message popup ("Message"): a picture per kind of message, its title
// and text, a button that acts on it and one that closes it. `addresses` are what the
// follow and rate messages open; `promotionIds` are the store's one-time packs that the
// promotion offers.
Prefab BuildMessagePopupPrefab(const ServiceAddresses& addresses,
                               std::vector<std::string> promotionIds);

}  // namespace scene
