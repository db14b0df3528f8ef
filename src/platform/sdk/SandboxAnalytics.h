#pragma once

#include "platform/sdk/IAnalyticsService.h"
#include "platform/sdk/ServiceSandbox.h"

class ServiceSettings;

// The analytics service on the desktop: records the events; its dependency check answers
// the status its settings name.
class SandboxAnalytics : public ServiceSandbox, public IAnalyticsService {
public:
    struct Settings {
        DependencyStatus dependencyStatus = DependencyStatus::Available;
    };
    // "analytics": {"dependencyStatus": "Available"} (or "UnavailableMissing", ...).
    static Settings Read(const ServiceSettings& section);

    Settings settings;

    SandboxAnalytics() : ServiceSandbox("analytics") {}

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameter,
                  std::int64_t value) override;
};
