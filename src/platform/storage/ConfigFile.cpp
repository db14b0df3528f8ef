/*
 * Builds a configuration from two layers, the assets' text below and a data-folder file on top,
 * and answers lookups from the top down. Load passes each text through Read, which logs unusable
 * JSON and keeps an absent root, so one broken file leaves the other layer in force.
 */
#include "platform/storage/ConfigFile.h"

#include <optional>
#include <utility>

#include "platform/core/Resources.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"

ConfigFile ConfigFile::Load(std::string_view resource, const std::filesystem::path& overrideFile) {
    ConfigFile config;
    config.layers_.push_back(Read(std::string(resource) + ".json", Resources::LoadText(resource)));
    config.layers_.push_back(Read(overrideFile.string(), FileIO::ReadAll(overrideFile)));
    return config;
}

ConfigFile::Layer ConfigFile::Read(std::string where, const std::optional<std::string>& text) {
    // The presence flag only says that there was text: a file with broken JSON is present too.
    Layer layer{std::move(where), JsonNode(), text.has_value()};
    if (!text) {
        return layer;
    }
    try {
        JsonNode root = JsonNode::Parse(*text);
        if (root.IsObject()) {
            layer.root = std::move(root);
        } else {
            // Values are read by key: an array or a bare value would silently set nothing.
            Log::Error(layer.where + " is not a JSON object; its values are ignored");
        }
    } catch (const JsonError& e) {
        Log::Error(layer.where + " is not JSON: " + e.what());
    }
    return layer;
}

const JsonNode& ConfigFile::Get(std::string_view key) const {
    // Walks backwards because Load pushes the overriding file last: with a=1, b=2 in the assets
    // and a=5 in the override, a gives 5 and b gives 2.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        if (it->root.HasKey(key)) {
            return it->root[key];
        }
    }
    return JsonNode::Absent();
}
