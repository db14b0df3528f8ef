/*
 * Starts the server binary as a child process and talks to it over a pipe and signals. The
 * constructor forks, sends the child's standard output into the pipe and its standard error into
 * the log, then blocks until one line arrives and reads the port from it. A test connects to that
 * port with Connect, stops the child with Terminate and collects its status with Wait. The
 * destructor kills and reaps a child that Wait has not collected.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"

// The real program, started with its own flags (and `extra`) on `port` (0: a free one); its
// first line names the port it took. Its log goes to "server.log" in `folder`.
class ServerProcess {
public:
    explicit ServerProcess(const TempFolder& folder, const std::vector<std::string>& extra = {},
                           int port = 0) {
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        std::vector<std::string> args = {
            "tilecross-server",   "--listen",   "127.0.0.1",           "--port",
            std::to_string(port), "--data-dir", folder.path().string()};
        // The committed seasons unless `extra` names others.
        if (std::find(extra.begin(), extra.end(), "--season-dir") == extra.end()) {
            args.insert(args.end(),
                        {"--season-dir", std::string(TILECROSS_SOURCE_DIR) + "/../assets/weekly"});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        // The pointers refer to the strings inside `args`, so `args` must not change from here
        // until execv.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        // Built before the fork, like `argv`, so that the child only makes system calls before
        // execv.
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
            // Reached only when execv fails; Wait then reports 127.
            _exit(127);
        }
        // The parent drops its write end; otherwise fgets would never see end of file if the child
        // died without printing.
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[128] = {};
        // With no line, or one of another form, `port_` stays 0.
        if (fgets(line, sizeof line, lines) != nullptr) {
            std::sscanf(line, "listening on 127.0.0.1:%d", &port_);
        }
        std::fclose(lines);
    }
    ~ServerProcess() {
        // After Wait has reaped the child its pid may be reused, so it must not be signalled
        // again.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    void Terminate() const { kill(pid_, SIGTERM); }
    // The exit status, or -1 when the process is still running after five seconds.
    int Wait() {
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // A child ended by SIGTERM (15) gives 128 + 15 = 143.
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

// A loopback connection to `port`; -1 when it is refused.
inline int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
