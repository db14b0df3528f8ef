/*
 * Stands in for the social service by recording its calls; initialization counts as done through
 * the setting or once Init's answer has run.
 */
#include "platform/sdk/SandboxSocial.h"

#include "platform/sdk/ServiceSettings.h"

SandboxSocial::Settings SandboxSocial::Read(const ServiceSettings& section) {
    Settings s;
    s.initialized = section.Bool("initialized", s.initialized);
    return s;
}

bool SandboxSocial::IsInitialized() {
    // The setting alone is enough, so Init need not run first.
    const bool initialized = initialized_ || settings.initialized;
    Record("IsInitialized", [&](JsonWriter& w) { w.Key("initialized").Bool(initialized); });
    return initialized;
}

void SandboxSocial::Init(std::function<void()> done) {
    Record("Init");
    Later([this, done = std::move(done)] {
        initialized_ = true;
        done();
    });
}

void SandboxSocial::ActivateApp() {
    Record("ActivateApp");
}
