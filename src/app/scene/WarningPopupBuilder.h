#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the warning popup ("Warning"): one line of text and OK.
Prefab BuildWarningPopupPrefab();

}  // namespace scene
