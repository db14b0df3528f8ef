// A save file damaged on disk, and a start killed while it puts the backup back: neither may
// change the player's gold, place or boards without the player being told, and a kill may
// lose nothing. Each test prints its figures (the README quotes them).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <random>

#include "platform/system/Log.h"
#include "support/SessionTestScene.h"

namespace fs = std::filesystem;

namespace {

int KeptAsideCount(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.path().filename().string().find(".broken-") != std::string::npos ? 1 : 0;
    }
    return count;
}

void RemoveKeptAside(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".broken-") != std::string::npos) {
            kept.push_back(entry.path());
        }
    }
    for (const fs::path& file : kept) {
        fs::remove(file);
    }
}

}  // namespace

// Every single bit of a save the game wrote, flipped in turn: each damaged file either loads
// to exactly the same session (the bit lay where nothing is read, such as the name of the
// checksum's own key) or is kept aside and its backup loaded, with the error line that tells
// the player. None may load to other gold, another place or other boards.
TEST_F(SessionTest, EveryOneBitDamageOfARealSaveIsCaughtOrChangesNothing) {
    // Thousands of restores, each synced to disk: on a memory file system where there is one.
    std::optional<TempFolder> memory;
    if (::access("/dev/shm", W_OK) == 0) {
        memory.emplace("/dev/shm");
        dataDir = memory->path();
        RestartEngine();
    }
    GameManager& gm = Build();
    gm.LanguageSet();
    // A player two levels in, with a board half done and a hint bought on it.
    gm.OnCompleteScreenShown();
    gm.OnCompleteScreenShown();
    ASSERT_TRUE(gm.StartLevel(1, 2, true));
    gm.OnWordFound(u"DENİZ", {}, false);
    grid->Land();
    gm.DisplayNextHint();
    ASSERT_TRUE(gm.StartLevel(1, 3, true));
    gm.OnWordFound(u"SU", {}, false);
    grid->Land();
    gm.AddGold(677, {});
    Frame();
    const std::string backup = ReadFile(SavePath());
    const std::string backupState = gm.SaveText();
    gm.AddGold(1, {});
    Frame();
    const std::string save = ReadFile(SavePath());
    const std::string saveState = gm.SaveText();
    ASSERT_EQ(ReadFile(FileIO::BackupPathOf(SavePath())), backup);
    ASSERT_EQ(gm.SavedBoardStates().size(), 2u);

    int unchanged = 0;
    int restored = 0;
    for (std::size_t at = 0; at < save.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = save;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
            RemoveKeptAside(dataDir);
            WriteFile(FileIO::BackupPathOf(SavePath()), backup);
            WriteFile(SavePath(), damaged);
            Log::Capture log;
            gm.LanguageSet();
            const std::string state = gm.SaveText();
            if (state == saveState && KeptAsideCount(dataDir) == 0 &&
                log.Count(Log::Level::Error) == 0) {
                ++unchanged;
            } else if (state == backupState && KeptAsideCount(dataDir) == 1 &&
                       log.Count(Log::Level::Error, "loaded the backup") == 1) {
                ++restored;
            } else {
                ADD_FAILURE() << "bit " << bit << " of byte " << at << " ('" << save[at]
                              << "') changed the session silently:\n"
                              << state;
            }
        }
    }
    std::cout << save.size() * 8 << " one-bit damages of a " << save.size()
              << "-byte save: " << restored << " kept aside with the backup loaded, " << unchanged
              << " loaded unchanged, "
              << save.size() * 8 - static_cast<std::size_t>(restored + unchanged)
              << " changed silently\n";
    EXPECT_EQ(static_cast<std::size_t>(restored + unchanged), save.size() * 8);
    // The engine and its settings store go before their folder does.
    session = nullptr;
    loop.reset();
    engine.reset();
}

namespace {

// The child: a start of the game's session that finds the save file damaged or missing and
// puts the backup back, then ends.
[[noreturn]] void StartLanguage(const fs::path& dataDir) {
    auto clock = std::make_shared<FakeClock>();
    Engine engine(clock);
    engine.SetSettings(std::make_unique<Settings>(dataDir / Settings::FileName));
    const scene::SessionParts parts = scene::BuildSession(engine, {}, dataDir, 100);
    parts.object->SetActive(true);
    parts.session->LanguageSet();
    _exit(0);
}

}  // namespace

