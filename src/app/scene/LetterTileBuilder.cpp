/*
 * Builds a letter tile from a background picture and a letter laid over it, then gives the tile
 * component both parts and the colours and sprites of its normal, selected and puzzle looks. The
 * letter starts empty.
 */
#include "app/scene/LetterTileBuilder.h"

#include "app/scene/SceneKit.h"
#include "board/LetterTile.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace scene {

Prefab BuildLetterTilePrefab() {
    return Prefab{"LetterTile", true, true, [](SceneObject& root) {
                      Engine& engine = root.engine();
                      root.rectTransform()->SetSizeDelta({LetterTileSide, LetterTileSide});
                      ui::Image& background = AddImage(root, "tile", Color::White(), true);
                      root.AddComponent<ui::CanvasGroup>();
                      ui::Text& letter = AddLabel(engine, root, "Letter", "", 120, Ink);
                      auto& tile = root.AddComponent<LetterTile>();
                      // The background and the letter were made with the same sprite and colour as
                      // the normal look set below, so a new tile already matches it. Change the
                      // two together, or a tile will look different until its look is next
                      // applied.
                      tile.backgroundImage = &background;
                      tile.letterText = &letter;
                      tile.letterNormalColor = Ink;
                      tile.letterSelectedColor = Color::White();
                      tile.letterPuzzleColor = Color::White();
                      tile.normalSprite = ui::Sprite("tile");
                      tile.selectedSprite = ui::Sprite("tile_selected");
                      tile.puzzleSprite = ui::Sprite("tile_puzzle");
                  }};
}

}  // namespace scene
