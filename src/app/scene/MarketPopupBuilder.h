#pragma once

#include <vector>

#include "app/scene/StoreSettings.h"
#include "platform/core/Prefab.h"

namespace scene {

// The market popup's template ("Market"): a row with a MarketButton for each pack, in
// order (the one-time promotion as a larger row with its offer picture), a row that offers
// a rewarded video ("video") and a close button ("close"). Each buy button is named after
// its product id.
Prefab BuildMarketPopupPrefab(const std::vector<StoreSettings::Pack>& packs);

}  // namespace scene
