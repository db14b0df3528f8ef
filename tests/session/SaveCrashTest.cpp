/*
 * Checks that a process killed while it saves leaves one complete save file. Each round forks a
 * child that writes numbered snapshots into the test's folder, kills it after a random wait and
 * reads what is on disk. The snapshot number is repeated in the gold, the level index and every
 * board, so CheckSnapshot can tell a mixture of two saves from a whole one.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/text/JsonNode.h"
#include "support/SessionTestScene.h"

namespace {

// The child: saves snapshot after snapshot, each one consistent in itself, until killed.
[[noreturn]] void SaveForever(const std::filesystem::path& dataDir) {
    auto clock = std::make_shared<FakeClock>();
    Engine engine(clock);
    // The session alone, linked to nothing.
    const scene::SessionParts parts = scene::BuildSession(engine, {}, dataDir, 0);
    GameManager& gm = *parts.session;
    parts.object->SetActive(true);
    BoardState big;
    big.wordBoardSize = 12;
    big.tileLetters = std::u16string(144, u'Ş');
    big.puzzleDimension = 12;
    for (int w = 0; w < 64; ++w) {
        big.words.push_back(u"KELİME");
        big.foundWords.push_back(w % 2 == 0);
    }
    // Ends a child whose parent is gone and cannot kill it. A child that gets this far in a round
    // fails the WIFSIGNALED check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 1; std::chrono::steady_clock::now() < deadline; ++i) {
        gm.SetCurrentGolds(i);
        gm.SetActiveLevelIndex(i);
        gm.SavedBoardStates().clear();
        // Snapshot i has i % 7 + 1 boards: seven for i = 6, then one for i = 7. The text shrinks
        // as well as grows, so remains of a longer save would show.
        for (int j = 0; j <= i % 7; ++j) {
            // Each entry needs its own copy, as the map holds pointers and the ids differ.
            auto state = std::make_shared<BoardState>(big);
            state->categoryId = j + 1;
            state->levelIndex = i;
            gm.SavedBoardStates()[Utilities::FormatBoardId(j + 1, i)] = state;
        }
        gm.Save();
        // No frames run in this child, so the save is flushed here instead of waiting for one.
        gm.FlushSaves();
    }
    // _exit skips the exit handlers that the child inherited from the test process.
    _exit(0);
}

// Empty when `text` is one complete snapshot, else what is wrong with it.
std::string CheckSnapshot(const std::string& text) {
    JsonNode root;
    try {
        root = JsonNode::Parse(text);
    } catch (const JsonError& e) {
        return std::string("does not parse: ") + e.what();
    }
    const int i = root["currentGolds"].AsInt();
    if (i < 1 || root["activeLevelIndex"].AsInt() != i || !root.HasKey("weeklyLevel")) {
        return "progress does not match its snapshot";
    }
    const JsonNode& boards = root["savedBoardStates"];
    if (boards.Count() != static_cast<std::size_t>(i % 7 + 1)) {
        return "board count does not match its snapshot";
    }
    for (const JsonNode& board : boards) {
        if (board["levelIndex"].AsInt() != i || board["tileLetters"].Count() != 144 ||
            board["words"].Count() != 64) {
            return "a board does not belong to its snapshot";
        }
    }
    return {};
}

}  // namespace

TEST_F(SessionTest, KilledWhileSavingLeavesOneCompleteSnapshot) {
    const std::filesystem::path file = SavePath();
    // The fixed seed repeats the same waits, but where in a save the kill falls still depends on
    // the machine.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> waitUs(500, 25000);
    int checked = 0;
    int lastSnapshot = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Does not return, so the child cannot run on into the parent's half of the loop.
            SaveForever(dataDir);
        }
        // The first child runs until its first save is on disk, however slow its start on a
        // busy machine; every later one is killed at a random moment.
        for (int waited = 0; round == 0 && !std::filesystem::exists(file) && waited < 20000;
             ++waited) {
            usleep(1000);
        }
        usleep(static_cast<useconds_t>(waitUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing writes to the file while it is read.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
        // A missing file is accepted until one has been checked. After that, a child killed before
        // its own first save must still leave the file of an earlier round.
        if (!std::filesystem::exists(file)) {
            ASSERT_EQ(checked, 0) << "the save file vanished in round " << round;
            continue;
        }
        const std::string text = ReadFile(file);
        const std::string fault = CheckSnapshot(text);
        ASSERT_EQ(fault, "") << "round " << round;
        lastSnapshot = JsonNode::Parse(text)["currentGolds"].AsInt();
        ++checked;
    }
    // At most 5 of the 60 rounds may pass without a file to check.
    EXPECT_GE(checked, 55);
    EXPECT_GT(lastSnapshot, 0);
}
