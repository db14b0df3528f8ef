/*
 * Runs a share in a fixed order: copy the text, log one line, store the record, then tell the
 * notifier. Both callbacks and the last share sit in one static state, and either callback may be
 * absent.
 */
#include "platform/Share.h"

#include "platform/Log.h"

namespace {

struct ShareState {
    std::optional<Share::Shared> last;
    std::function<bool(const std::string&)> clipboard;
    std::function<void(const Share::Shared&)> notifier;
};

ShareState& State() {
    static ShareState state;
    return state;
}

}  // namespace

void Share::Open(const std::string& subject, const std::string& text,
                 const std::optional<std::filesystem::path>& file) {
    ShareState& s = State();
    Shared shared{subject, text, file, false};
    // With no clipboard installed the && stops before the call, and the flag stays false.
    shared.copiedToClipboard = s.clipboard && s.clipboard(text);
    Log::Info("Share: " + subject + " | " + text + (file ? " | " + file->string() : std::string()));
    s.last = shared;
    if (s.notifier) {
        s.notifier(shared);
    }
}

std::optional<Share::Shared> Share::last() {
    return State().last;
}

void Share::SetClipboard(std::function<bool(const std::string&)> clipboard) {
    State().clipboard = std::move(clipboard);
}

void Share::SetNotifier(std::function<void(const Shared&)> notifier) {
    State().notifier = std::move(notifier);
}
