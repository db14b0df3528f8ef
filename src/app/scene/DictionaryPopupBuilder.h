#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The dictionary popup ("Dictionary"): a page per found word with a description, the
// counter above the word, the paging buttons below, and the view for no words yet.
Prefab BuildDictionaryPopupPrefab();

}  // namespace scene
