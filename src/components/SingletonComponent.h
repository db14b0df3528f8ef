#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"
#include "platform/system/Log.h"

// Base of a component of which one live instance is reachable from everywhere through
// T::Instance(). The first component of T to wake takes the slot; the slot reads as empty
// once that component is destroyed, and the next T created takes it without a warning.
template <class T>
class SingletonComponent : public Component {
public:
    // The registered component, or nullptr with a warning when there is none.
    static T* Instance() {
        T* result = instance.get();
        if (result == nullptr) {
            Log::Warning("[SingletonComponent] Returning null instance for component of type " +
                         TypeName<T>() + ".");
        }
        return result;
    }

    // True when a live component is registered; logs nothing.
    static bool Exists() { return instance.get() != nullptr; }

protected:
    // Derived classes with an Awake of their own call this one first.
    void Awake() override { SetInstance(); }

    void SetInstance() {
        T* own = gameObject().template GetComponent<T>();
        T* registered = instance.get();
        if (registered != nullptr && registered != own) {
            Log::Warning("[SingletonComponent] Instance already set for type " + TypeName<T>());
            return;
        }
        instance = Ref<T>(own);
    }

private:
    static inline Ref<T> instance;
};
