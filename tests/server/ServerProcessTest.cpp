/*
 * Runs the server as a separate process and checks what shows from outside: its answers over a
 * socket, its exit status, its log and the files it leaves. Each test starts it in a fresh
 * temporary folder, talks to the port it reports, then sends the signal and waits for the exit.
 * The checks of store and log come after that wait, when the process has finished writing.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/JsonNode.h"
#include "server/AttributionStore.h"
#include "server/ServerConfig.h"
#include "support/ServerProcess.h"
#include "support/ServerStores.h"
#include "support/TempFolder.h"

namespace {
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ASSERT_EQ returns from this helper alone, so a short write marks the test as failed but the
// caller carries on.
void Send(int fd, const std::string& text) {
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}
}  // namespace

TEST(ServerProcessTest, SigtermLetsTheRequestInFlightFinish) {
    TempFolder folder;
    ServerProcess server(folder);
    ASSERT_GT(server.Port(), 0);
    const int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    // Half a request is on its way when the signal comes; the rest follows it.
    Send(fd, "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    // Gives the server time to accept the connection and read the first half; without the pause
    // the signal could arrive before there is a request in flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.Terminate();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Send(fd, "Connection: close\r\n\r\n");
    std::string answer;
    char buffer[4096];
    // The request asked for Connection: close, so read returns 0 once the server has sent
    // everything, which ends the loop.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_NE(answer.find("{\"status\":\"ok\"}"), std::string::npos) << answer;
    EXPECT_EQ(server.Wait(), 0);
    // New connections are no longer taken.
    const int late = Connect(server.Port());
    EXPECT_LT(late, 0);
    if (late >= 0) {
        close(late);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "attribution.sqlite3"));
}

TEST(ServerProcessTest, GivenAPostgresConnectionItKeepsTheRecordsThereAndLogsNoPassword) {
    if (const std::string why = MissingStore(StoreKind::Postgres); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string secret = "Hunter2-s3cret";
    ServerConfig config;
    config.postgres = SharedPostgres().NewDatabase() + " password=" + secret;
    TempFolder folder;
    ServerProcess server(folder, {"--postgres", config.postgres});
    ASSERT_GT(server.Port(), 0) << ReadFile(folder / "server.log");
    httplib::Client client("127.0.0.1", server.Port());
    const auto res = client.Get("/attribution?application=brenmo_tr&action=register");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    const std::string token = JsonNode::Parse(res->body)["token"].Value();
    server.Terminate();
    EXPECT_EQ(server.Wait(), 0);

    EXPECT_FALSE(std::filesystem::exists(folder / "attribution.sqlite3"));
    // The test opens the database itself with the same connection string. A count of 1 and an
    // accepted Record for the token show that the register reached Postgres.
    const auto store = AttributionStore::Open(config);
    EXPECT_EQ(store->TokenCount(), 1);
    EXPECT_TRUE(store->Record({token, "brenmo_tr", "level", 1, 0}));
    const std::string log = ReadFile(folder / "server.log");
    EXPECT_NE(log.find("attribution store: PostgreSQL host=/tmp/"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
}
