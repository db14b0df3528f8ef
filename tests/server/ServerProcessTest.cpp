#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "../support/TempFolder.h"

namespace {
// The real program, started with its own flags; its first line names the port it took.
class ServerProcess {
public:
    explicit ServerProcess(const TempFolder& folder) {
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        const std::string seasons = std::string(TILECROSS_SOURCE_DIR) + "/../assets/weekly";
        const std::string data = folder.path().string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(TILECROSS_SERVER_BINARY, "tilecross-server", "--listen", "127.0.0.1", "--port",
                  "0", "--data-dir", data.c_str(), "--season-dir", seasons.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[128] = {};
        if (fgets(line, sizeof line, lines) != nullptr) {
            std::sscanf(line, "listening on 127.0.0.1:%d", &port_);
        }
        std::fclose(lines);
    }
    ~ServerProcess() {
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
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.Terminate();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Send(fd, "Connection: close\r\n\r\n");
    std::string answer;
    char buffer[4096];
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
