#pragma once

#include "platform/sdk/ISocialService.h"
#include "platform/sdk/ServiceSandbox.h"

class ServiceSettings;

// The social SDK on the desktop: records what it is told; Init completes a moment later.
class SandboxSocial : public ServiceSandbox, public ISocialService {
public:
    struct Settings {
        // Initialized already when the game starts.
        bool initialized = false;
    };
    // "social": {"initialized": false}.
    static Settings Read(const ServiceSettings& section);

    Settings settings;

    SandboxSocial() : ServiceSandbox("social") {}

    bool IsInitialized() override;
    void Init(std::function<void()> done) override;
    void ActivateApp() override;

private:
    bool initialized_ = false;
};
