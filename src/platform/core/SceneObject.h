#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

class Component;
class Transform;
class RectTransform;

// A node of the scene: a name, an own active flag, an ordered list of children and the
// components attached to it. Its first component is always its Transform (a RectTransform
// for user-interface objects). Objects are made by Engine::CreateObject or Instantiate.
class SceneObject : public Object {
    struct Key {};

public:
    SceneObject(Key, Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Sets the own active flag; components below follow with Awake/OnEnable/OnDisable.
    void SetActive(bool active);

    Transform& transform() const;
    // The rect transform of a user-interface object, or nullptr.
    RectTransform* rectTransform() const;
    Engine& engine() const { return *engine_; }

    int layer = 0;

    // Attaches a new component; it wakes at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The parent object, or nullptr for a top-level object.
    SceneObject* parent() const;
    std::size_t childCount() const { return children_.size(); }
    // Bounds-checked: throws std::out_of_range.
    SceneObject& child(std::size_t index) const;
    // A direct child by name, or nullptr.
    SceneObject* FindChild(std::string_view name) const;
    // A descendant by a path of names separated by '/', or nullptr.
    SceneObject* Find(std::string_view path) const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    void RequestDestroy() override;
    // Where a search for components of type T begins.
    template <class T>
    static constexpr std::size_t FirstCandidate();
    // Runs one lifecycle hook; an exception is logged and ends only that hook.
    static void Invoke(Component& component, void (Component::*hook)(), const char* hookName);
    void AttachComponent(std::shared_ptr<Component> component);
    void DetachComponent(Component& component);
    // Moves this object under `newParent` at `index` (-1: last).
    void Reparent(SceneObject& newParent, int index);
    int SiblingIndex() const;
    void MoveToSiblingIndex(int index);
    void RefreshActiveInHierarchy();
    void Activate();
    void Deactivate();
    // OnDisable, routines stopped and OnDestroy for this subtree; children first.
    void TearDown();

    Engine* engine_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool tornDown_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

#include "platform/core/Component.h"

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *component;
    AttachComponent(std::move(component));
    return result;
}

template <class T>
constexpr std::size_t SceneObject::FirstCandidate() {
    // The first component is the transform: a search for anything that no transform can be
    // starts after it (every frame asks each widget for its groups, masks and graphics).
    using U = std::remove_cv_t<T>;
    return std::is_same_v<U, Transform> || std::is_same_v<U, RectTransform> ||
                   std::is_same_v<U, Component> || std::is_same_v<U, Object>
               ? 0
               : 1;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (std::size_t i = FirstCandidate<T>(); i < components_.size(); ++i) {
        const auto& c = components_[i];
        if (T* t = c->template As<T>(); t != nullptr && !c->destroyed_) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> result;
    for (std::size_t i = FirstCandidate<T>(); i < components_.size(); ++i) {
        const auto& c = components_[i];
        if (T* t = c->template As<T>(); t != nullptr && !c->destroyed_) {
            result.push_back(t);
        }
    }
    return result;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& c : children_) {
        if (T* found = c->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    if (!includeInactive && !activeInHierarchy_) {
        return result;
    }
    for (T* own : GetComponents<T>()) {
        result.push_back(own);
    }
    for (const auto& c : children_) {
        for (T* found : c->GetComponentsInChildren<T>(includeInactive)) {
            result.push_back(found);
        }
    }
    return result;
}
