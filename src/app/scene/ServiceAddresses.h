#pragma once

#include <string>

class ConfigFile;

namespace scene {

// The outside addresses the popups open: the game's social profile and its rating page,
// "socialProfileUrl" and "ratingUrl" of config/services; and the game's pages in the two
// phone stores that invitation links lead to, "androidStoreUrl" and "iosStoreUrl".
struct ServiceAddresses {
    std::string socialProfileUrl;
    std::string ratingUrl;
    std::string androidStoreUrl;
    std::string iosStoreUrl;

    // Reads each from each layer of `config` in turn. A value that is not an http or https
    // address is refused with a warning line naming it and leaves the address as the layers
    // before set it.
    static ServiceAddresses Read(const ConfigFile& config);
};

}  // namespace scene
