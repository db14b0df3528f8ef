#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The share sheet, in its desktop form: the text goes to the clipboard and an attached file
// stays where it is. The notifier hears what was done; the game words it for the player.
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
    // Hears every share once it is done (whether the text reached the clipboard, the file).
    static void SetNotifier(std::function<void(const Shared&)> notifier);
};
