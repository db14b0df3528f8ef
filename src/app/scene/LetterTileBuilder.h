#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The side of a letter tile as the template makes it, canvas units; the letter board scales
// each copy to the size its board gives a tile.
constexpr float LetterTileSide = 200;

// The template of a letter-board tile: its picture, letter and LetterTile looks.
Prefab BuildLetterTilePrefab();

}  // namespace scene
