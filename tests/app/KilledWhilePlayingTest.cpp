#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "data/CategoryInfo.h"
#include "data/Utilities.h"
#include "platform/core/Resources.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/Settings.h"
#include "platform/text/JsonNode.h"
#include "platform/text/Utf.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// How far a player got: category, level position, words found on that level's board.
using Progress = std::tuple<int, int, int>;

int FoundOf(const JsonNode& board) {
    int found = 0;
    for (const JsonNode& flag : board["foundWords"]) {
        found += flag.AsBool() ? 1 : 0;
    }
    return found;
}

// The progress a save file holds.
Progress SavedProgress(const JsonNode& save) {
    const int category = save["activeCategory"].AsInt();
    const int level = save["activeLevelIndex"].AsInt();
    int found = 0;
    for (const JsonNode& board : save["savedBoardStates"]) {
        if (board["categoryId"].AsInt() == category && board["levelIndex"].AsInt() == level) {
            found = FoundOf(board);
        }
    }
    return {category, level, found};
}

// The progress a state dump shows.
Progress DumpedProgress(const JsonNode& dump) {
    const int category = dump["activeCategoryId"].AsInt();
    const int level = dump["activeLevelIndex"].AsInt();
    const JsonNode& board = dump["savedBoards"][Utilities::FormatBoardId(category, level)];
    return {category, level, board.IsObject() ? FoundOf(board) : 0};
}

std::string ProgressText(const Progress& p) {
    return std::to_string(std::get<0>(p)) + "/" + std::to_string(std::get<1>(p)) + "/" +
           std::to_string(std::get<2>(p));
}

// One line of play after another, each followed by a dump that proves it was done: its
// word found and saved, or its level finished and the next one started.
struct Round {
    std::string script;
    int actions = 0;
};

Round ScriptFrom(const Progress& at, const CategoryInfo& category, const fs::path& dumps) {
    Round round;
    std::ostringstream s;
    auto proof = [&] {
        s << "dump " << (dumps / (std::to_string(++round.actions) + ".json")).string() << "\n";
    };
    s << "wait 0.1\nclick Continue\nwait 0.3\n";
    int found = std::get<2>(at);
    for (int level = std::get<1>(at);
         level < static_cast<int>(category.levelInfos.size()) && level < std::get<1>(at) + 3;
         ++level) {
        const std::vector<std::u16string>& words = category.levelInfos[level].words;
        for (std::size_t w = static_cast<std::size_t>(found); w < words.size(); ++w) {
            s << "find " << Utf::ToUtf8(words[w]) << "\nwait 0.2\n";
            proof();
        }
        // The last word lands, the finish popup opens; its continue starts the next level. A
        // board found whole before the kill completes only after its title has shown.
        s << (found == static_cast<int>(words.size()) ? "wait 3" : "wait 1.5")
          << "\nclick continue\nwait 1.2\n";
        found = 0;
        proof();
    }
    round.script = s.str();
    return round;
}

pid_t StartGame(const fs::path& dataDir, const fs::path& script, const fs::path& log) {
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            dup2(fd, STDERR_FILENO);
            dup2(fd, STDOUT_FILENO);
        }
        execl(TILECROSS_BINARY, TILECROSS_BINARY, "--headless", "--seed", "7", "--data-dir",
              dataDir.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

std::string Read(const fs::path& file) {
    return FileIO::ReadAll(file).value_or("");
}

int BrokenFiles(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        n += entry.path().filename().string().find(".broken-") != std::string::npos ? 1 : 0;
    }
    return n;
}

// One player's folder, played round after round and killed at a random moment each time.
struct Lane {
    TempFolder folder;
    fs::path data = folder / "data";
    pid_t child = -1;
    std::chrono::steady_clock::time_point killAt;
    // Every other round is killed a random moment after its first action was done, so that
    // a slow machine still kills during play and not only while the game starts.
    bool killInPlay = false;
    int killAfterMs = 0;
    fs::path dumps;
    Progress before;
    int round = 0;

    void Reset() {
        fs::remove_all(data);
        fs::create_directories(data);
        // The rounds click through finish popups; an interstitial card would cover them.
        std::ofstream(data / "services.json")
            << R"({"serviceSandboxes": true, "ads": {"interstitials": false}})";
        // Level 0 of category 1 is the tutorial; the play starts after it.
        std::ofstream(data / "save.dat")
            << "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":1,"
               "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
        Settings(data / Settings::FileName).SetString("LANG", "tr");
    }
};

}  // namespace

