/*
 * Serves string values from a local file through three maps. Fetch reads the file into fetched_ on
 * a later frame, Activate copies that to active_, and GetString looks in active_ first and then in
 * defaults_. Fetched values therefore stay unseen until Activate is called after the fetch has
 * answered. The settings that Read takes from the configuration decide how a fetch ends, and info_
 * keeps the result for Info.
 */
#include "platform/sdk/SandboxRemoteConfig.h"

#include <array>
#include <system_error>
#include <utility>

#include "platform/sdk/ServiceSettings.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Device.h"
#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"

namespace {

// Used both ways: from word to outcome in Read, from outcome to word in OutcomeName. A new outcome
// needs a row here, or no configuration can choose it.
constexpr std::array<std::pair<const char*, SandboxRemoteConfig::Outcome>, 5> Outcomes = {{
    {"success", SandboxRemoteConfig::Outcome::Success},
    {"error", SandboxRemoteConfig::Outcome::Error},
    {"throttled", SandboxRemoteConfig::Outcome::Throttled},
    {"pending", SandboxRemoteConfig::Outcome::Pending},
    {"canceled", SandboxRemoteConfig::Outcome::Canceled},
}};

const char* OutcomeName(SandboxRemoteConfig::Outcome outcome) {
    for (const auto& [name, value] : Outcomes) {
        if (value == outcome) {
            return name;
        }
    }
    return "success";
}

// ReadFile joins this name to dataDir, so names with a separator and the two dot names are turned
// down: "a/b.json" and ".." fail, "a..json" passes.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

SandboxRemoteConfig::Settings SandboxRemoteConfig::Read(const ServiceSettings& section) {
    Settings s;
    const std::string file = section.String("file", s.file);
    if (IsPlainFileName(file)) {
        s.file = file;
    } else {
        Log::Warning("config/services: \"remoteConfig\".file \"" + file +
                     "\" is refused: it must be a file name in the data folder");
    }
    // The default goes in as its word and comes back out of the table as the same outcome. The
    // match is exact: "Success" is unknown, and s.fetch then keeps its default.
    const std::string fetch = section.String("fetch", OutcomeName(s.fetch));
    bool known = false;
    for (const auto& [name, value] : Outcomes) {
        if (fetch == name) {
            s.fetch = value;
            known = true;
        }
    }
    if (!known) {
        Log::Warning("config/services: \"remoteConfig\".fetch \"" + fetch +
                     "\" is none of success, error, throttled, pending, canceled");
    }
    s.throttleSeconds = section.Seconds("throttleSeconds", s.throttleSeconds);
    return s;
}

void SandboxRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults,
                                      std::function<void()> done) {
    Record("SetDefaults",
           [&](JsonWriter& w) { w.Key("count").Int(static_cast<std::int64_t>(defaults.size())); });
    // Replaces the earlier defaults as a whole and at once; only the answer waits for a later
    // frame.
    defaults_ = defaults;
    Later(std::move(done));
}

void SandboxRemoteConfig::Fetch(double cacheExpirationSeconds,
                                std::function<void(TaskStatus)> done) {
    Record("Fetch",
           [&](JsonWriter& w) { w.Key("cacheExpirationSeconds").Double(cacheExpirationSeconds); });
    Later([this, done = std::move(done)] {
        TaskStatus task = TaskStatus::Completed;
        // Looked at when the answer runs, so a setting changed after the call still counts.
        switch (settings.fetch) {
            case Outcome::Success:
                if (ReadFile()) {
                    info_.lastFetchStatus = LastFetchStatus::Success;
                    info_.fetchTimeMs = Device::UtcNowMs();
                    // Set also when the file is missing, since ReadFile then succeeds with no
                    // values; a later failed fetch leaves it set.
                    hasFetched_ = true;
                } else {
                    info_.lastFetchStatus = LastFetchStatus::Failure;
                    info_.lastFetchFailureReason = FetchFailureReason::Error;
                    task = TaskStatus::Faulted;
                }
                break;
            case Outcome::Error:
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Error;
                task = TaskStatus::Faulted;
                break;
            case Outcome::Throttled:
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Throttled;
                // Seconds to milliseconds: 3600 puts the end 3600000 ms after now.
                info_.throttledEndTimeMs = Device::UtcNowMs() + settings.throttleSeconds * 1000;
                task = TaskStatus::Faulted;
                break;
            case Outcome::Pending:
                // The task still completes; only Info tells that the fetch is pending.
                info_.lastFetchStatus = LastFetchStatus::Pending;
                break;
            case Outcome::Canceled:
                // info_ is left alone, so Info goes on reporting the state from before.
                task = TaskStatus::Canceled;
                break;
        }
        done(task);
    });
}

