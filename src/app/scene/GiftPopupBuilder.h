#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the gift popup ("GiftPopup"): the gift, the referral credits earned, the
// "Collect" button that turns them into gold and the "Share" button that invites friends.
Prefab BuildGiftPopupPrefab();

}  // namespace scene
