#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ui {
class Text;
}

// Changes to the objects a scene builder wired into a component; a reference the builder
// left unset, or whose object is gone, is passed over.
class SceneRefs {
public:
    // Switches the object on or off.
    static void SetShown(const Ref<SceneObject>& object, bool shown);
    // Switches the object of `component` on or off.
    template <class T>
    static void SetShown(const Ref<T>& component, bool shown) {
        if (T* c = component.get()) {
            c->gameObject().SetActive(shown);
        }
    }
    static void SetText(const Ref<ui::Text>& label, const std::string& text);
};
