/*
 * Starts the real game binary headless in a child process, lets it play a scripted session, kills
 * it mid-play and then judges the event file left behind. Parent and child share just the
 * temporary folder: settings and script must be on disk before the fork, and the parent follows
 * progress by reading the growing file. After the kill, the lines become a list of service.call
 * names for the order checks and a map of counts for the totals.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/sdk/EventLog.h"
#include "platform/text/JsonNode.h"
#include "support/TempFolder.h"

namespace {

// A file that does not exist yet gives an empty string, so the polling loop may call this before
// the game has written anything.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The running game records every call its services get, one whole line each, also when it
// is killed in the middle of play.
TEST(EventsFileTest, TheRunningGameRecordsEveryServiceCallAndSurvivesAKill) {
    TempFolder folder;
    const std::filesystem::path data = folder.path() / "data";
    std::filesystem::create_directories(data);
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
    // child finds the settings complete.
    std::ofstream(data / "services.json") << R"({"serviceSandboxes": true})";
    const std::filesystem::path script = folder.path() / "play.txt";
    std::ofstream(script) << "wait 1\nclick Continue\nwait 2\nclick close\nwait 1\nclick Hint\n"
                             "wait 1\nclick Hint\nwait 1\nsolve\nwait 3\n"
                             "wait 100000\n";
    const std::filesystem::path events = data / EventLog::FileName;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // On success execl replaces this process and does not return. The _exit after it runs when the
    // binary could not be started, and skips the exit handlers inherited from the test runner; the
    // parent then sees a normal exit and not a signal.
    if (child == 0) {
        const std::string dir = data.string();
        const std::string file = script.string();
        freopen("/dev/null", "w", stderr);
        execl(TILECROSS_BINARY, TILECROSS_BINARY, "--headless", "--lang", "tr", "--data-dir",
              dir.c_str(), "--script", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Kill it once the second hint reached the offerwall, while the script still plays.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int hints = 0;
    while (std::chrono::steady_clock::now() < until) {
        const std::string text = ReadAll(events);
        hints = 0;
        for (std::size_t at = text.find("\"Monetization\",\"name\":\"HintUsed\"");
             at != std::string::npos;
             at = text.find("\"Monetization\",\"name\":\"HintUsed\"", at + 1)) {
            ++hints;
        }
        if (hints >= 2) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // SIGKILL cannot be caught, so the game gets no chance to flush or close the file; what is
    // read below had already reached it. waitpid then reaps the child and tells a kill from an
    // earlier exit.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
    ASSERT_GE(hints, 2);

    const std::string text = ReadAll(events);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last line is whole";
    std::vector<std::string> calls;
    std::map<std::string, int> perCall;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        JsonNode record;
        ASSERT_NO_THROW(record = JsonNode::Parse(line)) << line;
        ASSERT_TRUE(record.IsObject()) << line;
        ASSERT_TRUE(record["t"].IsNumber()) << line;
        const std::string call = record["service"].Value() + "." + record["call"].Value();
        calls.push_back(call);
        ++perCall[call];
    }
    EXPECT_EQ(EventLog::ReadLines(events).size(), calls.size());

    // Start-up, in order: the social SDK and the offerwall at creation, then the first frame's
    // services.
    const std::vector<std::string> startUp = {"offerwall.SetDebugEnabled",
                                              "social.IsInitialized",
                                              "social.Init",
                                              "offerwall.SetPlacementListener",
                                              "push.Start",
                                              "push.IdsAvailable",
                                              "referral.InitSession",
                                              "analytics.CheckAndFixDependencies",
                                              "remoteConfig.SetDefaults",
                                              "remoteConfig.Fetch",
                                              "remoteConfig.Activate"};
    // The position is neither reset nor moved past a match, so other calls may lie between the
    // expected ones but their order must hold. Once one name is missing, the position stays at the
    // end and the names after it are reported too.
    std::size_t at = 0;
    for (const std::string& expected : startUp) {
        while (at < calls.size() && calls[at] != expected) {
            ++at;
        }
        EXPECT_LT(at, calls.size()) << expected << " missing or out of order";
    }
    for (const char* once : {"push.Start", "referral.InitSession", "social.Init",
                             "offerwall.CreatePlacement", "remoteConfig.Fetch"}) {
        EXPECT_EQ(perCall[once], 1) << once;
    }
    EXPECT_EQ(perCall["social.ActivateApp"], 1);
    EXPECT_EQ(perCall["offerwall.RequestContent"], 1);
    EXPECT_EQ(perCall["offerwall.ShowContent"], 1);
    EXPECT_EQ(perCall["referral.LoadRewards"], 1);
    EXPECT_GE(perCall["offerwall.TrackEvent"], 4);  // StartTime, hints, words
    EXPECT_GE(perCall["remoteConfig.GetString"], 1);
}
