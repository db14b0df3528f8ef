/*
 * Runs a table of services.json contents through ServiceSandboxes::Read and compares the switch
 * and the number of warnings that name its key. Only the JSON literal true turns it on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/scene/ServiceSandboxes.h"
#include "platform/core/Resources.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "support/TempFolder.h"

// The one switch of the outside services' sandboxes: off as the game ships, on only by a
// true in the data folder's services.json.
TEST(ServiceSandboxesTest, OffAsShippedOnOnlyByTrueInTheDataFolder) {
    Resources::ResetRoot();
    struct Case {
        const char* dataFile;  // nullptr: no file
        bool on;
        int warnings;
    };
    // The string "true" and the number 1 are not converted: both leave the switch off with a
    // warning. A file that sets only other keys leaves it off silently.
    for (const Case& c : {Case{nullptr, false, 0}, Case{R"({"serviceSandboxes": true})", true, 0},
                          Case{R"({"serviceSandboxes": false})", false, 0},
                          Case{R"({"serviceSandboxes": "true"})", false, 1},
                          Case{R"({"serviceSandboxes": 1})", false, 1},
                          Case{R"({"ads": {"interstitials": true}})", false, 0}}) {
        SCOPED_TRACE(c.dataFile != nullptr ? c.dataFile : "no file");
        // A new folder for each case keeps one case's file from reaching the next, which the case
        // without a file relies on.
        const TempFolder data;
        if (c.dataFile != nullptr) {
            std::ofstream(data / "services.json", std::ios::binary) << c.dataFile;
        }
        Log::Capture log;
        const scene::ServiceSandboxes read = scene::ServiceSandboxes::Read(
            ConfigFile::Load("config/services", data / "services.json"));
        EXPECT_EQ(read.on, c.on);
        EXPECT_EQ(log.Count(Log::Level::Warning, "\"serviceSandboxes\""), c.warnings);
    }
}
