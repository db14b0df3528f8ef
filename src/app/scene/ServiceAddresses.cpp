/*
 * Reads four web addresses from the layers of the services config. Every key goes through the same
 * check, layer by layer, so a later usable value replaces an earlier one.
 */
#include "app/scene/ServiceAddresses.h"

#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "platform/text/Url.h"

namespace scene {

namespace {

void ReadAddress(const ConfigFile& config, const std::string& key, std::string& field) {
    for (const ConfigFile::Layer& layer : config.layers()) {
        if (!layer.root.HasKey(key)) {
            continue;
        }
        const JsonNode& node = layer.root[key];
        // A refused value skips this layer only: with a good "ratingUrl" in the first layer and
        // the number 5 in the second, the first stays.
        if (!node.IsString() || !Url::IsAllowed(node.Value())) {
            Log::Warning(layer.where + ": \"" + key + "\" = \"" + node.Value() +
                         "\" is refused: it must be an http or https address");
            continue;
        }
        field = node.Value();
    }
}

}  // namespace

ServiceAddresses ServiceAddresses::Read(const ConfigFile& config) {
    ServiceAddresses addresses;
    ReadAddress(config, "socialProfileUrl", addresses.socialProfileUrl);
    ReadAddress(config, "ratingUrl", addresses.ratingUrl);
    ReadAddress(config, "androidStoreUrl", addresses.androidStoreUrl);
    ReadAddress(config, "iosStoreUrl", addresses.iosStoreUrl);
    // The two phone store addresses may stay empty without a warning.
    if (addresses.socialProfileUrl.empty() || addresses.ratingUrl.empty()) {
        Log::Warning("config/services: the social profile or the rating address is not set");
    }
    return addresses;
}

}  // namespace scene
