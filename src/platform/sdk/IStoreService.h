#pragma once

#include "platform/sdk/IStoreListener.h"
#include "platform/sdk/StoreConfiguration.h"

// The store purchasing service: it starts once with a configuration and answers through its
// listener from then on. The listener must outlive the service's answers or be a component
// (a destroyed one is not called).
class IStoreService {
public:
    virtual ~IStoreService() = default;
    // Starts the store; the listener hears OnInitialized or OnInitializeFailed.
    virtual void Initialize(IStoreListener& listener, StoreConfiguration configuration) = 0;
};