// The real game, killed at random moments while it starts, plays and saves: every save it
// leaves loads, and holds at least what the last action done before the kill saved.
TEST(KilledWhilePlayingTest, EverySurvivorLoadsAndKeepsTheLastCompletedAction) {
    Resources::SetRoot(TILECROSS_ASSETS_DIR);
    const std::optional<CategoryInfo> category = Utilities::LoadCategoryInfo(
        1, "tr", [](const std::string& path) { return Resources::LoadText(path); });
    Resources::ResetRoot();
    ASSERT_TRUE(category.has_value());

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> killMs(100, 2400);
    constexpr int kLanes = 3;
    std::vector<Lane> lanes(kLanes);
    // Rounds go on until enough kills have landed; the cap only stops a run that cannot get
    // there (a machine this busy makes each start slower, so the count, not the time, decides).
    constexpr int WantedKills = 40, WantedKillsInPlay = 15;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    int kills = 0;
    int killsInPlay = 0;

    auto startRound = [&](Lane& lane) {
        const JsonNode save = JsonNode::Parse(Read(lane.data / "save.dat"));
        lane.before = SavedProgress(save);
        // The rounds play category 1; a player at its last level or past it starts anew.
        if (std::get<0>(lane.before) != 1 ||
            std::get<1>(lane.before) + 1 >= static_cast<int>(category->levelInfos.size())) {
            lane.Reset();
            lane.before = {1, 1, 0};
        }
        lane.dumps = lane.folder / ("round" + std::to_string(++lane.round));
        fs::create_directories(lane.dumps);
        const Round round = ScriptFrom(lane.before, *category, lane.dumps);
        std::ofstream(lane.folder / "script.txt") << round.script;
        lane.child = StartGame(lane.data, lane.folder / "script.txt", lane.folder / "log.txt");
        lane.killInPlay = lane.round % 2 == 0;
        lane.killAfterMs = killMs(random);
        lane.killAt = lane.killInPlay ? std::chrono::steady_clock::time_point::max()
                                      : std::chrono::steady_clock::now() +
                                            std::chrono::milliseconds(lane.killAfterMs);
    };

    auto checkSurvivor = [&](Lane& lane) {
        int last = 0;
        while (fs::exists(lane.dumps / (std::to_string(last + 1) + ".json"))) {
            ++last;
        }
        ASSERT_TRUE(fs::exists(lane.data / "save.dat")) << "round " << lane.round;
        const std::string text = Read(lane.data / "save.dat");
        JsonNode save;
        ASSERT_NO_THROW(save = JsonNode::Parse(text)) << text;
        const Progress now = SavedProgress(save);
        ASSERT_GE(now, lane.before) << "progress went back: " << ProgressText(now);
        if (last > 0) {
            ++killsInPlay;
            const Progress done = DumpedProgress(
                JsonNode::Parse(Read(lane.dumps / (std::to_string(last) + ".json"))));
            ASSERT_GE(now, done) << "the save " << ProgressText(now) << " lost action " << last
                                 << " (" << ProgressText(done) << ")";
        }
        // Nothing was ever found damaged.
        ASSERT_EQ(BrokenFiles(lane.data), 0) << Read(lane.folder / "log.txt");
    };

    for (Lane& lane : lanes) {
        lane.Reset();
        startRound(lane);
    }
    while (std::chrono::steady_clock::now() < deadline &&
           (kills < WantedKills || killsInPlay < WantedKillsInPlay)) {
        for (Lane& lane : lanes) {
            int status = 0;
            const bool ended = waitpid(lane.child, &status, WNOHANG) == lane.child;
            if (lane.killInPlay && lane.killAt == std::chrono::steady_clock::time_point::max() &&
                fs::exists(lane.dumps / "1.json")) {
                lane.killAt = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(lane.killAfterMs / 2);
            }
            if (!ended && std::chrono::steady_clock::now() < lane.killAt) {
                continue;
            }
            if (!ended) {
                kill(lane.child, SIGKILL);
                waitpid(lane.child, &status, 0);
                ++kills;
            } else {
                // A round that ran to its end played all of its lines.
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << Read(lane.folder / "log.txt") << "\nsave: " << Read(lane.data / "save.dat")
                    << "\nscript:\n"
                    << Read(lane.folder / "script.txt");
            }
            checkSurvivor(lane);
            if (HasFatalFailure()) {
                return;
            }
            startRound(lane);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (Lane& lane : lanes) {
        kill(lane.child, SIGKILL);
        int status = 0;
        waitpid(lane.child, &status, 0);
    }
    // Each start of the instrumented game takes most of a second: a slow machine gets fewer.
    EXPECT_GE(kills, WantedKills);
    EXPECT_GE(killsInPlay, WantedKillsInPlay);
    std::cout << kills << " kills, " << killsInPlay << " of them after an action was done\n";
}
