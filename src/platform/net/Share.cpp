/*
 * Sharing copies the text through an installed callback, logs it, remembers it and then tells the
 * notifier, with both callbacks and the last share kept in one process-wide state.
 */
#include "platform/net/Share.h"

#include "platform/system/Log.h"

namespace {

struct ShareState {
    std::optional<Share::Shared> last;
    std::function<bool(const std::string&)> clipboard;
    std::function<void(const Share::Shared&)> notifier;
};

ShareState& TheShare() {
    static ShareState state;
    return state;
}

}  // namespace

void Share::Open(const std::string& subject, const std::string& text,
                 const std::optional<std::filesystem::path>& file) {
    ShareState& s = TheShare();
    Shared shared{subject, text, file, false};
    // Without an installed clipboard the call is skipped and the flag stays false.
    shared.copiedToClipboard = s.clipboard && s.clipboard(text);
    Log::Info("Share: " + subject + " | " + text + (file ? " | " + file->string() : std::string()));
    // Stored before the notifier runs, so last() already returns this share inside it.
    s.last = shared;
    if (s.notifier) {
        s.notifier(shared);
    }
}

std::optional<Share::Shared> Share::last() {
    return TheShare().last;
}

void Share::SetClipboard(std::function<bool(const std::string&)> clipboard) {
    TheShare().clipboard = std::move(clipboard);
}

void Share::SetNotifier(std::function<void(const Shared&)> notifier) {
    TheShare().notifier = std::move(notifier);
}
