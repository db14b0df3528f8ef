#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/net/Share.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"
#include "support/SessionTestScene.h"

// The game's scene with the shipped text tables, a recording analytics service linked to
// the session, and a stand-in "Tutorial" popup while the scene has none of its own.
struct PopupScene {
    explicit PopupScene(const std::string& lang = "tr", bool window = false)
        : h(SceneHarness::With([&](SceneHarness::Options& o) {
              o.lang = lang;
              o.window = window;
              o.textTables = true;
          })) {
        Share::SetClipboard(nullptr);  // as on a desktop without a clipboard
        analytics = &h.engine.CreateObject("Analytics")->AddComponent<FakeAnalytics>();
        h.session().analytics = analytics;
        std::vector<PopupInfo>& popups = h.session().popups;
        if (std::none_of(popups.begin(), popups.end(),
                         [](const PopupInfo& p) { return p.name == "Tutorial"; })) {
            popups.push_back(
                PopupInfo{"Tutorial",
                          Prefab{"TutorialPopup", true, true,
                                 [](SceneObject& root) { root.AddComponent<RecordingPopup>(); }},
                          nullptr});
        }
    }

    // The ids of the open popups, bottom to top.
    std::vector<std::string> OpenPopups() const {
        std::vector<std::string> ids;
        const JsonNode state = h.State();
        for (const JsonNode& id : state["popups"]) {
            ids.push_back(id.Value());
        }
        return ids;
    }

    // The top popup's object.
    SceneObject& Top() const { return *h.session().activePopups().back(); }

    // The text shown by the label under `path` of the top popup ("Title/Text",
    // "continue/Caption").
    std::string TextOf(const std::string& path) const {
        SceneObject* object = Top().Find(path);
        const ui::Text* label = object != nullptr ? object->GetComponent<ui::Text>() : nullptr;
        return label != nullptr ? label->text() : "(no label " + path + ")";
    }

    SceneHarness h;
    FakeAnalytics* analytics = nullptr;
};
