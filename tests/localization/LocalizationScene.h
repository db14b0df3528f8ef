#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "localization/Language.h"
#include "platform/core/Resources.h"
#include "support/ComponentScene.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

// An engine with a settings store, text tables read from a folder of the test's own, the
// language as a fresh start of the game finds it, and a Turkish system locale unless a
// test says otherwise.
struct LocalizationScene : ComponentScene {
    TempFolder assets;
    ScopedEnv language{"LANGUAGE", std::nullopt};
    ScopedEnv all{"LC_ALL", std::nullopt};
    ScopedEnv messages{"LC_MESSAGES", std::nullopt};
    ScopedEnv lang{"LANG", std::string("tr_TR.UTF-8")};

    LocalizationScene() {
        Language::ResetForTesting();
        Resources::SetRoot(assets.path());
    }
    ~LocalizationScene() {
        Resources::ResetRoot();
        Language::ResetForTesting();
    }

    // Writes the text table of `code` ("XML/Language_" + code).
    void Table(const std::string& code, std::string_view xml) {
        const std::filesystem::path file = assets / ("XML/Language_" + code + ".xml");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << xml;
    }
    // Both tables with the same keys: `tr` and `en` are the texts of the key "greeting".
    void Tables(std::string_view tr = "Merhaba", std::string_view en = "Hello") {
        Table("tr", "<texts><greeting>" + std::string(tr) + "</greeting></texts>");
        Table("en", "<texts><greeting>" + std::string(en) + "</greeting></texts>");
    }
};
