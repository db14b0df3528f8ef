#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/MissingReferenceError.h"
#include "platform/core/Object.h"

// A non-owning reference to a scene object or component. It compares as none once the
// object has been destroyed, and reaching through it then raises MissingReferenceError,
// so a stale reference can never touch freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : ptr_(obj) {
        if (obj != nullptr) {
            alive_ = static_cast<const Object*>(obj)->weak_from_this();
        }
    }
    Ref(T& obj) : Ref(&obj) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr when there is none or it was destroyed.
    T* get() const { return alive_.expired() ? nullptr : ptr_; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T& Checked() const {
        T* obj = get();
        if (obj == nullptr) {
            throw MissingReferenceError(std::string("reference to a destroyed or missing ") +
                                        typeid(T).name());
        }
        return *obj;
    }

    std::weak_ptr<const Object> alive_;
    T* ptr_ = nullptr;
};
