/*
 * Turns analytics calls into log records and answers the dependency check through Later, with the
 * status held in settings.
 */
#include "platform/sdk/SandboxAnalytics.h"

#include "platform/sdk/ServiceSettings.h"
#include "platform/system/Log.h"

SandboxAnalytics::Settings SandboxAnalytics::Read(const ServiceSettings& section) {
    Settings s;
    const std::string name = section.String("dependencyStatus", Name(s.dependencyStatus));
    // The scan needs the enumerators to run from 0 without gaps, with UnavailableOther last. An
    // absent key falls back to the default's own name, so it matches here without a warning, while
    // a misspelt name ends as UnavailableOther rather than the default.
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        const auto status = static_cast<DependencyStatus>(i);
        if (name == Name(status)) {
            s.dependencyStatus = status;
            return s;
        }
    }
    Log::Warning("config/services: \"analytics\".dependencyStatus \"" + name +
                 "\" names no status; the check answers UnavailableOther");
    s.dependencyStatus = DependencyStatus::UnavailableOther;
    return s;
}

void SandboxAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    Record("CheckAndFixDependencies");
    // The status is read when the callback runs, so done sees any change made to settings before
    // then.
    Later([this, done = std::move(done)] { done(settings.dependencyStatus); });
}

void SandboxAnalytics::LogEvent(const std::string& name) {
    Record("LogEvent", [&](JsonWriter& w) { w.Key("name").String(name); });
}

void SandboxAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                std::int64_t value) {
    Record("LogEvent", [&](JsonWriter& w) {
        w.Key("name").String(name).Key("parameter").String(parameter).Key("value").Int(value);
    });
}
