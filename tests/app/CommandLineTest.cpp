#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"
#include "support/WindowTest.h"

#include "platform/text/JsonNode.h"

namespace fs = std::filesystem;

namespace {

struct CommandLineTest : ::testing::Test {
    TempFolder folder;
    // Must stay declared after folder, since its initialiser reads it.
    const fs::path& dir = folder.path();

    // Runs the game binary with `args`; returns its exit code.
    int RunGame(const std::string& args) {
        // The shell splits this line, so arguments reach the game unquoted: a path with a space
        // would break apart, and a test that needs an empty argument has to pass the quotes
        // itself.
        const std::string cmd =
            std::string(TILECROSS_BINARY) + " " + args + " 2>" + (dir / "stderr.txt").string();
        // std::system returns a wait status, not an exit code. Anything but a normal exit becomes
        // -1, which matches neither the 0 nor the 2 the tests expect.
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
    // The folder is not created here, so the game has to make it before it can store its settings.
    const fs::path data = dir / "data";
    EXPECT_EQ(RunGame("--headless --frames 30 --data-dir " + data.string() + " --dump-state " +
                      (dir / "state.json").string()),
              0);
    EXPECT_TRUE(fs::exists(data / "settings.sqlite"));
    EXPECT_NE(Read(dir / "state.json").find("\"frame\":30"), std::string::npos);
}

// The outputs a user names are written only to regular files: a fifo (or a link to one, as
// /dev/null would be) stays what it is, for the state dump, the stats and a script's dump.
TEST_F(CommandLineTest, OutputsNamedOnTheCommandLineNeverReplaceWhatIsNotARegularFile) {
    const fs::path fifo = dir / "device";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "link");
    WriteFile(dir / "run.txt", "wait 0.1\ndump " + (dir / "link").string() + "\n");
    RunGame("--headless --frames 10 --data-dir " + (dir / "data").string() + " --script " +
            (dir / "run.txt").string() + " --dump-state " + fifo.string() + " --stats " +
            (dir / "link").string());
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_fifo(dir / "link"));
    EXPECT_FALSE(fs::exists(dir / "device.tmp"));
    EXPECT_FALSE(fs::exists(dir / "link.tmp"));
    EXPECT_NE(Read(dir / "stderr.txt").find("is not a regular file"), std::string::npos);
}

TEST_F(CommandLineTest, ScriptsRepeatExactly) {
    // Waits are counted in frames, not clock time: 0.5 seconds make 15 frames, 30 to the second,
    // which is why the dump's frame number can be foretold.
    WriteFile(dir / "run.txt",
              "# waits and dumps\n"
              "wait 0.5\n"
              "tap 540 960\n"
              "drag 100 100 300 300 500 100\n"
              "key back\n"
              "dump " +
                  (dir / "mid.json").string() + "\nwait 1\n");
    // Each run has a data folder of its own; sharing one would let the second start from what the
    // first stored. Neither is given a seed, so the compared state must not depend on it.
    for (const char* name : {"a", "b"}) {
        ASSERT_EQ(RunGame("--headless --data-dir " + (dir / name).string() + " --script " +
                          (dir / "run.txt").string() + " --dump-state " +
                          (dir / (std::string(name) + ".json")).string()),
                  0);
    }
    const std::string a = Read(dir / "a.json");
    // Two missing dumps would both read as empty text and compare equal.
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
}

// Every argument the game cannot use ends it with the usage code 2 and one short message
// that names the argument, whether the argument library or the game's own checks refuse it.
TEST_F(CommandLineTest, EveryBadArgumentIsAUsageErrorWithAMessageAPersonReads) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--frames -1", "--frames: expected a whole number of frames, 0 or more, got '-1'"},
        {"--frames ten", "got 'ten'"},
        {"--lang fr", "--lang"},
        {"--renderer fast", "--renderer"},
        {"--no-such-option", "--no-such-option"},
        {"--script /no/such/file", "/no/such/file"},
        {"--frames", "--frames"},
        {"--window 12by4", "--window: expected WxH"},
        {"--window 50x50", "--window: expected WxH"},
        {"--seed -1", "--seed: expected a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(RunGame(std::string("--headless --data-dir ") + dir.string() + " " + c.args), 2);
        const std::string said = Read(dir / "stderr.txt");
        EXPECT_EQ(said.rfind("tilecross: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find("Run 'tilecross --help' for the options."), std::string::npos);
        EXPECT_LT(said.size(), 400u) << "a message, not a page: " << said;
    }
}

TEST_F(CommandLineTest, VersionAndHelpEndTheProgramWell) {
    const std::string out = (dir / "out.txt").string();
    ASSERT_EQ(RunGame("--version >" + out), 0);
    EXPECT_EQ(Read(out), std::string("tilecross ") + TILECROSS_VERSION + "\n");
    ASSERT_EQ(RunGame("--help >" + out), 0);
    EXPECT_NE(Read(out).find("--version"), std::string::npos);
    EXPECT_NE(Read(out).find("--data-dir"), std::string::npos);
}

// Asked for a window where there is no display, the game says so and ends instead of
// running on unseen.
TEST_F(CommandLineTest, WithoutADisplayTheGameSaysSoAndEnds) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                            std::string(TILECROSS_BINARY) + " --frames 5 --data-dir " +
                            (dir / "data").string() + " 2>" + (dir / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Read(dir / "stderr.txt").find("no display could be opened"), std::string::npos)
        << Read(dir / "stderr.txt");
}

