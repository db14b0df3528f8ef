/*
 * Sizes the root to 90 by 90 canvas units and gives it the coin picture and a GoldIcon, whose
 * fields are left at their own defaults.
 */
#include "app/scene/GoldIconBuilder.h"

#include "app/scene/SceneKit.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "screens/GoldIcon.h"

namespace scene {

Prefab BuildGoldIconPrefab() {
    return Prefab{"GoldIcon", true, true, [](SceneObject& root) {
                      root.rectTransform()->SetSizeDelta({90, 90});
                      AddImage(root, "coin");
                      root.AddComponent<GoldIcon>();
                  }};
}

}  // namespace scene
