#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the tutorial ("Tutorial"): four pages, each a picture made of the game's
// own pieces and a line of text, with page markers, "left" and "right" to turn the pages,
// and "close" in the corner and on the last page.
Prefab BuildTutorialPopupPrefab();

}  // namespace scene
