/*
 * Reads one on/off switch from the layers of the services config and logs which way it ended.
 */
#include "app/scene/ServiceSandboxes.h"

#include <string>

#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"

namespace scene {

ServiceSandboxes ServiceSandboxes::Read(const ConfigFile& config) {
    ServiceSandboxes sandboxes;
    for (const ConfigFile::Layer& layer : config.layers()) {
        if (!layer.root.HasKey(Key)) {
            continue;
        }
        const JsonNode& node = layer.root[Key];
        // With true in the first layer and a refused value in the second, the switch stays on.
        if (!node.IsBool()) {
            Log::Warning(layer.where + ": \"" + Key + "\" is refused: it must be true or false");
            continue;
        }
        sandboxes.on = node.AsBool();
    }
    // Logged after the last layer, so the line shows the final value.
    Log::Info(std::string("Outside services: ") +
              (sandboxes.on ? "the desktop sandboxes run (ads, store, rewarded video, referral)"
                            : "none; no ads, store, rewarded video or referral gifts"));
    return sandboxes;
}

}  // namespace scene
