#pragma once

#include <functional>
#include <map>
#include <string>

// The remote configuration: defaults, a fetch, the activation of the fetched values, and the
// active values by key.
class IRemoteConfigService {
public:
    enum class LastFetchStatus { Success, Failure, Pending };
    enum class FetchFailureReason { Invalid, Throttled, Error };
    // How a fetch task ended.
    enum class TaskStatus { Completed, Faulted, Canceled };

    // What the service knows of its last fetch.
    struct ConfigInfo {
        LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
        FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
        // Milliseconds since 1970 (UTC): until when fetches are refused, and when the last
        // successful fetch was made.
        double throttledEndTimeMs = 0;
        double fetchTimeMs = 0;
    };

    virtual ~IRemoteConfigService() = default;
    // Sets the values used until a fetch is activated; answers later.
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults,
                             std::function<void()> done) = 0;
    // Fetches the values, taking cached ones younger than `cacheExpirationSeconds`; answers
    // later with how the task ended.
    virtual void Fetch(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) = 0;
    // Makes the fetched values the active ones; true when they changed anything.
    virtual bool Activate() = 0;
    virtual ConfigInfo Info() = 0;
    // The active value of `key` as text; "" when there is none.
    virtual std::string GetString(const std::string& key) = 0;
};