// Without --data-dir the settings store lives in the XDG configuration folder; one that an
// earlier version kept in the data folder is moved there, and what it held is kept.
TEST_F(CommandLineTest, TheSettingsStoreMovesToTheConfigurationFolder) {
    const std::string env = "env -u TILECROSS_DATA_DIR HOME=" + dir.string() +
                            " XDG_DATA_HOME=" + (dir / "data").string() +
                            " XDG_CONFIG_HOME=" + (dir / "config").string() +
                            " XDG_STATE_HOME=" + (dir / "state").string() +
                            " XDG_CACHE_HOME=" + (dir / "cache").string() + " ";
    auto run = [&](const std::string& args) {
        const int status = std::system(
            (env + TILECROSS_BINARY + " --headless " + args + " 2>" + (dir / "stderr.txt").string())
                .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // An earlier version's layout: the language chosen, everything in the data folder.
    const fs::path old = dir / "data" / "tilecross";
    ASSERT_EQ(RunGame("--headless --lang en --frames 5 --data-dir " + old.string()), 0);
    ASSERT_TRUE(fs::exists(old / "settings.sqlite"));

    ASSERT_EQ(run("--frames 10 --dump-state " + (dir / "state.json").string()), 0)
        << Read(dir / "stderr.txt");
    EXPECT_TRUE(fs::exists(dir / "config" / "tilecross" / "settings.sqlite"));
    EXPECT_FALSE(fs::exists(dir / "data" / "tilecross" / "settings.sqlite"));
    const std::string state = Read(dir / "state.json");
    EXPECT_NE(state.find("\"language\":\"en\""), std::string::npos) << state.substr(0, 200);
    EXPECT_NE(state.find("\"screen\":\"main\""), std::string::npos);
}

}  // namespace

namespace {

TEST_F(CommandLineTest, TheChosenLanguageIsKeptForTheNextStart) {
    const std::string data = (dir / "data").string();
    WriteFile(dir / "choose.txt", "click en\nclick Confirm\nwait 1\n");
    ASSERT_EQ(
        RunGame("--headless --data-dir " + data + " --script " + (dir / "choose.txt").string()), 0);
    // This run has neither a script nor --lang, so the language can come only from what the first
    // run stored, and reaching the main screen shows that the question was not asked again.
    ASSERT_EQ(RunGame("--headless --frames 10 --data-dir " + data + " --dump-state " +
                      (dir / "second.json").string()),
              0);
    const std::string state = Read(dir / "second.json");
    EXPECT_NE(state.find("\"language\":\"en\""), std::string::npos) << state.substr(0, 200);
    EXPECT_NE(state.find("\"screen\":\"main\""), std::string::npos);
}

}  // namespace

namespace {

// A player at category 3, level index 3: that level hides three gold eggs.
constexpr const char* EggLevelSave =
    "{\"currentGolds\":100,\"activeCategory\":3,\"activeLevelIndex\":3,"
    "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";

TEST_F(CommandLineTest, TheSameSeedReplaysALevelWithEggsExactly) {
    // Eggs are picked and brought in, hints open some of them (some while they fly), the
    // level is solved: egg cells, payouts, wiggles and praise all draw.
    struct Run {
        std::string mid;
        std::string end;
        std::string log;
    };
    // Plays one run under `name`, which also names its data folder, script and dumps so that runs
    // never share them. The log is copied into the result because the next run overwrites
    // stderr.txt.
    auto play = [&](const std::string& name, const std::string& seedArgs) {
        const fs::path data = dir / name;
        // The folder must exist before the save is written, as a file stream creates no folders.
        fs::create_directories(data);
        WriteFile(data / "save.dat", EggLevelSave);
        const fs::path mid = dir / (name + "-mid.json");
        // The first dump comes after the three hints but before the level is solved, so a
        // difference can be placed in either half.
        WriteFile(dir / (name + ".txt"),
                  "wait 1\nstart 3 3\nwait 5.5\nclick Hint\n"
                  "click Hint\nclick Hint\nwait 4\ndump " +
                      mid.string() + "\nsolve\nwait 4\n");
        // The language also picks the save file: Turkish reads the save.dat written above, whereas
        // English keeps its own save_en.dat.
        EXPECT_EQ(RunGame("--headless --lang tr " + seedArgs + " --data-dir " + data.string() +
                          " --script " + (dir / (name + ".txt")).string() + " --dump-state " +
                          (dir / (name + "-end.json")).string()),
                  0);
        return Run{Read(mid), Read(dir / (name + "-end.json")), Read(dir / "stderr.txt")};
    };

    const Run a = play("a", "--seed 42");
    const Run b = play("b", "--seed 42");
    ASSERT_FALSE(a.mid.empty());
    EXPECT_EQ(a.mid, b.mid);
    EXPECT_EQ(a.end, b.end);
    EXPECT_NE(a.log.find("Random seed 42"), std::string::npos);
    const JsonNode mid = JsonNode::Parse(a.mid);
    EXPECT_EQ(mid["activeBoard"]["eggIndexes"].Count(), 3u);
    EXPECT_TRUE(JsonNode::Parse(a.end)["activeBoard"].IsNull()) << "the level was solved";

    // Without --seed the seed is a fresh one, and the log tells it: with it the run replays.
    const Run fresh = play("fresh", "");
    const std::string marker = "Random seed ";
    const std::size_t at = fresh.log.find(marker);
    ASSERT_NE(at, std::string::npos) << fresh.log;
    // Takes the digits after the marker. With "Random seed 42" at position 0 they start at 12 and
    // the first other character is at 14, giving length 2. If the log ends with the digits, the
    // search returns npos and substr stops at the end of the text.
    const std::string seed = fresh.log.substr(
        at + marker.size(),
        fresh.log.find_first_not_of("0123456789", at + marker.size()) - (at + marker.size()));
    ASSERT_FALSE(seed.empty());
    const Run replay = play("replay", "--seed " + seed);
    EXPECT_EQ(fresh.mid, replay.mid);
    EXPECT_EQ(fresh.end, replay.end);
}

TEST_F(CommandLineTest, ASeedMustBeAWholeNumberThatFits) {
    // 18446744073709551616 is 2^64, one more than 64 unsigned bits hold; the quoted pair is the
    // shell's way to pass an empty argument, which would otherwise vanish.
    for (const char* bad : {"-1", "abc", "12x", "18446744073709551616", "''"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RunGame(std::string("--headless --frames 1 --data-dir ") + dir.string() +
                          " --seed " + bad),
                  2);
        EXPECT_NE(Read(dir / "stderr.txt").find("--seed: expected a whole number"),
                  std::string::npos);
    }
    // The largest 64-bit value, 2^64 - 1, is still accepted.
    EXPECT_EQ(RunGame("--headless --frames 1 --data-dir " + dir.string() +
                      " --seed 18446744073709551615"),
              0);
}

}  // namespace

namespace {

// --lang is the choice of the language screen made before the start: stored, and a first
// start goes straight to the main screen in that language, whatever the system speaks.
TEST_F(CommandLineTest, TheCommandLineLanguageIsChosenAndStored) {
    const std::string data = (dir / "data").string();
    // Assignments before a command set its environment for that run alone. The first three are
    // emptied because they take precedence over LANG. RunGame puts the binary first and cannot
    // carry them, hence the direct std::system calls.
    const std::string turkishSystem = "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=tr_TR.UTF-8 ";
    ASSERT_EQ(std::system((turkishSystem + TILECROSS_BINARY + " --headless --lang en --frames 10 " +
                           "--data-dir " + data + " --dump-state " + (dir / "first.json").string() +
                           " 2>" + (dir / "stderr.txt").string())
                              .c_str()),
              0);
    const std::string first = Read(dir / "first.json");
    EXPECT_NE(first.find("\"screen\":\"main\""), std::string::npos) << first.substr(0, 200);
    EXPECT_NE(first.find("\"language\":\"en\""), std::string::npos);
    // Only the English save may appear; a save.dat would mean that the game had also started in
    // Turkish.
    EXPECT_TRUE(fs::exists(dir / "data" / "save_en.dat"));
    EXPECT_FALSE(fs::exists(dir / "data" / "save.dat"));

    // Started again without --lang on the same Turkish system, so English must come from the data
    // folder.
    ASSERT_EQ(std::system((turkishSystem + TILECROSS_BINARY +
                           " --headless --frames 10 --data-dir " + data + " --dump-state " +
                           (dir / "second.json").string() + " 2>" + (dir / "stderr.txt").string())
                              .c_str()),
              0);
    const std::string second = Read(dir / "second.json");
    EXPECT_NE(second.find("\"screen\":\"main\""), std::string::npos);
    EXPECT_NE(second.find("\"language\":\"en\""), std::string::npos) << second.substr(0, 200);
}

}  // namespace

// In a real window (presentation_window runs it under Xvfb): the game's title and icon, and
// a second start opens at the size and place the first one ended with.
TEST_F(CommandLineTest, WindowKeepsItsSizeAndPlaceBetweenRuns) {
    TILECROSS_NEED_DISPLAY();
    const fs::path data = dir / "data";
    const std::string common = "--frames 5 --data-dir " + data.string() + " --dump-state ";
    ASSERT_EQ(RunGame("--window 600x800 " + common + (dir / "first.json").string()), 0)
        << Read(dir / "stderr.txt");
    const JsonNode first = JsonNode::Parse(Read(dir / "first.json"));
    if (!first.HasKey("window")) {
        if (WindowRequired()) {
            FAIL() << "the window could not be opened: " << Read(dir / "stderr.txt");
        }
        GTEST_SKIP() << "no window";
    }
    EXPECT_EQ(first["window"]["title"].Value(), "Tilecross");
    EXPECT_TRUE(first["window"]["icon"].AsBool());
    const JsonNode kept = JsonNode::Parse(Read(data / "window.json"));
    EXPECT_EQ(kept["width"].AsInt(), 600);
    EXPECT_EQ(kept["height"].AsInt(), 800);
    EXPECT_EQ(kept["x"].AsInt(), first["window"]["x"].AsInt());

    // As if the player had moved and resized the window before quitting.
    WriteFile(data / "window.json", "{\"x\":40,\"y\":30,\"width\":450,\"height\":820}");
    ASSERT_EQ(RunGame(common + (dir / "second.json").string()), 0) << Read(dir / "stderr.txt");
    const JsonNode second = JsonNode::Parse(Read(dir / "second.json"))["window"];
    EXPECT_EQ(second["width"].AsInt(), 450);
    EXPECT_EQ(second["height"].AsInt(), 820);
    EXPECT_EQ(second["x"].AsInt(), 40);
    EXPECT_EQ(second["y"].AsInt(), 30);

    // A place no screen shows is not used: the window comes back centred on the screen.
    WriteFile(data / "window.json", "{\"x\":30000,\"y\":30000,\"width\":450,\"height\":820}");
    ASSERT_EQ(RunGame(common + (dir / "third.json").string()), 0) << Read(dir / "stderr.txt");
    const JsonNode third = JsonNode::Parse(Read(dir / "third.json"))["window"];
    EXPECT_EQ(third["width"].AsInt(), 450);
    EXPECT_LT(third["x"].AsInt(), 4000);
}

TEST_F(CommandLineTest, AFileWhereTheCacheShouldBeIsNoReasonNotToStart) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // A plain file holds the name the game wants for its folder, so the folder cannot be created.
    WriteFile(data / "cache", "a file, not a folder");
    WriteFile(data / "save.dat",
              "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":1,"
              "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}");
    // Continue leads to the game screen, whose share would otherwise carry a picture.
    WriteFile(dir / "share.txt", "wait 0.2\nclick Continue\nwait 3\nclick Share\nwait 0.5\n");
    EXPECT_EQ(RunGame("--headless --lang tr --data-dir " + data.string() + " --script " +
                      (dir / "share.txt").string()),
              0);
    const std::string log = Read(dir / "stderr.txt");
    EXPECT_NE(log.find("without a cache folder"), std::string::npos) << log;
    // The game screen's share goes out as text alone.
    const std::size_t share = log.find("Share: ");
    // The picture is searched for from this position on, so a .png named earlier in the log does
    // not count.
    ASSERT_NE(share, std::string::npos) << log;
    EXPECT_EQ(log.find(".png", share), std::string::npos) << log;
    // The game must go on without the cache, not delete or overwrite what stands in its place.
    EXPECT_EQ(Read(data / "cache"), "a file, not a folder");
}
