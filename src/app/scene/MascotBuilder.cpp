#include "app/scene/MascotBuilder.h"

#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Skeleton.h"

namespace scene {

ui::Skeleton& BuildMascot(Engine& engine, Transform& parent, const std::string& name,
                          Vector2 centre, Vector2 size) {
    SceneObject& object = Node(engine, name, parent, centre, size);
    auto& skeleton = object.AddComponent<ui::Skeleton>();
    skeleton.SetSkeletonData(ui::MascotRig::Create(ShippedCategoryCount()));
    return skeleton;
}

}  // namespace scene
