/*
 * Starts the built server binary as a child process and judges it purely from outside: by its
 * socket, its exit status and the files it leaves. The constructor of the process wrapper blocks
 * until the child prints its first line or closes its output, so a positive port means it can be
 * connected to. Each test then talks to it, calls `Terminate` and collects the result with `Wait`;
 * the destructor kills a child that was not collected. All files live in a temporary folder that
 * has to outlive the process.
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

#include "../support/ServerStores.h"
#include "../support/TempFolder.h"
#include "platform/JsonNode.h"
#include "server/AttributionStore.h"
#include "server/ServerConfig.h"

namespace {
// The real program, started with its own flags (and `extra`); its first line names the port
// it took. Its log goes to "server.log" in `folder`.
class ServerProcess {
public:
    explicit ServerProcess(const TempFolder& folder, const std::vector<std::string>& extra = {}) {
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        const std::string seasons = std::string(TILECROSS_SOURCE_DIR) + "/../assets/weekly";
        std::vector<std::string> args = {
            "tilecross-server",     "--listen",     "127.0.0.1", "--port", "0", "--data-dir",
            folder.path().string(), "--season-dir", seasons};
        args.insert(args.end(), extra.begin(), extra.end());
        // These pointers lead into the strings of `args`, so `args` must not grow or change from
        // here until the `execv`.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        // The path is built before the fork, which leaves the child nothing but plain system calls
        // between `fork` and `execv`.
        const std::string log = (folder / "server.log").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) {
                dup2(err, STDERR_FILENO);
            }
            execv(TILECROSS_SERVER_BINARY, argv.data());
            // Reached only when `execv` failed. `_exit` skips the exit handlers and the buffered
            // output that the child inherited from the test program.
            _exit(127);
        }
        // The parent must give up its copy of the write end. Otherwise a child that dies before
        // printing would never cause an end of file, and `fgets` would block forever.
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[128] = {};
        // With no line, or a line of another form, `port_` stays 0, which the tests check before
        // they connect.
        if (fgets(line, sizeof line, lines) != nullptr) {
            std::sscanf(line, "listening on 127.0.0.1:%d", &port_);
        }
        std::fclose(lines);
    }
    ~ServerProcess() {
        // Once `Wait` has collected the child, its number may belong to another process, so it
        // must not be signalled again. For a child still running, the `waitpid` after the kill
        // keeps it from staying a zombie.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    int Port() const { return port_; }
    void Terminate() const { kill(pid_, SIGTERM); }
    // The exit status, or -1 when the process is still running after five seconds.
    int Wait() {
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // A death by signal is told apart from an exit: SIGTERM, number 15, gives 143.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool exited_ = false;
};

// The caller owns the returned descriptor and closes it; -1 means the connection was not made.
int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Send(int fd, const std::string& text) {
    // A failed assertion leaves only this helper; the calling test runs on.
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
    // Gives the server time to accept the connection and read the first half before the signal
    // arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.Terminate();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The empty line completes the request. Asking for a close makes the server end the
    // connection, and that is what ends the read loop below.
    Send(fd, "Connection: close\r\n\r\n");
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_NE(answer.find("{\"status\":\"ok\"}"), std::string::npos) << answer;
    // Zero shows an orderly exit; a server simply killed by the signal would give 143.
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
    // One connection string serves both the child's flag and the store that the test opens itself
    // later.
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

    // No SQLite file means the server did not quietly fall back to its default store.
    EXPECT_FALSE(std::filesystem::exists(folder / "attribution.sqlite3"));
    // Opened after the server has gone, so the single token found was really kept in the database.
    // Recording an action with it shows that it is the token handed out over HTTP.
    const auto store = AttributionStore::Open(config);
    EXPECT_EQ(store->TokenCount(), 1);
    EXPECT_TRUE(store->Record({token, "brenmo_tr", "level", 1, 0}));
    const std::string log = ReadFile(folder / "server.log");
    // Finding this line first proves that the log has content, so the missing password below is
    // not just the result of an empty file.
    EXPECT_NE(log.find("attribution store: PostgreSQL host=/tmp/"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
}
