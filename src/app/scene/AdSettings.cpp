/*
 * Gathers the ad settings by walking the configuration's layers in order, each valid member
 * overwriting what an earlier layer left. The switches share ReadSwitch, while the key and the
 * delay are checked in Read itself. A bad value costs only that member in that layer: a warning
 * names the layer and reading goes on.
 */
#include "app/scene/AdSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"

namespace scene {

namespace {

constexpr const char* Section = "ads";
// The warning for "loadSeconds" spells out this limit as text, so the two must be changed
// together.
constexpr double MaxLoadSeconds = 60;

// Upper and lower case digits both pass. The parameter is unsigned char because isxdigit is
// undefined for the negative values that a plain char can hold.
bool IsAppKey(const std::string& text) {
    return text.size() == 8 && std::all_of(text.begin(), text.end(),
                                           [](unsigned char c) { return std::isxdigit(c) != 0; });
}

void ReadSwitch(const ConfigFile::Layer& layer, const JsonNode& ads, const char* key, bool& field) {
    // An absent switch is normal and gets no warning; the field keeps its default or the value
    // from an earlier layer.
    if (!ads.HasKey(key)) {
        return;
    }
    const JsonNode& node = ads[key];
    if (!node.IsBool()) {
        Log::Warning(layer.where + ": \"" + Section + "\".\"" + key +
                     "\" is refused: it must be true or false");
        return;
    }
    field = node.AsBool();
}

}  // namespace

AdSettings AdSettings::Read(const ConfigFile& config) {
    AdSettings settings;
    for (const ConfigFile::Layer& layer : config.layers()) {
        if (!layer.root.HasKey(Section)) {
            continue;
        }
        const JsonNode& ads = layer.root[Section];
        // A section of the wrong kind drops this layer alone; the layers after it are still read.
        if (!ads.IsObject()) {
            Log::Warning(layer.where + ": \"" + Section + "\" is refused: it must be an object");
            continue;
        }
        if (ads.HasKey("appKey")) {
            const JsonNode& key = ads["appKey"];
            if (key.IsString() && IsAppKey(key.Value())) {
                settings.appKey = key.Value();
            } else {
                // The value is left out of the line: it may be a real key with a typo.
                Log::Warning(layer.where +
                             ": \"ads\".\"appKey\" is refused: it must be 8 "
                             "hexadecimal digits");
            }
        }
        ReadSwitch(layer, ads, "interstitials", settings.sandbox.interstitials);
        ReadSwitch(layer, ads, "rewardedVideos", settings.sandbox.rewardedVideos);
        ReadSwitch(layer, ads, "bannerFails", settings.sandbox.bannerFails);
        if (ads.HasKey("loadSeconds")) {
            const JsonNode& node = ads["loadSeconds"];
            // The value is fetched before its kind is known, but used only once IsNumber holds.
            // Both 0 and 60 are accepted.
            const double seconds = node.AsDouble();
            if (node.IsNumber() && std::isfinite(seconds) && seconds >= 0 &&
                seconds <= MaxLoadSeconds) {
                settings.sandbox.loadSeconds = static_cast<float>(seconds);
            } else {
                Log::Warning(layer.where +
                             ": \"ads\".\"loadSeconds\" is refused: it must be a number of "
                             "seconds from 0 to 60");
            }
        }
    }
    // Tested only after the last layer, since any layer may supply the key. The settings are
    // returned even without one.
    if (settings.appKey.empty()) {
        Log::Warning("config/services: \"ads\".\"appKey\" is not set; the ads do not start");
    }
    return settings;
}

}  // namespace scene
