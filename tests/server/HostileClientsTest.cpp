/*
 * These tests drive the server over sockets: most start it as a separate process on a fresh
 * folder, and the last uses RunningServer, whose store and configuration the test can reach. Raw
 * file descriptors send what an HTTP client library would not, such as unfinished headers or a
 * body shorter than its declared length, while httplib checks that ordinary requests are still
 * answered. A port above zero must be seen before anything connects, and the server's log is
 * printed when it did not start.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/un.h>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ServerTestTimes.h"
#include "support/RunningServer.h"
#include "support/ScopedEnv.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

// The real program under clients that hold its connections, send what it must not read, or
// want its port.
namespace {
std::string ReadLog(const TempFolder& folder) {
    std::ifstream in(folder / "server.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads what the server sends until it closes the connection or `seconds` pass.
std::string ReadAll(int fd, int seconds) {
    std::string answer;
    char buffer[4096];
    pollfd ready{fd, POLLIN, 0};
    // The wait begins anew after each read, so `seconds` bounds the silence between two pieces,
    // not the whole call.
    while (poll(&ready, 1, seconds * 1000) > 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // Zero is the server's close and a negative result an error such as a reset; both end the
        // loop with what has arrived so far.
        if (n <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer;
}

int Count(const std::string& text, const std::string& piece) {
    int count = 0;
    // The search resumes behind the match, so overlaps count once: "aa" is found once in "aaa".
    // `piece` must not be empty, or the search would never move on.
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}
}  // namespace

TEST(HostileClientsTest, IdleAndSlowConnectionsLeaveTheServiceAnswering) {
    TempFolder folder;
    ServerProcess server(folder);
    ASSERT_GT(server.Port(), 0) << ReadLog(folder);
    // Many times as many connections as the server has threads: half send nothing, half a
    // request that never ends.
    std::vector<int> held;
    // Even turns stay silent and odd ones send a partial request, which makes 48 of each.
    for (int i = 0; i < 96; ++i) {
        const int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        if (i % 2) {
            // The last header has no line end and no blank line follows, so the server cannot take
            // the head as complete.
            const std::string part = "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Slow: ";
            ASSERT_EQ(write(fd, part.data(), part.size()), static_cast<ssize_t>(part.size()));
        }
        held.push_back(fd);
    }
    httplib::Client client("127.0.0.1", server.Port());
    // Short timeouts turn a blocked server into a failed request instead of a test that hangs.
    client.set_connection_timeout(3, 0);
    client.set_read_timeout(3, 0);
    for (int i = 0; i < 20; ++i) {
        const auto res = client.Get(i % 2 ? "/healthz" : "/brenmo?lang=tr");
        ASSERT_TRUE(res) << "request " << i << " went unanswered";
        // What matters here is that an answer comes; the weekly target may have a status other
        // than 200, but not a server error.
        EXPECT_LT(res->status, 500);
    }
    // The connections must stay open until all twenty requests are done, since closing them
    // earlier would lift the load under test.
    for (int fd : held) {
        close(fd);
    }
}

TEST(HostileClientsTest, ABodyOverTheLimitIsRefusedWithoutReadingIt) {
    TempFolder folder;
    ServerProcess server(folder);
    ASSERT_GT(server.Port(), 0) << ReadLog(folder);
    struct Case {
        std::string headers;
        std::string status;
    };
    // 314572800 bytes are 300 MiB, of which only the five bytes of "hello" are ever sent. The
    // chunked case declares no length at all, so its refusal cannot rest on a number.
    for (const Case& c : std::vector<Case>{
             {"Content-Length: 314572800\r\n", "HTTP/1.1 413"},
             {"Content-Length: 314572800\r\nExpect: 100-continue\r\n", "HTTP/1.1 413"},
             {"Transfer-Encoding: chunked\r\n", "HTTP/1.1 413"},
             // A small body is read and dropped; the answer is the endpoint's.
             {"Content-Length: 5\r\nConnection: close\r\n", "HTTP/1.1 200"},
         }) {
        const int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        // The case's headers end with their own line break, so the one added here makes the blank
        // line that closes the head.
        const std::string head = "GET /healthz HTTP/1.1\r\nHost: x\r\n" + c.headers + "\r\n";
        ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
        // The first bytes of the body; the server answers without waiting for the rest.
        ASSERT_EQ(write(fd, "hello", 5), 5);
        const std::string answer = ReadAll(fd, 3);
        close(fd);
        EXPECT_TRUE(answer.starts_with(c.status)) << c.headers << answer;
        // An interim "100 Continue" would invite the client to send the body, so it must not come
        // before the refusal either.
        EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << c.headers << answer;
    }
    // A new connection shows that the refusals left the server running.
    httplib::Client client("127.0.0.1", server.Port());
    const auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST(HostileClientsTest, ASecondServerCannotTakeARunningOnesPort) {
    TempFolder first, second;
    ServerProcess running(first);
    ASSERT_GT(running.Port(), 0) << ReadLog(first);
    // The third argument asks for the port already in use. The start must fail with exit status 1,
    // and Port() then stays 0.
    ServerProcess intruder(second, {}, running.Port());
    EXPECT_EQ(intruder.Port(), 0);
    EXPECT_EQ(intruder.Wait(), 1);
    EXPECT_NE(ReadLog(second).find("cannot listen on 127.0.0.1:" + std::to_string(running.Port())),
              std::string::npos)
        << ReadLog(second);
    // The first server must still own the port after the failed attempt.
    httplib::Client client("127.0.0.1", running.Port());
    const auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST(HostileClientsTest, OneConnectionCarriesManyRequests) {
    TempFolder folder;
    ServerProcess server(folder);
    ASSERT_GT(server.Port(), 0) << ReadLog(folder);
    const int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    // Twenty requests, one after the other on the same connection, the last one closing it.
    std::string answers;
    for (int i = 0; i < 20; ++i) {
        const std::string request = std::string("GET /healthz HTTP/1.1\r\nHost: x\r\n") +
                                    (i == 19 ? "Connection: close\r\n" : "") + "\r\n";
        ASSERT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
        char buffer[4096];
        pollfd ready{fd, POLLIN, 0};
        ASSERT_GT(poll(&ready, 1, 3000), 0) << "request " << i;
        // One read may return only part of an answer. The remainder then comes with a later read,
        // and since the count is made over the joined text, a split status line is still counted.
        const ssize_t n = read(fd, buffer, sizeof buffer);
        ASSERT_GT(n, 0) << "the server closed the connection after " << i << " requests";
        answers.append(buffer, static_cast<std::size_t>(n));
    }
    // The last request asks for the connection to be closed, so this collects what is left and
    // ends at the close rather than at the timeout.
    answers += ReadAll(fd, 3);
    close(fd);
    EXPECT_EQ(Count(answers, "HTTP/1.1 200"), 20);
}

TEST(HostileClientsTest, TheServiceTellsSystemdWhenItServesAndWhenItStops) {
    TempFolder folder;
    const std::string path = (folder / "notify").string();
    // A datagram socket keeps message borders, so each recv returns one whole notification.
    const int listener = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and its last byte is never written, so the path is terminated
    // even at full length.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Gives an empty string when nothing arrives within five seconds, which then fails the
    // comparisons below.
    const auto receive = [&] {
        char message[256] = {};
        pollfd ready{listener, POLLIN, 0};
        if (poll(&ready, 1, 5000) <= 0) {
            return std::string();
        }
        const ssize_t n = recv(listener, message, sizeof message - 1, 0);
        return std::string(message, n > 0 ? static_cast<std::size_t>(n) : 0);
    };
    // The listener is bound and the variable set before the server starts, because the process
    // gets its environment at its start and may notify at once.
    ScopedEnv notify("NOTIFY_SOCKET", path);
    ServerProcess server(folder);
    ASSERT_GT(server.Port(), 0) << ReadLog(folder);
    const std::string ready = receive();
    EXPECT_TRUE(ready.starts_with("READY=1\n")) << ready;
    EXPECT_NE(ready.find(std::to_string(server.Port())), std::string::npos) << ready;
    server.Terminate();
    // The whole datagram is compared, so no further lines may come with the stop message.
    EXPECT_EQ(receive(), "STOPPING=1");
    EXPECT_EQ(server.Wait(), 0);
    close(listener);
}

// Registers that wait on a locked database hold up neither the weekly answers nor the bundle.
TEST(HostileClientsTest, ASlowDatabaseHoldsUpNoOtherAnswer) {
    // With two threads and eight waiting registers, weekly requests would find no thread free if
    // each register kept one while it waited.
    RunningServer running(
        StoreKind::Sqlite, [](ServerConfig& config) { config.threads = 2; }, SeasonTime(12, 23));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(running.config.DatabasePath().c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
    // The exclusive transaction of this second connection keeps the server from writing tokens
    // until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::atomic<int> registered{0};
    std::vector<std::thread> registers;
    for (int i = 0; i < 8; ++i) {
        registers.emplace_back([&] {
            httplib::Client client = running.Client();
            const auto res = client.Get("/attribution?application=brenmo_tr&action=register");
            registered += res && res->status == 200;
        });
    }
    // Gives the registers time to reach the server and run into the lock before the weekly
    // requests start.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    httplib::Client client = running.Client();
    client.set_read_timeout(1, 0);
    for (int i = 0; i < 10; ++i) {
        const auto res = client.Get("/brenmo?lang=tr");
        ASSERT_TRUE(res) << "weekly request " << i << " waited on the database";
        EXPECT_EQ(res->status, 200);
    }
    // No register has succeeded yet, which proves that the lock still held while the weekly
    // answers came.
    EXPECT_EQ(registered.load(), 0);
    ASSERT_EQ(sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // All threads must have ended before the final counts are read. The eight registers were
    // delayed, not lost, and each left one token.
    for (std::thread& thread : registers) {
        thread.join();
    }
    EXPECT_EQ(registered.load(), 8);
    EXPECT_EQ(running.server->Store().TokenCount(), 8);
}
