#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct CommandLineTest : ::testing::Test {
    TempFolder folder;
    const fs::path& dir = folder.path();

    // Runs the game binary with `args`; returns its exit code.
    int RunGame(const std::string& args) {
        const std::string cmd =
            std::string(TILECROSS_BINARY) + " " + args + " 2>" + (dir / "stderr.txt").string();
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    void WriteFile(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(CommandLineTest, HeadlessFramesRunAndCreateTheSettingsStore) {
    const fs::path data = dir / "data";
    EXPECT_EQ(RunGame("--headless --frames 30 --data-dir " + data.string() + " --dump-state " +
                      (dir / "state.json").string()),
              0);
    EXPECT_TRUE(fs::exists(data / "settings.sqlite"));
    EXPECT_NE(Read(dir / "state.json").find("\"frame\":30"), std::string::npos);
}

TEST_F(CommandLineTest, ScriptsRepeatExactly) {
    WriteFile(dir / "run.txt",
              "# waits and dumps\n"
              "wait 0.5\n"
              "tap 540 960\n"
              "drag 100 100 300 300 500 100\n"
              "key back\n"
              "dump " +
                  (dir / "mid.json").string() + "\nwait 1\n");
    for (const char* name : {"a", "b"}) {
        ASSERT_EQ(RunGame("--headless --data-dir " + (dir / name).string() + " --script " +
                          (dir / "run.txt").string() + " --dump-state " +
                          (dir / (std::string(name) + ".json")).string()),
                  0);
    }
    const std::string a = Read(dir / "a.json");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, Read(dir / "b.json"));
    // The first frame, then 15 + 2 + (1 + 8 + 1) + 1 frames before the dump.
    EXPECT_NE(Read(dir / "mid.json").find("\"frame\":29"), std::string::npos);
}

TEST_F(CommandLineTest, BadScriptLinesAndOptionsFailClearly) {
    WriteFile(dir / "bad.txt", "wait 1\nfly away\n");
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.string() + " --script " +
                      (dir / "bad.txt").string()),
              2);
    EXPECT_NE(Read(dir / "stderr.txt").find("script line 2 (fly): unknown command"),
              std::string::npos);

    WriteFile(dir / "bad2.txt", "tap 10 ten\n");
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.string() + " --script " +
                      (dir / "bad2.txt").string()),
              2);
    EXPECT_NE(Read(dir / "stderr.txt").find("'ten' is not a number"), std::string::npos);

    EXPECT_NE(RunGame("--headless --frames -3"), 0);
    EXPECT_NE(RunGame("--window 12by4 --headless --frames 1 --data-dir " + dir.string()), 0);
}

}  // namespace

namespace {

TEST_F(CommandLineTest, TheChosenLanguageIsKeptForTheNextStart) {
    const std::string data = (dir / "data").string();
    WriteFile(dir / "choose.txt", "click en\nwait 1\n");
    ASSERT_EQ(
        RunGame("--headless --data-dir " + data + " --script " + (dir / "choose.txt").string()), 0);
    ASSERT_EQ(RunGame("--headless --frames 10 --data-dir " + data + " --dump-state " +
                      (dir / "second.json").string()),
              0);
    const std::string state = Read(dir / "second.json");
    EXPECT_NE(state.find("\"language\":\"en\""), std::string::npos) << state.substr(0, 200);
    EXPECT_NE(state.find("\"screen\":\"main\""), std::string::npos);
}

}  // namespace
