#include "app/scene/MascotBuilder.h"

#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Skeleton.h"

namespace scene {

ui::Skeleton& BuildMascot(Engine& engine, Transform& parent, const std::string& name,
                          Vector2 centre, Vector2 size) {
    SceneObject& object = Node(engine, name, parent, centre, size);
    // What it plays brings the data of its category (MascotRig::ForCategory).
    return object.AddComponent<ui::Skeleton>();
}

}  // namespace scene
