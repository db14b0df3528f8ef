#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The share sheet, in its desktop form: the text goes to the clipboard, an attached file
// stays where it is, and a short message says so (the game shows it as a toast).
class Share {
public:
    struct Shared {
        std::string subject;
        std::string text;
        std::optional<std::filesystem::path> file;
        bool copiedToClipboard = false;
    };

    // Shares `text` (with `subject`, and `file` when given).
    static void Open(const std::string& subject, const std::string& text,
                     const std::optional<std::filesystem::path>& file = std::nullopt);
    // The last share, if any.
    static std::optional<Shared> last();

    // Puts text on the clipboard; the window installs the desktop's clipboard.
    static void SetClipboard(std::function<bool(const std::string&)> clipboard);
    // Hears the message to show the player after a share.
    static void SetNotifier(std::function<void(const std::string&)> notifier);
};
