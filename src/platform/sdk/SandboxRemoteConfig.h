#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/sdk/IRemoteConfigService.h"
#include "platform/sdk/ServiceSandbox.h"

class ServiceSettings;

// The remote configuration on the desktop: a fetch reads a JSON object of string values
// from a file in the data folder (e.g. {"brenmo_tr_level_1_0": "..."}), or ends as its
// settings say. A missing file fetches no values; one that is too large, does not parse or
// is not an object fails the fetch with a line naming it. Values that are not strings are
// left out.
class SandboxRemoteConfig : public ServiceSandbox, public IRemoteConfigService {
public:
    static constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;

    // How a fetch ends.
    enum class Outcome { Success, Error, Throttled, Pending, Canceled };
    struct Settings {
        // A plain file name in the data folder.
        std::string file = "remote_config.json";
        Outcome fetch = Outcome::Success;
        // How long a throttled fetch is refused.
        double throttleSeconds = 3600;
    };
    // "remoteConfig": {"file": "remote_config.json", "fetch": "success"} ("error",
    // "throttled", "pending", "canceled"). A file name with a folder in it is refused.
    static Settings Read(const ServiceSettings& section);

    Settings settings;
    std::filesystem::path dataDir;

    SandboxRemoteConfig() : ServiceSandbox("remoteConfig") {}

    void SetDefaults(const std::map<std::string, std::string>& defaults,
                     std::function<void()> done) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) override;
    bool Activate() override;
    ConfigInfo Info() override;
    std::string GetString(const std::string& key) override;

private:
    // Reads the file into fetched_; false (with a log line) when it is unusable.
    bool ReadFile();

    ConfigInfo info_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool hasFetched_ = false;
};
