#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/JsonNode.h"

// A configuration object read from the assets ("config/services" is
// assets/config/services.json) and then from a file of the same name in the data folder,
// whose keys override the assets' ones. A file that is missing counts as setting nothing;
// one that is not a JSON object is ignored with an error line naming it.
class ConfigFile {
public:
    // One file as it was read: its name for log lines and its root object (an absent node
    // when the file is missing or unusable).
    struct Layer {
        std::string where;
        JsonNode root;
        // False when there was no file at all.
        bool present = false;
    };

    // Reads the resource `resource` of the assets, then `overrideFile`.
    static ConfigFile Load(std::string_view resource, const std::filesystem::path& overrideFile);

    // The layers in the order they apply: the assets' file first, the data folder's last.
    const std::vector<Layer>& layers() const { return layers_; }
    // The value of `key` from the last layer that sets it; the absent node when none does.
    const JsonNode& Get(std::string_view key) const;

private:
    static Layer Read(std::string where, const std::optional<std::string>& text);

    std::vector<Layer> layers_;
};
