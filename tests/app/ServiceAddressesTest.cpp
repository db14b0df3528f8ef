/*
 * Checks the web addresses read from config/services and a data folder's services.json: the
 * shipped ones pass Url::IsAllowed, and an override replaces only the address it names. An
 * override that is refused leaves the shipped address in place and logs one warning naming its
 * key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/scene/ServiceAddresses.h"
#include "platform/core/Resources.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "platform/text/Url.h"
#include "support/TempFolder.h"

namespace {

// The shipped assets and a data folder of the test's own.
struct ServiceAddressesTest : ::testing::Test {
    TempFolder data;

    void SetUp() override { Resources::ResetRoot(); }
    void TearDown() override { Resources::ResetRoot(); }

    // An empty override writes nothing and leaves a file from an earlier call in place, so the
    // shipped values have to be read before the first override.
    scene::ServiceAddresses Read(const std::string& override = "") {
        if (!override.empty()) {
            std::ofstream(data / "services.json", std::ios::binary) << override;
        }
        return scene::ServiceAddresses::Read(
            ConfigFile::Load("config/services", data / "services.json"));
    }
};

}  // namespace

TEST_F(ServiceAddressesTest, ShippedAddressesAreOnesTheOpenerTakes) {
    Log::Capture log;
    const scene::ServiceAddresses shipped = Read();
    EXPECT_TRUE(Url::IsAllowed(shipped.socialProfileUrl)) << shipped.socialProfileUrl;
    EXPECT_TRUE(Url::IsAllowed(shipped.ratingUrl)) << shipped.ratingUrl;
    EXPECT_EQ(log.Count(Log::Level::Warning), 0);
}

TEST_F(ServiceAddressesTest, DataFolderOverridesWhatItSetsAndRefusesWhatCannotOpen) {
    const scene::ServiceAddresses shipped = Read();
    EXPECT_EQ(Read(R"({"ratingUrl": "https://rate.test/x"})").ratingUrl, "https://rate.test/x");
    EXPECT_EQ(Read(R"({"ratingUrl": "https://rate.test/x"})").socialProfileUrl,
              shipped.socialProfileUrl);
    // The first literal needs its own delimiter j, because the )" after alert(1 would end a plain
    // raw string.
    for (const char* bad :
         {R"j({"ratingUrl": "javascript:alert(1)"})j", R"({"ratingUrl": "file:///etc/passwd"})",
          R"({"ratingUrl": 12})", R"({"ratingUrl": "https://a.test/ --flag"})"}) {
        SCOPED_TRACE(bad);
        Log::Capture log;
        EXPECT_EQ(Read(bad).ratingUrl, shipped.ratingUrl);
        EXPECT_EQ(log.Count(Log::Level::Warning, "\"ratingUrl\""), 1);
    }
}
