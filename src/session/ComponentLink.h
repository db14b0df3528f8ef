#pragma once

#include <concepts>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

// A reference to a scene component through one of the interfaces it implements. Like Ref
// it reads as none once the component is destroyed, so the session can hold the letter
// board, the word grid and the other components it calls without knowing their classes.
template <class I>
class ComponentLink {
public:
    ComponentLink() = default;
    ComponentLink(std::nullptr_t) {}
    template <class C>
    requires std::derived_from<C, Object> && std::derived_from<C, I> ComponentLink(C& component)
        : owner_(static_cast<Object*>(&component)), target_(&component) {}
    template <class C>
    requires std::derived_from<C, Object> && std::derived_from<C, I> ComponentLink(C* component) {
        if (component != nullptr) {
            *this = ComponentLink(*component);
        }
    }

    // A link to `target` when the object behind the interface is a component; none when it
    // is not, since then nothing would tell when it goes.
    static ComponentLink Of(I& target) {
        ComponentLink link;
        if (Object* object = Object::Behind(target)) {
            link.owner_ = Ref<Object>(object);
            link.target_ = &target;
        }
        return link;
    }

    // The component, or nullptr when there is none or it was destroyed.
    I* get() const { return owner_.get() != nullptr ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    Ref<Object> owner_;
    I* target_ = nullptr;
};
