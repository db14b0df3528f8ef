/*
 * Makes a word-grid cell out of a given root object: a 120 by 120 picture with a letter label on
 * it, run by a WordLetterTile that is handed the picture, sprite names and colours.
 */
#include "app/scene/WordCellBuilder.h"

#include "app/scene/SceneKit.h"
#include "board/WordLetterTile.h"
#include "components/LetterFitter.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace scene {

Prefab BuildWordCellPrefab(Prefab egg) {
    return Prefab{
        "WordCell", true, true, [egg](SceneObject& root) {
            Engine& engine = root.engine();
            root.rectTransform()->SetSizeDelta({120, 120});
            ui::Image& picture = AddImage(root, "cell");
            AddLabel(engine, root, "Letter", "", 72, Ink).gameObject().AddComponent<LetterFitter>();
            auto& cell = root.AddComponent<WordLetterTile>();
            cell.goldEgg = egg;
            cell.background = &picture;
            // The same sprite the picture is created with above, so a cell set to hidden looks
            // like a new one; change both together.
            cell.hiddenSprite = "cell";
            // A found word set up again looks as the copies that flew in did.
            cell.foundSprite = "tile_puzzle";
            cell.hintedColor = Accent;
            cell.foundColor = Color::White();
        }};
}

}  // namespace scene
