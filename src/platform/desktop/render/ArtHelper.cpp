/*
 * Hands the measuring and rasterizing of SVG text to a child process over a socket pair, and also
 * holds the child's side, Serve. The two take strict turns: a Request header and its text go out,
 * then a Reply header and extraBytes of pixels or error message come back. Ask does this exchange
 * for both Measure and Render and starts a helper if none is connected. A faulty document leaves
 * the helper in use, but a failure of the helper itself goes through Gone, after which each Ask
 * returns HelperGone at once.
 */
#include "platform/render/ArtHelper.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "platform/render/SvgDocument.h"
#include "platform/system/Log.h"

extern char** environ;

namespace render {

namespace {

enum Kind : std::uint32_t { MeasureKind = 1, RenderKind = 2 };
enum Status : std::uint32_t { DoneStatus = 0, FaultStatus = 1 };

// Sent as raw memory, so both processes must agree on this layout. The four 32-bit fields make 16
// bytes without padding; textBytes bytes of SVG text follow.
struct Request {
    std::uint32_t kind = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t textBytes = 0;
};

// 4u << 20 is 4194304 bytes. Serve ends on a longer text.
constexpr std::uint32_t MaxTextBytes = 4u << 20;
constexpr std::uint32_t MaxSide = 4096;
constexpr std::size_t MaxKeptDocuments = 16;

// Waits up to `timeoutMs` (-1: for ever) until `fd` can be read or written.
bool Ready(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    while (true) {
        const int n = poll(&p, 1, timeoutMs);
        if (n > 0) {
            // A hangup or socket error also counts as ready; the send or recv that follows then
            // reports it.
            return true;
        }
        // A signal restarts the wait with the full timeout.
        if (n == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Moves all `size` bytes with `io` (send or recv), waiting for `events` before each step.
template <class Io>
bool Transfer(int fd, short events, Io io, char* at, std::size_t size, int timeoutMs) {
    // The timeout holds for each step, not for the whole transfer, so a slow but moving peer is
    // not cut off. A size of zero succeeds without touching the socket, which lets empty texts and
    // empty extras through.
    while (size > 0) {
        if (!Ready(fd, events, timeoutMs)) {
            return false;
        }
        const ssize_t n = io(fd, at, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero from recv means the other end has closed, so a message cut short is a failure.
        if (n <= 0) {
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SendAll(int fd, const void* data, std::size_t size, int timeoutMs) {
    // MSG_NOSIGNAL turns writing to a dead peer into an error return; otherwise SIGPIPE would by
    // default end the process. The const_cast only fits the shared signature, as send does not
    // modify the bytes.
    return Transfer(
        fd, POLLOUT,
        [](int to, char* bytes, std::size_t n) { return send(to, bytes, n, MSG_NOSIGNAL); },
        const_cast<char*>(static_cast<const char*>(data)), size, timeoutMs);
}

bool ReceiveAll(int fd, void* data, std::size_t size, int timeoutMs) {
    return Transfer(
        fd, POLLIN, [](int from, char* bytes, std::size_t n) { return recv(from, bytes, n, 0); },
        static_cast<char*>(data), size, timeoutMs);
}

}  // namespace

// Also sent as raw memory: four 32-bit integers and two floats. The document sizes are filled for
// a measurement, width and height for a picture.
struct ArtHelper::Reply {
    std::uint32_t status = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t extraBytes = 0;
    float documentWidth = 0;
    float documentHeight = 0;
};

ArtHelper::ArtHelper(std::filesystem::path program, std::chrono::milliseconds idle)
    : program_(std::move(program)), idle_(idle) {}

ArtHelper::~ArtHelper() {
    Close();
}

bool ArtHelper::Start() {
    // One closed by Tidy may not have been collected yet.
    Close();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper's end becomes its descriptor 3 (and stays open across the exec); nothing
    // else of the game's (its files, its display connection) goes with it.
    posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    const std::string program = program_.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(Argument), nullptr};
    pid_t child = -1;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The game must drop its copy of the helper's end. While it stayed open, the death of the
    // helper would not show as an end of stream, and a read would wait out its timeout.
    close(pair[1]);
    if (error != 0) {
        close(pair[0]);
        return false;
    }
    socket_ = pair[0];
    child_ = child;
    return true;
}

// Starts the helper ahead of the first request. Setting lastUse_ counts the idle time from now, so
// the fresh helper is not closed as idle straight away.
void ArtHelper::StartEarly() {
    if (!gone_ && socket_ < 0) {
        if (Start()) {
            lastUse_ = std::chrono::steady_clock::now();
        } else {
            Gone("cannot be started");
        }
    }
}

void ArtHelper::Close() {
    if (socket_ >= 0) {
        // The helper reads the end of its requests and ends.
        close(socket_);
        socket_ = -1;
    }
    if (child_ > 0) {
        // Gives the helper about 200 ms (100 waits of 2 ms) to end by itself before it is killed.
        // A waitpid result of 0 means it still runs; any other ends the wait.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(child_, nullptr, WNOHANG) != 0) {
                child_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }
}

// Nothing here resets gone_, so one failure is final for this object. The fixed return value lets
// callers write return Gone(...).
ArtHelper::Answer ArtHelper::Gone(const std::string& why) {
    Close();
    gone_ = true;
    Log::Warning("Art: the rasterizing helper " + program_.string() + " " + why +
                 "; the game rasterizes its art itself from now on");
    return Answer::HelperGone;
}

void ArtHelper::CloseIfIdle() {
    if (socket_ >= 0 && std::chrono::steady_clock::now() - lastUse_ > idle_) {
        Close();
    }
}

// Unlike CloseIfIdle, this never waits for the child. child_ may therefore stay set while socket_
// is already -1, a state that Start clears by calling Close first.
void ArtHelper::Tidy() {
    if (socket_ >= 0 && std::chrono::steady_clock::now() - lastUse_ > idle_) {
        // The helper reads the end of its requests and ends; collected below, a frame later.
        close(socket_);
        socket_ = -1;
    }
    if (child_ > 0 && waitpid(child_, nullptr, WNOHANG) == child_) {
        child_ = -1;
        if (socket_ >= 0) {
            // It ended by itself (its own idle time, or killed): the next request starts one.
            close(socket_);
            socket_ = -1;
        }
    }
}

ArtHelper::Answer ArtHelper::Ask(int kind, const std::string& text, int width, int height,
                                 Reply& reply, std::string& extra, std::string& problem) {
    if (gone_) {
        return Answer::HelperGone;
    }
    // A helper left idle ends by itself: one that may have, is replaced.
    CloseIfIdle();
    if (socket_ < 0 && !Start()) {
        return Gone("cannot be started");
    }
    lastUse_ = std::chrono::steady_clock::now();
    const Request request{static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(width),
                          static_cast<std::uint32_t>(height),
                          static_cast<std::uint32_t>(text.size())};
    // The bound on extraBytes is checked before it sizes a buffer: 4096 * 4096 * 4 = 67108864
    // bytes, the largest picture Serve accepts to draw.
    if (!SendAll(socket_, &request, sizeof request, AnswerTimeoutMs) ||
        !SendAll(socket_, text.data(), text.size(), AnswerTimeoutMs) ||
        !ReceiveAll(socket_, &reply, sizeof reply, AnswerTimeoutMs) ||
        reply.extraBytes > std::size_t{MaxSide} * MaxSide * 4) {
        return Gone("stopped answering");
    }
    extra.assign(reply.extraBytes, '\0');
    if (!ReceiveAll(socket_, extra.data(), extra.size(), AnswerTimeoutMs)) {
        return Gone("stopped answering");
    }
    lastUse_ = std::chrono::steady_clock::now();
    if (reply.status != DoneStatus) {
        // With a fault status the extra bytes are the message, not pixels. The whole reply has
        // been read by now, so the stream is ready for the next request.
        problem = extra;
        return Answer::DocumentFault;
    }
    return Answer::Done;
}

ArtHelper::Answer ArtHelper::Measure(const std::string& text, float& width, float& height,
                                     std::string& problem) {
    Reply reply;
    std::string extra;
    const Answer answer = Ask(MeasureKind, text, 0, 0, reply, extra, problem);
    if (answer == Answer::Done) {
        width = reply.documentWidth;
        height = reply.documentHeight;
    }
    return answer;
}

ArtHelper::Answer ArtHelper::Render(const std::string& text, int width, int height,
                                    std::shared_ptr<const Bitmap>& picture, std::string& problem) {
    Reply reply;
    std::string pixels;
    const Answer answer = Ask(RenderKind, text, width, height, reply, pixels, problem);
    if (answer != Answer::Done) {
        return answer;
    }
    // Four bytes a pixel with no padding between rows: 64 by 32 needs 8192 bytes. Both the sizes
    // and the byte count must match before the copy, or memcpy could run past either buffer.
    const std::size_t bytes = std::size_t{static_cast<std::size_t>(width)} * height * 4;
    if (reply.width != static_cast<std::uint32_t>(width) ||
        reply.height != static_cast<std::uint32_t>(height) || pixels.size() != bytes) {
        return Gone("answered with a picture of another size");
    }
    auto bmp = std::make_shared<Bitmap>(width, height);
    std::memcpy(bmp->data(), pixels.data(), bytes);
    picture = std::move(bmp);
    return Answer::Done;
}

// The helper's request loop. It returns 0 when the game has gone or the idle time is over, and 2
// for a request outside the limits.
int ArtHelper::Serve(int fd) {
    std::unordered_map<std::uint64_t, std::unique_ptr<SvgDocument>> documents;
    std::string text;
    while (true) {
        Request request;
        // Ends when the game closes its end, or leaves it idle past the time after which
        // the game starts a new helper anyway.
        const int idleMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(2 * IdleSeconds).count());
        // Only the wait for a new request is limited; once one has begun, the rest is read and
        // answered with no timeout.
        if (!Ready(fd, POLLIN, idleMs) || !ReceiveAll(fd, &request, sizeof request, -1)) {
            return 0;
        }
        // Refused before any memory is taken for the text. A measurement sends 0 by 0, so the
        // sides are checked for rendering only.
        if (request.textBytes > MaxTextBytes ||
            (request.kind == RenderKind && (request.width < 1 || request.height < 1 ||
                                            request.width > MaxSide || request.height > MaxSide))) {
            return 2;
        }
        text.assign(request.textBytes, '\0');
        if (!ReceiveAll(fd, text.data(), text.size(), -1)) {
            return 0;
        }
        Reply reply;
        std::string extra;
        std::string problem;
        // Parsed documents are kept by hash, so measuring a text and then rendering it parses it
        // once.
        const std::uint64_t hash = SvgDocument::Hash(text);
        auto found = documents.find(hash);
        if (found == documents.end()) {
            // A new text arriving when 16 are kept empties the whole store; no order of use is
            // tracked.
            if (documents.size() >= MaxKeptDocuments) {
                documents.clear();
            }
            found = documents.emplace(hash, SvgDocument::Parse(text, problem)).first;
        }
        const SvgDocument* doc = found->second.get();
        if (doc == nullptr) {
            // A failed parse is not kept: a stored null would skip Parse next time and leave
            // problem empty, which would pass for success.
            documents.erase(found);
        } else if (request.kind == MeasureKind) {
            reply.documentWidth = doc->width();
            reply.documentHeight = doc->height();
        } else if (const std::shared_ptr<Bitmap> picture =
                       doc->Render(static_cast<int>(request.width),
                                   static_cast<int>(request.height), problem)) {
            reply.width = request.width;
            reply.height = request.height;
            extra.assign(reinterpret_cast<const char*>(picture->data()), picture->byteSize());
        }
        // Any problem replaces the extra bytes, so the game gets either pixels or a message.
        if (!problem.empty()) {
            reply.status = FaultStatus;
            extra = problem;
        }
        reply.extraBytes = static_cast<std::uint32_t>(extra.size());
        if (!SendAll(fd, &reply, sizeof reply, -1) ||
            !SendAll(fd, extra.data(), extra.size(), -1)) {
            return 0;
        }
    }
}

}  // namespace render
