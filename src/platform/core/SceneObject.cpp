/*
 * Holds the scene tree together and turns changes to it into lifecycle hooks on components.
 * SetActive and Reparent both end in RefreshActiveInHierarchy, which compares the wanted state
 * with activeInHierarchy_ and runs Activate or Deactivate when they differ; these pass the change
 * on to the children. Hooks may change the tree while it is being walked, so the walks go by index
 * and test the flags again after a hook. RequestDestroy only hands the object to the engine, while
 * TearDown runs the last hooks.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/system/Log.h"

SceneObject::SceneObject(Key, Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

Transform& SceneObject::transform() const {
    // The cast is unchecked: a Transform must have been attached before any other component, and
    // it must stay first.
    return static_cast<Transform&>(*components_.front());
}

RectTransform* SceneObject::rectTransform() const {
    return RectTransform::Of(&transform());
}

void SceneObject::Invoke(Component& component, void (Component::*hook)(), const char* hookName) {
    try {
        (component.*hook)();
    } catch (const std::exception& e) {
        Log::Error(std::string(typeid(component).name()) + "." + hookName +
                   " Exception : " + e.what());
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    engine_->NoteLayoutChange();
    RefreshActiveInHierarchy();
}

SceneObject* SceneObject::parent() const {
    // The engine's root is hidden from callers, so a top-level object reports no parent although
    // parent_ is set.
    return parent_ == &engine_->sceneRoot() ? nullptr : parent_;
}

SceneObject& SceneObject::child(std::size_t index) const {
    if (index >= children_.size()) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range for '" +
                                name_ + "' with " + std::to_string(children_.size()) + " children");
    }
    return *children_[index];
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        // Each round consumes one name: "a/b" looks up "a" and leaves "b". Without a slash the
        // rest of the path is the name, and an empty path yields this object itself.
        current = current->FindChild(path.substr(0, slash));
        if (current == nullptr) {
            return nullptr;
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

void SceneObject::AttachComponent(std::shared_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    engine_->NoteLayoutChange();
    // On an inactive object the component stays asleep with awoken_ false, and Activate wakes it
    // later.
    if (!activeInHierarchy_) {
        return;
    }
    c.awoken_ = true;
    Invoke(c, &Component::Awake, "Awake");
    // Awake may have disabled or destroyed the component, or switched the object off and on again,
    // so everything is tested anew. enableCalled_ is set before the hook so that a nested
    // activation does not call OnEnable twice.
    if (activeInHierarchy_ && c.enabled_ && !c.enableCalled_ && !c.destroyed_) {
        c.enableCalled_ = true;
        Invoke(c, &Component::OnEnable, "OnEnable");
    }
}

void SceneObject::DetachComponent(Component& component) {
    engine_->NoteLayoutChange();
    std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

void SceneObject::Reparent(SceneObject& newParent, int index) {
    // Checked before anything is changed, so a refused move leaves the tree as it was.
    for (const SceneObject* p = &newParent; p != nullptr; p = p->parent_) {
        if (p == this) {
            throw std::invalid_argument("cannot move '" + name_ + "' under itself");
        }
    }
    std::shared_ptr<SceneObject> self;
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            // Holds a reference across the erase, which might otherwise drop the last one and free
            // this object in the middle of the move.
            self = *it;
            siblings.erase(it);
        }
    }
    if (!self) {
        self = std::static_pointer_cast<SceneObject>(shared_from_this());
    }
    auto& target = newParent.children_;
    // The index counts after the removal: with children A, B, C, moving A to index 1 under the
    // same parent gives B, A, C.
    const auto pos = index < 0 || static_cast<std::size_t>(index) >= target.size()
                         ? target.end()
                         : target.begin() + index;
    target.insert(pos, std::move(self));
    parent_ = &newParent;
    engine_->NoteLayoutChange();
    RefreshActiveInHierarchy();
}

int SceneObject::SiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void SceneObject::MoveToSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    const int from = SiblingIndex();
    // Out-of-range values go to the nearest end. With three children, 9 becomes 2, which after the
    // erase is the end of the remaining two.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    auto self = siblings[from];
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
    engine_->NoteLayoutChange();  // the drawing order, and a grid's order of cells
}

void SceneObject::RefreshActiveInHierarchy() {
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    // A torn-down object counts as inactive whatever its own flag says, so a later SetActive(true)
    // does not wake it.
    const bool should = activeSelf_ && !tornDown_ && parentActive;
    if (should == activeInHierarchy_) {
        return;
    }
    if (should) {
        Activate();
    } else {
        Deactivate();
    }
}

void SceneObject::Activate() {
    // Set before the hooks run, so that a component added by a hook wakes at once and the children
    // see an active parent.
    activeInHierarchy_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) {
            continue;
        }
        if (!c.awoken_) {
            c.awoken_ = true;
            Invoke(c, &Component::Awake, "Awake");
        }
        // The hook may have switched the object off, in which case Deactivate has already run; the
        // remaining components wait for the next activation.
        if (!activeInHierarchy_) {
            return;
        }
        if (c.enabled_ && !c.enableCalled_ && !c.destroyed_) {
            c.enableCalled_ = true;
            Invoke(c, &Component::OnEnable, "OnEnable");
        }
        if (!activeInHierarchy_) {
            return;
        }
    }
    for (std::size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) {
        children_[i]->RefreshActiveInHierarchy();
    }
}

void SceneObject::Deactivate() {
    activeInHierarchy_ = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Pairs each OnDisable with an earlier OnEnable; a component that was never enabled gets
        // neither, but its routines are stopped all the same.
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            Invoke(c, &Component::OnDisable, "OnDisable");
        }
        engine_->StopRoutines(c);
    }
    // Ends early if a hook has switched the object on again, since Activate has then dealt with
    // the children.
    for (std::size_t i = 0; i < children_.size() && !activeInHierarchy_; ++i) {
        children_[i]->RefreshActiveInHierarchy();
    }
}

void SceneObject::TearDown() {
    if (tornDown_) {
        return;
    }
    // Set first, so that a hook which leads back here returns at once instead of running the
    // teardown twice.
    tornDown_ = true;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->TearDown();
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) {
            continue;
        }
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            Invoke(c, &Component::OnDisable, "OnDisable");
        }
        engine_->StopRoutines(c);
        // A component whose Awake never ran has nothing to undo and gets no OnDestroy.
        if (c.awoken_) {
            Invoke(c, &Component::OnDestroy, "OnDestroy");
        }
        // Set after the hooks, so GetComponent still finds this component during its own
        // OnDestroy.
        c.destroyed_ = true;
    }
    activeInHierarchy_ = false;
}

void SceneObject::RequestDestroy() {
    if (destroyRequested_ || tornDown_) {
        return;
    }
    destroyRequested_ = true;
    engine_->ScheduleDestroy(*this);
}
