#pragma once

class ConfigFile;

namespace scene {

// The one switch of the outside services' desktop sandboxes, "serviceSandboxes" of
// config/services. Off (the shipped value), the game has no ads, no store, no rewarded video
// and no referral gifts, and nothing on screen leads to them; on, every service runs as its
// sandbox, as the tests and the autoplayer play it.
struct ServiceSandboxes {
    static constexpr const char* Key = "serviceSandboxes";

    bool on = false;

    // The value from the last layer of `config` that sets it; a value that is not true or
    // false is refused with a warning line naming the file and leaves the layers before it.
    static ServiceSandboxes Read(const ConfigFile& config);
};

}  // namespace scene
