#pragma once

#include <string>

#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Settings.h"
#include "session/GameManager.h"
#include "session/PopupData.h"
#include "support/SceneHarness.h"

// What the tests that visit every screen and popup share: names of places in the scene and
// the data each popup opens with.

// The object's path of names from its top-level object down, for messages.
inline std::string PathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* p = object.parent(); p != nullptr; p = p->parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

// The data a popup needs to open as a player meets it.
inline PopupData DataFor(const std::string& id, SceneHarness& h) {
    PopupData data;
    if (id == "Finish") {
        data.Set("ActiveCategoryId", 1);
        data.Set("ActiveLevelIndex", 1);
        data.Set("startCategoryId", 1);
        data.Set("startLevelIndex", 0);
    } else if (id == "Warning") {
        // The longest warning the game gives.
        data.Set("title", Language::getText("gameGoldShort", {"10"}));
    } else if (id == "Dictionary") {
        // Three found words of the dictionary, the page at the last.
        std::string found;
        int n = 0;
        for (const auto& [word, description] : h.session().dict) {
            if (n++ == 3) {
                break;
            }
            found += (found.empty() ? "" : ",") + word;
        }
        h.engine.settings().SetString("FoundWords", found);
    }
    return data;
}
