#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the one-time purchase offer ("PurchasePopup"): the discounted gold pack
// and a close button that shows up after a moment.
Prefab BuildPurchasePopupPrefab();

}  // namespace scene
