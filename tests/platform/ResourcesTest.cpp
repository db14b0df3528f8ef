/*
 * Checks how Resources finds a text below the assets root by a path without extension, and what it
 * does when it cannot. The outcomes differ in the log: a missing file is silent, a refused path
 * gives a warning and a file over the size limit an error, all with an empty result. The fixture
 * points the root at a temporary folder, and the last test checks where the root comes from
 * without it.
 */
#include "platform/core/Resources.h"

#include "platform/system/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, as a stream does not create them, and writes in binary so that
// the bytes land unchanged.
void Put(const fs::path& file, std::string_view content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// Points Resources at a temporary assets folder for one test.
class ResourcesTest : public testing::Test {
protected:
    // The root is shared by the whole process, so TearDown has to reset it. Otherwise later tests
    // would look in a folder that belonged to this one.
    void SetUp() override { Resources::SetRoot(assets_.path()); }
    void TearDown() override { Resources::ResetRoot(); }
    TempFolder assets_;
};

}  // namespace

TEST_F(ResourcesTest, LoadsByPathWithoutExtension) {
    Put(assets_ / "Levels/tr/1/0.txt", "Hayvanlar,3");
    Put(assets_ / "Levels/tr/1/1.txt", "Kedi K,E,D,İ KEDİ 4 0;1;2");
    EXPECT_EQ(Resources::LoadText("Levels/tr/1/0"), "Hayvanlar,3");
    EXPECT_EQ(Resources::LoadText("Levels/tr/1/1"), "Kedi K,E,D,İ KEDİ 4 0;1;2");
}

TEST_F(ResourcesTest, TriesTxtThenXmlThenJson) {
    Put(assets_ / "XML/Language_tr.xml", "<root><start>Başla</start></root>");
    Put(assets_ / "config/game.json", "{}");
    Put(assets_ / "both.xml", "xml");
    Put(assets_ / "both.txt", "txt");
    EXPECT_EQ(Resources::LoadText("XML/Language_tr"), "<root><start>Başla</start></root>");
    EXPECT_EQ(Resources::LoadText("config/game"), "{}");
    // With both files present the .txt wins, which shows the order of the attempts and not just
    // that each extension works.
    EXPECT_EQ(Resources::LoadText("both"), "txt");
}

TEST_F(ResourcesTest, AMissingResourceIsNulloptWithoutALogLine) {
    Log::Capture log;
    EXPECT_EQ(Resources::LoadText("Levels/tr/99/0"), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourcesTest, RemovesAByteOrderMark) {
    Put(assets_ / "bom.txt", "\xEF\xBB\xBFŞEKER");
    EXPECT_EQ(Resources::LoadText("bom"), "ŞEKER");
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheAssets) {
    Put(assets_ / "inside.txt", "ok");
    // This file really exists next to the assets folder, so an empty result cannot come from a
    // missing file. Its name begins with that of the assets folder, so comparing the start of the
    // paths as text would not tell it apart from a file inside.
    Put(assets_.path().parent_path() / (assets_.path().filename().string() + "-secret.txt"),
        "secret");
    const std::string outside = "../" + assets_.path().filename().string() + "-secret";
    // Some of these would lead to a file that exists: "Levels/../inside" points back to inside.txt
    // and is refused all the same for its "..". The length of 11 keeps the NUL and the .txt after
    // it in the string.
    const std::string cases[] = {
        outside,
        "Levels/../inside",
        "..",
        "/etc/passwd",
        (assets_ / "inside").string(),
        "Levels\\tr\\1\\0",
        "",
        std::string("inside\0.txt", 11),
        "inside\n",
    };
    for (const std::string& path : cases) {
        Log::Capture log;
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_EQ(log.Count(Log::Level::Warning, "refused"), 1) << path;
    }
    // The file lies outside the folder that assets_ stands for, so the test removes it by hand.
    fs::remove(assets_.path().parent_path() / (assets_.path().filename().string() + "-secret.txt"));
    EXPECT_EQ(Resources::LoadText("inside"), "ok");
}

TEST_F(ResourcesTest, RefusesFilesOverTheLimit) {
    Put(assets_ / "huge.txt", std::string(Resources::MaxBytes + 1, 'x'));
    // The limit itself is still allowed: MaxBytes bytes load in full, and one more is refused.
    Put(assets_ / "limit.txt", std::string(Resources::MaxBytes, 'x'));
    Log::Capture log;
    EXPECT_EQ(Resources::LoadText("huge"), std::nullopt);
    EXPECT_EQ(log.Count(Log::Level::Error, "huge.txt"), 1);
    EXPECT_EQ(Resources::LoadText("limit")->size(), Resources::MaxBytes);
}

TEST_F(ResourcesTest, RootComesFromSetRootThenEnvironmentThenBuild) {
    EXPECT_EQ(Resources::Root(), assets_.path());
    // A root given by SetRoot comes before the environment, so the one from SetUp has to go before
    // the variable can show.
    Resources::ResetRoot();
    {
        ScopedEnv env("TILECROSS_ASSETS", "/opt/tilecross/assets");
        EXPECT_EQ(Resources::Root(), fs::path("/opt/tilecross/assets"));
    }
    ScopedEnv env("TILECROSS_ASSETS", std::nullopt);
    EXPECT_EQ(Resources::Root(), fs::path(TILECROSS_ASSETS_DIR));
}
