#pragma once

#include <functional>

// The social SDK; the game only reports that it is in use.
class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual bool IsInitialized() = 0;
    // Initializes the SDK; `done` is called later.
    virtual void Init(std::function<void()> done) = 0;
    // Reports that the app was activated (started or brought back).
    virtual void ActivateApp() = 0;
};
