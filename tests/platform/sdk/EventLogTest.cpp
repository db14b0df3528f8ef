#include "platform/sdk/EventLog.h"

#include "platform/text/JsonNode.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

TEST(EventLogTest, EachCallIsOneJsonLineWithItsServiceCallAndFields) {
    TempFolder dir;
    {
        EventLog log(dir / EventLog::FileName);
        log.Record("store", "Initialize");
        log.Record("store", "InitiatePurchase", [](JsonWriter& w) {
            w.Key("productId").String("gold \"100\"\n").Key("price").Double(0.99);
        });
    }
    EventLog reopened(dir / EventLog::FileName);
    reopened.Record("ads", "ShowBanner");

    const auto lines = EventLog::ReadLines(dir / EventLog::FileName);
    ASSERT_EQ(lines.size(), 3u);
    const JsonNode purchase = JsonNode::Parse(lines[1]);
    EXPECT_EQ(purchase["service"].Value(), "store");
    EXPECT_EQ(purchase["call"].Value(), "InitiatePurchase");
    EXPECT_EQ(purchase["productId"].Value(), "gold \"100\"\n");
    EXPECT_EQ(JsonNode::Parse(lines[2])["service"].Value(), "ads");
}

TEST(EventLogTest, ALineCutShortIsSkippedAndTheNextStartsOnItsOwnLine) {
    TempFolder dir;
    std::ofstream(dir / EventLog::FileName, std::ios::binary) << "{\"call\":\"whole\"}\n{\"ca";
    EXPECT_EQ(EventLog::ReadLines(dir / EventLog::FileName).size(), 1u);
    // The next run's first line does not run on from the cut one.
    EventLog(dir / EventLog::FileName).Record("store", "Initialize");
    const auto lines = EventLog::ReadLines(dir / EventLog::FileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(JsonNode::Parse(lines[1])["call"].Value(), "Initialize");
}

TEST(EventLogTest, AProcessKilledWhileRecordingLeavesOnlyCompleteLines) {
    TempFolder dir;
    const auto file = dir / EventLog::FileName;
    for (int round = 0; round < 20; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            EventLog log(file);
            const std::string padding(3000, 'x');
            for (bool first = true;; first = false) {
                log.Record("ads", "ShowInterstitial",
                           [&](JsonWriter& w) { w.Key("padding").String(padding); });
                if (first) {
                    [[maybe_unused]] const ssize_t n = write(ready[1], "r", 1);
                }
            }
        }
        close(ready[1]);
        // Killed at a varying moment once it is writing, however slow its start was.
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(200 + round * 150));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    const auto lines = EventLog::ReadLines(file);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        ASSERT_EQ(JsonNode::Parse(line)["padding"].Value().size(), 3000u) << line.size();
    }
}

TEST(EventLogTest, AnEmptyPathRecordsNothing) {
    EventLog log({});
    log.Record("store", "Initialize");
    EXPECT_TRUE(log.file().empty());
}

}  // namespace

// A long session (about 1.2 KB a level) must not fill the disk: the record is rotated at its
// limit, keeps the newest lines whole, and a later start with a full file rotates too.
TEST(EventLogTest, TheRecordRotatesAtItsLimitAndStaysBounded) {
    TempFolder dir;
    const std::filesystem::path file = dir.path() / EventLog::FileName;
    constexpr std::uintmax_t Limit = 2000;
    {
        EventLog log(file, Limit);
        for (int i = 0; i < 500; ++i) {
            log.Record("store", "FindProduct", [&](JsonWriter& json) {
                json.Key("n").Int(i).Key("pad").String("xxxxxxxx");
            });
        }
    }
    const std::filesystem::path rotated = EventLog::RotatedPathOf(file);
    ASSERT_TRUE(std::filesystem::exists(rotated));
    EXPECT_LE(std::filesystem::file_size(file), Limit);
    EXPECT_LE(std::filesystem::file_size(rotated), Limit + 100);
    // Every line is whole, and the newest is in the current file.
    const std::vector<std::string> lines = EventLog::ReadLines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(JsonNode::Parse(lines.back())["n"].AsInt(), 499);
    const std::vector<std::string> older = EventLog::ReadLines(rotated);
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(JsonNode::Parse(older.back())["n"].AsInt() + 1,
              JsonNode::Parse(lines.front())["n"].AsInt());

    // A file already over the limit (an earlier version's) is moved aside at the next start.
    std::ofstream(file, std::ios::app) << std::string(3 * Limit, 'x') << "\n";
    EventLog again(file, Limit);
    again.Record("store", "Initialize");
    EXPECT_EQ(EventLog::ReadLines(file).size(), 1u);
    EXPECT_GT(std::filesystem::file_size(rotated), Limit);
}
