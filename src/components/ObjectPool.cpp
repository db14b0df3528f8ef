/*
 * Reuses scene objects by their active flag. GetObject scans the copies in order of creation and
 * falls back to CreateObject, while the return methods switch copies off to make them free again.
 */
#include "components/ObjectPool.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

ObjectPool::ObjectPool(Prefab objectPrefab, int initialSize, Transform& parent)
    : objectPrefab_(std::move(objectPrefab)), parent_(&parent) {
    for (int i = 0; i < initialSize; ++i) {
        CreateObject().SetActive(false);
    }
}

SceneObject& ObjectPool::GetObject() {
    for (const Ref<SceneObject>& copy : instantiatedObjects_) {
        // A copy destroyed elsewhere reads as null and is skipped. Since the flag is the only
        // record, a second call before the caller activates the first copy returns the same one.
        if (SceneObject* obj = copy.get(); obj != nullptr && !obj->activeSelf()) {
            return *obj;
        }
    }
    return CreateObject();
}

SceneObject& ObjectPool::CreateObject() {
    // The parent must still be alive here; the reference is followed without a test.
    Transform& parent = *parent_;
    Ref<SceneObject> copy = parent.engine().Instantiate(objectPrefab_, &parent);
    instantiatedObjects_.push_back(copy);
    return *copy;
}

void ObjectPool::ReturnAllObjectsToPool() {
    for (const Ref<SceneObject>& copy : instantiatedObjects_) {
        if (SceneObject* obj = copy.get()) {
            obj->SetActive(false);
        }
    }
}

void ObjectPool::ReturnAndDestroyAllObjectsToPool() {
    for (const Ref<SceneObject>& copy : instantiatedObjects_) {
        if (SceneObject* obj = copy.get()) {
            obj->SetActive(false);
            Object::Destroy(obj);
        }
    }
    instantiatedObjects_.clear();
}

std::vector<SceneObject*> ObjectPool::instantiatedObjects() const {
    std::vector<SceneObject*> result;
    for (const Ref<SceneObject>& copy : instantiatedObjects_) {
        if (SceneObject* obj = copy.get()) {
            result.push_back(obj);
        }
    }
    return result;
}
