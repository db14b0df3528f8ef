#pragma once

#include <functional>

// The platform-specific parts of the store. Restoring earlier purchases exists only on
// Apple platforms; elsewhere the store answers false.
class IStoreExtensions {
public:
    virtual ~IStoreExtensions() = default;
    // Asks the Apple store to deliver earlier purchases again (through ProcessPurchase);
    // `done` hears whether the request went through.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};
