#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of a word-grid cell: its picture, a letter that fits the cell, and the gold
// egg template it hatches its egg from.
Prefab BuildWordCellPrefab(Prefab egg);

}  // namespace scene
