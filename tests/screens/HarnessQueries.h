#pragma once

#include <map>
#include <string>
#include <vector>

#include "SceneHarness.h"

// Readings of a harness's state dump that several scene tests make.

// The ids of the open popups, bottom first.
inline std::vector<std::string> OpenPopups(const SceneHarness& h) {
    std::vector<std::string> ids;
    const JsonNode state = h.State();
    for (const JsonNode& id : state["popups"]) {
        ids.push_back(id.Value());
    }
    return ids;
}

// Letters of the grid cells that show their letter, by grid position.
inline std::map<int, std::string> Displayed(const JsonNode& state) {
    std::map<int, std::string> shown;
    for (const JsonNode& cell : state["wordGrid"]["cells"]) {
        if (cell["displayed"].AsBool()) {
            shown[cell["index"].AsInt()] = cell["letter"].Value();
        }
    }
    return shown;
}
