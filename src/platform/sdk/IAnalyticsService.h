#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The analytics service: a dependency check before first use, then named events.
class IAnalyticsService {
public:
    // The answer of the dependency check.
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther
    };

    virtual ~IAnalyticsService() = default;
    // Checks (and where it can, fixes) what the service needs; answers later.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Logs an event without parameters.
    virtual void LogEvent(const std::string& name) = 0;
    // Logs an event with one named integer parameter.
    virtual void LogEvent(const std::string& name, const std::string& parameter,
                          std::int64_t value) = 0;

    static const char* Name(DependencyStatus status) {
        switch (status) {
            case DependencyStatus::Available:
                return "Available";
            case DependencyStatus::UnavailableDisabled:
                return "UnavailableDisabled";
            case DependencyStatus::UnavailableInvalid:
                return "UnavailableInvalid";
            case DependencyStatus::UnavailableMissing:
                return "UnavailableMissing";
            case DependencyStatus::UnavailablePermission:
                return "UnavailablePermission";
            case DependencyStatus::UnavailableUpdating:
                return "UnavailableUpdating";
            case DependencyStatus::UnavailableUpdaterequired:
                return "UnavailableUpdaterequired";
            case DependencyStatus::UnavailableOther:
                break;
        }
        return "UnavailableOther";
    }
};
