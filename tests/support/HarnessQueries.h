#pragma once

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneHarness.h"
#include "app/GameScene.h"
#include "board/LetterBoard.h"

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

inline bool TutorialOpen(const SceneHarness& h) {
    const std::vector<std::string> open = OpenPopups(h);
    return std::find(open.begin(), open.end(), "Tutorial") != open.end();
}

// Frames until the letter board takes input; a tutorial on the way is read and closed with
// its own button. The number of tutorials closed.
inline int WaitForBoard(SceneHarness& h) {
    int tutorials = 0;
    auto ready = [&] { return !h.scene->letterBoard->locked() || TutorialOpen(h); };
    while (true) {
        if (h.loop.SecondsUntil(ready, 15) < 0) {
            throw std::runtime_error("the letter board stayed locked");
        }
        if (!TutorialOpen(h)) {
            return tutorials;
        }
        ++tutorials;
        h.Run("wait 0.5\nclick close\nwait 0.2");
    }
}
