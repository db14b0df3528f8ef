/*
 * Answers HTTP requests badly on purpose, from plain sockets and from an openssl child process. In
 * HostileServer one thread accepts connections and gives each a thread of its own, which reads the
 * request head, records its first line, waits while answers are held, and then writes what the
 * mode asks for. Those threads share the atomic flags and the mutex-guarded request list, and they
 * poll in short steps so that the destructor can stop and join them. UntrustedTlsServer instead
 * makes a certificate, starts openssl on a free port, and ends that process in its destructor.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A loopback endpoint that answers every request on raw sockets in one hostile way (or, as
// Good, with `goodBody`), so that the game's web requests can be shown to survive it. It
// serves every path: the weekly and the attribution requests alike.
class HostileServer {
public:
    enum class Mode {
        Good,          // 200 with goodBody
        Garbage,       // bytes that are no HTTP answer at all, then close
        GarbageBody,   // 200 whose body is binary garbage
        Truncated,     // 200 that announces more bytes than it sends, then close
        HugeDeclared,  // 200 with a 10 MB body and its Content-Length
        HugeStream,    // 200 with a 10 MB body ended by closing the connection
        Drip,          // 200 with goodBody, one byte every DripMs, for as long as it is read
        Reset,         // reads the request and resets the connection
        Redirect,      // 302 to `location` with goodBody as its body
    };
    // The pause applies to the header bytes too: an answer of 300 bytes in all takes about 30 s to
    // arrive.
    static constexpr int DripMs = 100;
    static constexpr std::size_t HugeBytes = 10 * 1024 * 1024;

    // With `held`, every answer waits for Release(), so that the game's state can be read
    // while its requests are out.
    HostileServer(Mode mode, std::string goodBody, std::string location = {}, bool held = false)
        : mode_(mode), goodBody_(std::move(goodBody)), location_(std::move(location)), held_(held) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) {
            throw std::runtime_error("HostileServer: no socket");
        }
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in `address` is still 0 here, so bind lets the kernel pick a free one;
        // getsockname then overwrites `address` with the real port, which is read below. A throw
        // from the constructor skips the destructor, so the socket is closed here by hand.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(listener_);
            throw std::runtime_error("HostileServer: cannot listen");
        }
        port_ = ntohs(address.sin_port);
        // Started last, when the socket listens and port_ is set. Clients that connect before the
        // first accept wait in the listen backlog.
        thread_ = std::thread([this] { Serve(); });
    }
    ~HostileServer() {
        // The order matters: the accepting thread is joined first because it is the one that adds
        // to connections_, so the loop below walks a list that no longer changes. The listener is
        // closed once no thread can use it.
        stop_ = true;
        thread_.join();
        for (std::thread& connection : connections_) {
            connection.join();
        }
        ::close(listener_);
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    int port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The request lines received so far, e.g. "GET /brenmo?lang=tr HTTP/1.1".
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // Lets go of every waiting answer and of all later ones, since nothing sets held_ again.
    void Release() { held_ = false; }
    // Whether a drip is being written right now.
    bool dripping() const { return dripping_ > 0; }

private:
    // True also when the peer has closed or the socket has an error, because poll reports those
    // too; the recv or accept that follows finds out which. False means that `ms` milliseconds
    // passed with nothing to read.
    bool WaitReadable(int fd, int ms) const {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    // Sends all of `data`; false once the peer is gone or the server stops.
    bool Send(int fd, const std::string& data) const {
        std::size_t sent = 0;
        while (sent < data.size() && !stop_) {
            // send may take only part of the data, so the loop goes on from `sent`. MSG_NOSIGNAL
            // turns a write to a closed connection into an error return, where SIGPIPE would end
            // the whole test process.
            const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return sent == data.size();
    }

    void Serve() {
        while (!stop_) {
            // The 20 ms limit bounds how long a quiet listener can keep this thread from seeing
            // stop_.
            if (!WaitReadable(listener_, 20)) {
                continue;
            }
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd >= 0) {
                // `fd` is captured by value because the loop's variable is gone by the time the
                // thread uses it. The thread closes it after Answer, whichever way Answer returns.
                // Finished threads stay in the list until the destructor joins them.
                connections_.emplace_back([this, fd] {
                    Answer(fd);
                    ::close(fd);
                });
            }
        }
    }

    void Answer(int fd) {
        std::string head;
        char buffer[4096];
        // A request head may arrive in several pieces, so bytes are gathered until the blank line
        // that ends it. The search covers the whole of `head` each time, so a separator split
        // between two reads is still found.
        while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
            if (!WaitReadable(fd, 20)) {
                continue;
            }
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // A peer that hangs up before the blank line gets no answer and leaves no entry in
            // requests().
            if (n <= 0) {
                return;
            }
            head.append(buffer, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the wait for Release(), so that a test can see in requests() that a
            // held request has arrived.
            requests_.push_back(head.substr(0, head.find("\r\n")));
        }
        while (held_ && !stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        switch (mode_) {
            case Mode::Good:
                Send(fd, ok + "Content-Length: " + std::to_string(goodBody_.size()) +
                             "\r\nConnection: close\r\n\r\n" + goodBody_);
                break;
            case Mode::Garbage: {
                static constexpr char Garbage[] =
                    "\x16\x03\x01\xff\xfe garbage \x00\x01\x02 \x1b[31m\r\n\r\n";
                // The explicit length keeps the zero bytes in the middle, at which a string built
                // from the bare pointer would end; the -1 drops the literal's own terminator.
                Send(fd, std::string(Garbage, sizeof Garbage - 1));
                break;
            }
            case Mode::GarbageBody: {
                std::string body;
                for (int i = 0; i < 512; ++i) {
                    // Steps through the byte values as 13, 110, 207, 48 and so on. As 97 is odd,
                    // 256 steps visit every value once, so the 512 bytes hold each value twice,
                    // zero and the non-ASCII ones included.
                    body += static_cast<char>((i * 97 + 13) % 256);
                }
                Send(fd, ok + "Content-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body);
                break;
            }
            case Mode::Truncated:
                // With a goodBody of 40 bytes the header announces 140, so the connection closes
                // while the client still expects 100 more.
                Send(fd, ok + "Content-Length: " + std::to_string(goodBody_.size() + 100) +
                             "\r\nConnection: close\r\n\r\n" + goodBody_);
                break;
            case Mode::HugeDeclared:
            case Mode::HugeStream: {
                std::string head = ok;
                // Without a Content-Length the client can tell the end of the body only by the
                // connection closing, so it cannot know the size beforehand.
                if (mode_ == Mode::HugeDeclared) {
                    head += "Content-Length: " + std::to_string(HugeBytes) + "\r\n";
                }
                if (!Send(fd, head + "Connection: close\r\n\r\n")) {
                    break;
                }
                const std::string block(64 * 1024, ' ');
                // HugeBytes is 160 blocks of 64 KiB, so the total matches the announced length
                // exactly. A client that gives up early makes Send return false, which ends the
                // loop.
                for (std::size_t sent = 0; sent < HugeBytes; sent += block.size()) {
                    if (!Send(fd, block)) {
                        break;
                    }
                }
                break;
            }
            case Mode::Drip: {
                const std::string answer = ok +
                                           "Content-Length: " + std::to_string(goodBody_.size()) +
                                           "\r\nConnection: close\r\n\r\n" + goodBody_;
                // A count and not a flag, because several connections can drip at once. Each way
                // out of this case has to take its own one off again, or dripping() would stay
                // true.
                ++dripping_;
                for (const char c : answer) {
                    if (!Send(fd, std::string(1, c))) {
                        break;
                    }
                    // The peer hanging up ends the drip at once.
                    for (int waited = 0; waited < DripMs && !stop_; waited += 10) {
                        pollfd p{fd, POLLIN | POLLRDHUP, 0};
                        // Ten polls of 10 ms make up the pause after one byte, and stop_ is
                        // checked between them.
                        if (::poll(&p, 1, 10) > 0) {
                            waited = DripMs;
                            // Zero means that the peer closed its side, and a negative result that
                            // there is nothing usable to read; both end the drip. Extra bytes from
                            // a live peer are thrown away, and the next byte then goes out without
                            // the rest of the pause. MSG_DONTWAIT keeps this read from blocking.
                            if (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) {
                                --dripping_;
                                return;
                            }
                        }
                    }
                }
                --dripping_;
                break;
            }
            case Mode::Reset: {
                // Lingering switched on with a time of zero makes close() send a reset in place of
                // the normal shutdown. The close itself happens in the connection's thread, right
                // after Answer returns.
                const linger hard{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                break;
            }
            case Mode::Redirect:
                // The redirect carries a body as well, so a client that does not follow it still
                // has goodBody to read under a status of 302.
                Send(fd, "HTTP/1.1 302 Found\r\nLocation: " + location_ +
                             "\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(goodBody_.size()) + "\r\nConnection: close\r\n\r\n" +
                             goodBody_);
                break;
        }
    }

    Mode mode_;
    std::string goodBody_;
    std::string location_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    // Atomic, like its neighbours, because the test's thread changes it while connection threads
    // read it in their wait loops.
    std::atomic<bool> held_;
    std::atomic<int> dripping_{0};
    std::thread thread_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// A TLS endpoint on loopback whose certificate is self-signed, made at start with openssl:
// nothing the game trusts vouches for it. `openssl s_server -www` answers any GET.
class UntrustedTlsServer {
public:
    explicit UntrustedTlsServer(const std::filesystem::path& folder) {
        const std::filesystem::path key = folder / "key.pem";
        const std::filesystem::path cert = folder / "cert.pem";
        // The single quotes keep a path with spaces in one piece for the shell. -nodes leaves the
        // key without a passphrase, so s_server can load it with nobody there to type one.
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "
            "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) {
            throw std::runtime_error("UntrustedTlsServer: openssl req failed");
        }
        port_ = FreePort();
        const std::string port = std::to_string(port_);
        // These strings own the text that argv points into, so they must stay alive and unchanged
        // until the spawn has returned.
        std::vector<std::string> args = {"openssl", "s_server",    "-quiet", "-accept",    port,
                                         "-cert",   cert.string(), "-key",   key.string(), "-www"};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // posix_spawnp searches PATH for openssl and returns an error number directly, without
        // setting errno, so any value but 0 is a failure.
        const int spawned = posix_spawnp(&pid_, "openssl", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            throw std::runtime_error("UntrustedTlsServer: cannot start openssl s_server");
        }
        // The child needs a moment to load its key and open the port, so connecting is tried up to
        // 500 times, 10 ms apart, or about 5 s.
        for (int i = 0; i < 500 && !Accepts(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~UntrustedTlsServer() {
        ::kill(pid_, SIGTERM);
        // Waiting for the child after the signal reaps it, so no zombie process is left behind.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    UntrustedTlsServer(const UntrustedTlsServer&) = delete;
    UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;

    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    // Binds to port 0 to have the kernel choose a port, reads its number and closes the socket
    // again so that openssl can bind it. The number is needed beforehand for both the -accept
    // argument and BaseUrl().
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }
    // Tests the TCP connection only and makes no TLS handshake. Each try uses a new socket, since
    // one whose connect has failed is not to be relied on for another.
    bool Accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }

    pid_t pid_ = -1;
    int port_ = 0;
};