bool SandboxRemoteConfig::ReadFile() {
    const std::filesystem::path file = dataDir / settings.file;
    std::error_code error;
    // An empty dataDir would make the path relative to the working directory, so it counts as no
    // file. With an error_code exists does not throw: a failed check counts as missing too.
    if (dataDir.empty() || !std::filesystem::exists(file, error)) {
        fetched_.clear();
        return true;
    }
    const auto size = std::filesystem::file_size(file, error);
    // Tested before reading, so an oversized file is not loaded. Exactly 1048576 bytes pass, one
    // more is refused.
    if (error || size > MaxFileBytes) {
        Log::Error("SandboxRemoteConfig: " + file.string() +
                   " is refused: " + (error ? error.message() : "larger than 1 MiB"));
        return false;
    }
    const std::optional<std::string> text = FileIO::ReadAll(file);
    if (!text) {
        Log::Error("SandboxRemoteConfig: cannot read " + file.string());
        return false;
    }
    JsonNode root;
    try {
        root = JsonNode::Parse(*text);
    } catch (const JsonError& e) {
        Log::Error("SandboxRemoteConfig: " + file.string() + " is refused: " + e.what());
        return false;
    }
    if (!root.IsObject()) {
        Log::Error("SandboxRemoteConfig: " + file.string() + " is refused: not a JSON object");
        return false;
    }
    // Reached only once the whole text has parsed as an object, so each failure above leaves the
    // values of the last good fetch in place.
    fetched_.clear();
    const std::vector<std::string> keys = root.Keys();
    for (const std::string& key : keys) {
        if (root[key].IsString()) {
            fetched_[key] = root[key].Value();
        } else {
            Log::Warning("SandboxRemoteConfig: " + file.string() + ": \"" + key +
                         "\" is left out: its value is not a string");
        }
    }
    return true;
}

bool SandboxRemoteConfig::Activate() {
    // Compared before the copy, which makes both maps equal. With {a: 1} fetched over an empty
    // active_, the first call gives true and a second one false.
    const bool changed = hasFetched_ && fetched_ != active_;
    Record("Activate", [&](JsonWriter& w) { w.Key("changed").Bool(changed); });
    if (hasFetched_) {
        active_ = fetched_;
    }
    return changed;
}

IRemoteConfigService::ConfigInfo SandboxRemoteConfig::Info() {
    Record("Info", [&](JsonWriter& w) {
        w.Key("lastFetchStatus")
            .String(info_.lastFetchStatus == LastFetchStatus::Success   ? "success"
                    : info_.lastFetchStatus == LastFetchStatus::Pending ? "pending"
                                                                        : "failure");
    });
    return info_;
}

// An activated value hides the default even when it is empty; a key in neither map gives an empty
// string.
std::string SandboxRemoteConfig::GetString(const std::string& key) {
    std::string value;
    if (const auto active = active_.find(key); active != active_.end()) {
        value = active->second;
    } else if (const auto fallback = defaults_.find(key); fallback != defaults_.end()) {
        value = fallback->second;
    }
    Record("GetString",
           [&](JsonWriter& w) { w.Key("key").String(key).Key("found").Bool(!value.empty()); });
    return value;
}
