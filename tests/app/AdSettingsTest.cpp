/*
 * Tests how the ad settings come out of the shipped services configuration with a data folder's
 * services.json laid over it. Each test reads through the fixture, which writes that override into
 * a temporary folder. The results are compared with the shipped values, and captured logs show
 * which values were refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/scene/AdSettings.h"
#include "platform/core/Resources.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "support/TempFolder.h"

namespace {

struct AdSettingsTest : ::testing::Test {
    TempFolder data;
    // The resource root is shared by the whole process, so it is reset on both sides of a test.
    void SetUp() override { Resources::ResetRoot(); }
    void TearDown() override { Resources::ResetRoot(); }
    scene::AdSettings Read(const std::string& override) {
        // An empty override writes no file at all, which leaves the shipped settings alone.
        if (!override.empty()) {
            std::ofstream(data / "services.json", std::ios::binary) << override;
        }
        return scene::AdSettings::Read(ConfigFile::Load("config/services", data / "services.json"));
    }
};

}  // namespace

TEST_F(AdSettingsTest, TheShippedFileStartsTheAdsWithEverySandboxAdOnOffer) {
    Log::Capture log;
    const scene::AdSettings s = Read("");
    EXPECT_EQ(s.appKey, "4f7a20d3");
    EXPECT_TRUE(s.sandbox.interstitials);
    EXPECT_TRUE(s.sandbox.rewardedVideos);
    EXPECT_FALSE(s.sandbox.bannerFails);
    EXPECT_FLOAT_EQ(s.sandbox.loadSeconds, 1);
    EXPECT_EQ(log.Count(Log::Level::Warning), 0);
}

TEST_F(AdSettingsTest, TheDataFolderChangesOnlyTheMembersItSets) {
    const scene::AdSettings s = Read(R"({"ads": {"bannerFails": true, "loadSeconds": 2.5}})");
    EXPECT_EQ(s.appKey, "4f7a20d3");
    EXPECT_TRUE(s.sandbox.bannerFails);
    EXPECT_TRUE(s.sandbox.interstitials);
    EXPECT_FLOAT_EQ(s.sandbox.loadSeconds, 2.5f);
}

TEST_F(AdSettingsTest, UnusableValuesAreRefusedWithoutShowingTheKey) {
    // The member is text that the warning must contain, not always a bare key: the last case looks
    // for a longer phrase.
    struct Case {
        const char* json;
        const char* member;
    };
    // The keys are a different one, one that only begins like the shipped key, and a number
    // instead of a string. The rest are values of the wrong kind or out of range.
    for (const Case& c : {Case{R"({"ads": {"appKey": "9z9z9z9z"}})", "appKey"},
                          Case{R"({"ads": {"appKey": "4f7a20d3ff"}})", "appKey"},
                          Case{R"({"ads": {"appKey": 12345678}})", "appKey"},
                          Case{R"({"ads": {"interstitials": "no"}})", "interstitials"},
                          Case{R"({"ads": {"loadSeconds": -1}})", "loadSeconds"},
                          Case{R"({"ads": {"loadSeconds": 1e9}})", "loadSeconds"},
                          Case{R"({"ads": "off"})", "\"ads\" is refused"}}) {
        SCOPED_TRACE(c.json);
        Log::Capture log;
        const scene::AdSettings s = Read(c.json);
        EXPECT_EQ(s.appKey, "4f7a20d3");
        EXPECT_TRUE(s.sandbox.interstitials);
        EXPECT_FLOAT_EQ(s.sandbox.loadSeconds, 1);
        // Together these two counts mean that the one warning logged is the one naming the member.
        EXPECT_EQ(log.Count(Log::Level::Warning), 1);
        EXPECT_EQ(log.Count(Log::Level::Warning, c.member), 1);
        EXPECT_EQ(log.Count(Log::Level::Warning, "9z9z9z9z"), 0);
        // This also catches the longer key of the second case, which contains the shipped one.
        EXPECT_EQ(log.Count(Log::Level::Warning, "4f7a20d3"), 0);
    }
}
