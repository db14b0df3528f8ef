#include "app/scene/MascotBuilder.h"

#include <algorithm>

#include "app/scene/SceneKit.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Skeleton.h"

namespace scene {

namespace {

// The most categories any language ships (looked for up to 64): the mascot needs a look
// for each of them.
int ShippedCategoryCount() {
    int count = 0;
    for (int id = 1; id <= 64; ++id) {
        const std::string tail = "/" + std::to_string(id) + "/0";
        if (!Resources::LoadText("Levels/tr" + tail) && !Resources::LoadText("Levels/en" + tail)) {
            break;
        }
        count = id;
    }
    return std::max(count, 1);
}

}  // namespace

ui::Skeleton& BuildMascot(Engine& engine, Transform& parent, const std::string& name,
                          Vector2 centre, Vector2 size) {
    SceneObject& object = Node(engine, name, parent, centre, size);
    auto& skeleton = object.AddComponent<ui::Skeleton>();
    skeleton.SetSkeletonData(ui::MascotRig::Create(ShippedCategoryCount()));
    return skeleton;
}

}  // namespace scene
