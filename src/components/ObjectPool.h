#pragma once

#include <vector>

#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class SceneObject;
class Transform;

// Keeps the copies it made of one template under one parent and hands out an inactive
// copy for reuse before making a new one. A copy is free exactly when its own active flag
// is off; the pool keeps no other record of who holds it.
class ObjectPool {
public:
    // Makes `initialSize` copies at once, each switched off.
    ObjectPool(Prefab objectPrefab, int initialSize, Transform& parent);

    // The first free copy, still inactive (the caller activates it); or a new, active one.
    SceneObject& GetObject();
    // A new copy, active, appended to the pool.
    SceneObject& CreateObject();
    // Switches every copy off; the pool keeps them.
    void ReturnAllObjectsToPool();
    // Switches every copy off, destroys it and forgets it.
    void ReturnAndDestroyAllObjectsToPool();

    // Every live copy, in order of creation.
    std::vector<SceneObject*> instantiatedObjects() const;

private:
    Prefab objectPrefab_;
    std::vector<Ref<SceneObject>> instantiatedObjects_;
    Ref<Transform> parent_;
};
