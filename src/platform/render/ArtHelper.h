#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Bitmap.h"

namespace render {

// Rasterizes art in a helper process, the game's own program started as `PROGRAM
// --art-helper`, so that librsvg with GLib, Pango, libxml2 and ICU (some ten MiB) never
// loads into the game itself. The helper starts on the first request, answers over a
// socket, and ends when the game closes it or leaves it idle (after IdleSeconds the game
// starts a new one for its next request; the helper itself ends after twice that).
// Should it not start, die or stop answering, every later request says HelperGone and the
// caller draws in its own process.
class ArtHelper {
public:
    // `idle`: how long a helper with nothing to do is kept (IdleSeconds but in tests).
    explicit ArtHelper(std::filesystem::path program, std::chrono::milliseconds idle = IdleSeconds);
    ~ArtHelper();
    ArtHelper(const ArtHelper&) = delete;
    ArtHelper& operator=(const ArtHelper&) = delete;

    enum class Answer { Done, DocumentFault, HelperGone };

    // The size of the SVG document `text` in SVG units.
    Answer Measure(const std::string& text, float& width, float& height, std::string& problem);
    // The document `text` stretched to width x height pixels.
    Answer Render(const std::string& text, int width, int height,
                  std::shared_ptr<const Bitmap>& picture, std::string& problem);
    bool running() const { return socket_ >= 0; }
    // The helper process, or -1 when none is started or left to collect.
    pid_t pid() const { return child_; }
    // Called once a frame: closes a helper left idle and collects one that has ended, without
    // waiting, so that a finished helper never lingers as a zombie process.
    void Tidy();
    // Starts the helper now, so that it is ready by the first request (a first start, with
    // all of its art to rasterize, gains the helper's own start-up).
    void StartEarly();

    static constexpr std::chrono::seconds IdleSeconds{5};
    // The longest a request may take before the helper counts as hung.
    static constexpr int AnswerTimeoutMs = 10000;
    // Answers requests on the socket `fd` until it closes or stays idle; the helper
    // process's main.
    static int Serve(int fd);
    // The argument that makes the game's program the helper.
    static constexpr const char* Argument = "--art-helper";

private:
    struct Reply;
    Answer Ask(int kind, const std::string& text, int width, int height, Reply& reply,
               std::string& extra, std::string& problem);
    bool Start();
    void Close();
    // Closes a helper that has had nothing to do for IdleSeconds.
    void CloseIfIdle();
    // Marks the helper as gone for good, with one warning line.
    Answer Gone(const std::string& why);

    std::filesystem::path program_;
    std::chrono::milliseconds idle_;
    int socket_ = -1;
    pid_t child_ = -1;
    bool gone_ = false;
    std::chrono::steady_clock::time_point lastUse_;
};

}  // namespace render