// Starts killed at random moments while they put the backup back, for a save file damaged
// (cut off) and for one missing beside its backup: at no moment is the save file gone where
// it was there, and the next start has all of the backup's progress.
TEST_F(SessionTest, KilledWhileRestoringTheBackupLosesNothing) {
    const std::string good =
        "{\"currentGolds\":777,\"activeCategory\":2,\"activeLevelIndex\":1,"
        "\"savedBoardStates\":[{\"categoryId\":1,\"levelIndex\":1,\"wordBoardSize\":2,"
        "\"nextHintIndex\":0,\"puzzleDimension\":2,\"version\":2,\"eggsShown\":True,"
        "\"words\":[\"EV\",\"EŞ\"],\"puzzles\":[\"0;1;2\",\"0;2;1\"],"
        "\"foundWords\":[True,False],\"tileLetters\":[\"E\",\"V\",\"Ş\",\"A\"],"
        "\"hintLetters\":[],\"eggIndexes\":[]}],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    const std::string damaged = good.substr(0, 40);
    const fs::path save = SavePath();
    const fs::path backup = FileIO::BackupPathOf(save);
    auto prepare = [&](bool missing) {
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            fs::remove_all(entry.path());
        }
        WriteFile(backup, good);
        if (!missing) {
            WriteFile(save, damaged);
        }
    };
    auto run = [&](int killAfterUs) {
        const pid_t child = fork();
        if (child == 0) {
            StartLanguage(dataDir);
        }
        if (killAfterUs >= 0) {
            usleep(static_cast<useconds_t>(killAfterUs));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    };

    // How long a whole start takes here: the kills fall anywhere in it.
    std::vector<long> durations;
    for (int i = 0; i < 5; ++i) {
        prepare(i % 2 == 0);
        const auto begin = std::chrono::steady_clock::now();
        const int status = run(-1);
        durations.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                  std::chrono::steady_clock::now() - begin)
                                                  .count()));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(ReadFile(save), good);
    }
    std::sort(durations.begin(), durations.end());
    const long whole = durations[durations.size() / 2];

    std::mt19937 random(20270104);
    std::uniform_int_distribution<long> killAt(0, whole * 3 / 4);
    // What each kill left: the file as damaged, already the backup, or (missing) not yet there.
    std::map<std::string, int> left;
    int kills = 0;
    constexpr int Rounds = 120;
    for (int round = 0; round < Rounds; ++round) {
        const bool missing = round % 2 == 1;
        prepare(missing);
        const int status = run(static_cast<int>(killAt(random)));
        kills += WIFSIGNALED(status) ? 1 : 0;
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(ReadFile(backup), good);
        if (!missing) {
            ASSERT_TRUE(FileIO::Exists(save)) << "the save file was gone";
        }
        const std::string text = FileIO::Exists(save) ? ReadFile(save) : std::string("(none)");
        // A copy kept aside beside the damaged file: killed in the middle of the restore.
        const bool midway = text == damaged && KeptAsideCount(dataDir) > 0;
        ++left[(missing ? "missing, " : "damaged, ") +
               std::string(text == good       ? "restored"
                           : midway           ? "copy kept aside, not yet restored"
                           : text == damaged  ? "as it was"
                           : text == "(none)" ? "not yet there"
                                              : "other")];

        // The next start, not killed.
        RestartEngine();
        GameManager& gm = Build();
        gm.LanguageSet();
        ASSERT_EQ(gm.CurrentGolds(), 777);
        ASSERT_EQ(gm.ActiveCategoryId(), 2);
        ASSERT_EQ(gm.ActiveLevelIndex(), 1);
        ASSERT_TRUE(gm.SavedBoardStates().contains("1_1"));
        ASSERT_EQ(ReadFile(save), good);
    }
    std::cout << Rounds << " starts killed within " << whole * 3 / 4 << " us (" << kills
              << " before they ended):";
    for (const auto& [what, count] : left) {
        std::cout << " " << what << " " << count << ";";
    }
    std::cout << " every next start had all of the backup's progress\n";
    EXPECT_EQ(left.count("damaged, other") + left.count("missing, other"), 0u);
    EXPECT_GE(kills, Rounds / 4);
}
