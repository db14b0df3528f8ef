#pragma once

#include <string>

#include "platform/sdk/SandboxAds.h"

class ConfigFile;

namespace scene {

// The "ads" section of config/services: the service's application key ("appKey") and the
// desktop sandbox's settings ("interstitials", "rewardedVideos", "bannerFails",
// "loadSeconds").
struct AdSettings {
    std::string appKey;
    SandboxAds::Settings sandbox;

    // Reads each member from each layer of `config` in turn, so that a data-folder file that
    // sets one member keeps the others. A value of the wrong kind (a key that is not 8
    // hexadecimal digits, a switch that is not true or false, a delay that is not a number
    // from 0 to 60) is refused with a warning line, which never shows the key, and leaves
    // the member as the layers before set it.
    static AdSettings Read(const ConfigFile& config);
};

}  // namespace scene
